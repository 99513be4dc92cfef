#pragma once

#include "ProfileScreen.h"

#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

/// What a profile gives a viewer, with the free-credit count: get started (registration), sign
/// in, or close. The flow it opens takes its place; its starter hears how that flow ended.
class ProfileValuePropController : public ostrel::ProfileScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(QString line3 READ line3 CONSTANT FINAL)
    Q_PROPERTY(bool signInLinkPressed READ signInLinkPressed NOTIFY changed FINAL)
public:
    ProfileValuePropController(ProfileScreens& screens, std::shared_ptr<ProfileFlowDelegate> delegate,
                               QObject* parent = nullptr);

    QString line3() const;
    bool signInLinkPressed() const { return m_pressed; }

    void load() override;
    Q_INVOKABLE void getStarted();
    Q_INVOKABLE void tapSignIn();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    ProfileFlowContext nextContext() const;
    void replaceWith(bool signIn);

    /// Held strongly: the flow opened next reports to it.
    std::shared_ptr<ProfileFlowDelegate> m_delegate;
    bool m_pressed = false;
    bool m_left = false;
};

/// After a show became a favourite: keep favourites on every device with a profile. Sign up or
/// sign in takes its place with the show and season of the invitation.
class FavoritesInvitationController : public ostrel::ProfileScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(bool signInLinkPressed READ signInLinkPressed NOTIFY changed FINAL)
public:
    FavoritesInvitationController(ProfileScreens& screens,
                                  std::optional<analytics::ReferralProperties> referral,
                                  QObject* parent = nullptr);

    std::optional<QString> show() const override;
    std::optional<int> season() const override;
    bool signInLinkPressed() const { return m_pressed; }

    void load() override;
    Q_INVOKABLE void signUp();
    Q_INVOKABLE void tapSignIn();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    void replaceWith(bool signIn);

    std::optional<analytics::ReferralProperties> m_referral;
    bool m_pressed = false;
    bool m_left = false;
};

} // namespace ostrel
