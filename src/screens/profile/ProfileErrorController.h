#pragma once

#include "ProfileScreen.h"
#include "account/IdentityError.h"

#include <QPointer>

namespace ostrel {

/// The error screens of a profile flow: the one-button screen (a timed-out sign-in: its button
/// only closes it) and the two-button screen for an error, whose buttons report back to the
/// screen that presented it after the error screen has closed: Try Again is button two, Cancel
/// button one.
class ProfileErrorController : public ostrel::ProfileScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString message READ message CONSTANT FINAL)
    Q_PROPERTY(bool showsTryAgain READ showsTryAgain CONSTANT FINAL)
    Q_PROPERTY(bool twoButtons READ twoButtons CONSTANT FINAL)
public:
    ProfileErrorController(ProfileScreens& screens, ProfileFlowContext context, ProfileScreen* delegate,
                           std::optional<IdentityError> error, bool twoButtons, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    bool showsTryAgain() const { return m_showsTryAgain; }
    bool twoButtons() const { return m_twoButtons; }
    const std::optional<IdentityError>& error() const { return m_error; }

    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void cancel();

private:
    void answer(bool buttonTwo);

    QPointer<ProfileScreen> m_delegate;
    std::optional<IdentityError> m_error;
    bool m_twoButtons;
    QString m_title;
    QString m_message;
    bool m_showsTryAgain = true;
    bool m_answered = false;
};

} // namespace ostrel
