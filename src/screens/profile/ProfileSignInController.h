#pragma once

#include "ProfileForm.h"

#include "analytics/MixpanelVocabulary.h"
#include "platform/Clock.h"

#include <QPointer>

#include <memory>

namespace ostrel {

class ProfileErrorController;

/// The profile sign-in screen: e-mail and password, or Facebook; the password-reset and sign-up
/// links. An e-mail sign-in that has no answer after the timeout shows the timeout screen; an
/// answer that comes later closes that screen and is handled then.
class ProfileSignInController : public ostrel::ProfileForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(bool resetLinkPressed READ resetLinkPressed NOTIFY formChanged FINAL)
    Q_PROPERTY(bool offersResetPassword READ offersResetPassword CONSTANT FINAL)
public:
    ProfileSignInController(ProfileScreens& screens, ProfileFlowContext context, bool tokenExpiry,
                            bool valueProp, QObject* parent = nullptr);
    ~ProfileSignInController() override;

    bool showingForTokenExpirationHandling() const { return m_tokenExpiry; }
    bool showingForValuePropNavigation() const { return m_valueProp; }
    bool resetLinkPressed() const { return m_resetLinkPressed; }
    bool offersResetPassword() const;
    std::optional<SignInType> signInType() const { return m_signInType; }
    bool signInTimerRunning() const { return m_timerRunning; }

    void load() override;
    void willAppear() override;
    void endEditing(const QString& field) override;

    Q_INVOKABLE void signIn();
    Q_INVOKABLE void signInWithFacebook();
    Q_INVOKABLE void tapForgotPassword();
    Q_INVOKABLE void tapSignUp();
    Q_INVOKABLE void close();

    void didAuthenticateUser(const ProfileUser& user) override;
    void didFailAuthenticateUser(const IdentityError& error, const QString& email) override;
    void errorButtonTwo(ProfileErrorController& error) override;

protected:
    ProfileViewModel* makeViewModel(FacebookFacility* facebook) override;

private:
    void setSignInType(SignInType type);
    void validateEmailField();
    void validatePasswordField();
    void showEmailError();
    void showPasswordError(const QString& key);
    void trackFormError(analytics::MixpanelValue kind);
    void handleLoginTimeout();
    void stopTimer();
    /// Runs `handle` now, or once the timeout screen of this attempt has closed.
    void afterTimeoutScreen(std::function<void()> handle);
    void openRegistration();

    bool m_tokenExpiry;
    bool m_valueProp;
    bool m_resetLinkPressed = false;
    std::optional<SignInType> m_signInType;
    /// Kept after it fired (it is not deleted inside its own call); `m_timerRunning` says whether it runs.
    std::unique_ptr<TimerHandle> m_signInTimer;
    bool m_timerRunning = false;
    QPointer<ProfileScreen> m_timeoutScreen;
    /// The answers handled once the timeout screen has closed.
    LifetimeGuard m_afterTimeout;
};

} // namespace ostrel
