#pragma once

#include "LegalText.h"
#include "ProfileForm.h"

#include "platform/Clock.h"

#include <QVariantList>

#include <memory>

namespace ostrel {

class ProfileErrorController;

/// The profile registration screen: e-mail, password and the terms box, or Facebook; the legal
/// links and the sign-in line. A request slower than half a second shows a spinner over the
/// sign-up button and holds the form until its answer; taps during a request start nothing.
class ProfileRegistrationController : public ostrel::ProfileForm {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(bool boxChecked READ boxChecked NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantList legalRuns READ legalRuns NOTIFY formChanged FINAL)
public:
    ProfileRegistrationController(ProfileScreens& screens, ProfileFlowContext context,
                                  QObject* parent = nullptr);
    ~ProfileRegistrationController() override;

    bool boxChecked() const { return m_boxChecked; }
    QVariantList legalRuns() const;
    std::optional<SignInType> registrationType() const { return m_registrationType; }

    void load() override;
    void willAppear() override;
    void endEditing(const QString& field) override;

    Q_INVOKABLE void acceptTermsOfUse();
    Q_INVOKABLE void registerAccount();
    Q_INVOKABLE void registerWithFacebook();
    Q_INVOKABLE void tapSignIn();
    /// A legal link was tapped: drawn pressed, then opened outside the app.
    Q_INVOKABLE void openLegalLink(const QString& url);
    Q_INVOKABLE void close();

    void didAuthenticateUser(const ProfileUser& user) override;
    void didFailAuthenticateUser(const IdentityError& error, const QString& email) override;
    void errorButtonOne(ProfileErrorController& error) override;
    void errorButtonTwo(ProfileErrorController& error) override;

protected:
    ProfileViewModel* makeViewModel(FacebookFacility* facebook) override;

private:
    void setupView();
    void setRegistrationType(SignInType type);
    void validateEmailField();
    void validatePasswordField();
    void showEmailError(const std::optional<QString>& email);
    void showPasswordError(std::optional<ValidPasswordError> reason);
    void updateSubmit();
    void showActivityIndicator();
    void hideActivityIndicator();

    bool m_boxChecked = false;
    bool m_requestInFlight = false;
    std::optional<SignInType> m_registrationType;
    std::optional<LegalText::Link> m_pressedLegal;
    std::unique_ptr<TimerHandle> m_spinnerTimer;
};

} // namespace ostrel
