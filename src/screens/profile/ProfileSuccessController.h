#pragma once

#include "ProfileScreen.h"

namespace ostrel {

/// The last screen after a registration: three welcome lines and Start Watching, which closes
/// every profile screen and then tells the starter the flow completed.
class ProfileSuccessController : public ostrel::ProfileScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(QString line1 READ line1 CONSTANT FINAL)
    Q_PROPERTY(QString line2 READ line2 CONSTANT FINAL)
    Q_PROPERTY(QString line3 READ line3 CONSTANT FINAL)
public:
    ProfileSuccessController(ProfileScreens& screens, ProfileFlowContext context, QObject* parent = nullptr);

    QString line1() const { return m_lines[0]; }
    QString line2() const { return m_lines[1]; }
    QString line3() const { return m_lines[2]; }

    Q_INVOKABLE void startWatching();

private:
    std::array<QString, 3> m_lines;
    bool m_tapped = false;
};

/// After a success, when the starter offers it: sign in with a TV provider as well? Yes closes
/// every profile screen and then starts the provider sign-in; Skip shows the success screen
/// after a registration, or closes the flow as cancelled after a sign-in.
class LoginBridgeController : public ostrel::ProfileScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
public:
    static constexpr const char* kPageName = "Link Provider Bridge";

    LoginBridgeController(ProfileScreens& screens, ProfileFlowContext context, LoginBridgeOffer offer,
                          bool registered, QObject* parent = nullptr);

    bool registered() const { return m_registered; }

    void load() override;
    Q_INVOKABLE void yes();
    Q_INVOKABLE void skip();

private:
    LoginBridgeOffer m_offer;
    bool m_registered;
    bool m_answered = false;
};

} // namespace ostrel
