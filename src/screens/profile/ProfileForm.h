#pragma once

#include "ProfileScreen.h"
#include "account/Credentials.h"
#include "account/FacebookLogin.h"
#include "foundation/LifetimeGuard.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class ProfileViewModel;
struct ProfileUser;

/// The rules the profile forms apply to what was typed.
namespace profileform {
/// The address as the forms send it: trimmed; none when nothing is left or it is no address
/// (also one longer than an address may be).
std::optional<QString> validEmail(const QString& typed);
/// At the end of editing: an empty field passes; otherwise 5 to 50 characters.
bool passwordLengthAcceptable(const QString& typed);
/// On submit: the password rules, and no control characters either (they cannot travel in a
/// request header and no keyboard types them).
PasswordCheck checkPassword(const std::optional<QString>& typed);
} // namespace profileform

/// Where a profile view model reports: the form that runs the flow, or the Facebook sign-up
/// screen while it is shown over the form.
class ProfileResultReceiver {
public:
    virtual ~ProfileResultReceiver() = default;
    virtual void didAuthenticateUser(const ProfileUser& user) = 0;
    virtual void didFailAuthenticateUser(const IdentityError& error, const QString& email) = 0;
};

/// What the sign-in and registration forms share: the two fields with their error lines, the
/// password's visibility, the view model and where its results go, and the Facebook log-in with
/// its sign-up screen.
class ProfileForm : public ostrel::ProfileScreen, public ProfileResultReceiver, public FacebookSignUpHandler {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged FINAL)
    Q_PROPERTY(QString emailError READ emailError NOTIFY formChanged FINAL)
    Q_PROPERTY(bool emailErrorShown READ emailErrorShown NOTIFY formChanged FINAL)
    Q_PROPERTY(bool emailFieldError READ emailFieldError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY formChanged FINAL)
    Q_PROPERTY(bool passwordErrorShown READ passwordErrorShown NOTIFY formChanged FINAL)
    Q_PROPERTY(bool passwordFieldError READ passwordFieldError NOTIFY formChanged FINAL)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY formChanged FINAL)
    Q_PROPERTY(bool submitEnabled READ submitEnabled NOTIFY formChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY formChanged FINAL)
    Q_PROPERTY(bool signUpLinkPressed READ linkPressed NOTIFY formChanged FINAL)
public:
    ProfileForm(ProfileScreens& screens, ProfileFlowContext context, QObject* parent = nullptr);
    ~ProfileForm() override;

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    /// The password as typed; it is kept here only and never written anywhere.
    Q_INVOKABLE void setPassword(const QString& password) { m_password = password; }
    QString emailError() const { return m_emailError; }
    bool emailErrorShown() const { return m_emailErrorShown; }
    bool emailFieldError() const { return m_emailFieldError; }
    QString passwordError() const { return m_passwordError; }
    bool passwordErrorShown() const { return m_passwordErrorShown; }
    bool passwordFieldError() const { return m_passwordFieldError; }
    bool passwordHidden() const { return m_passwordHidden; }
    bool submitEnabled() const { return m_submitEnabled; }
    bool busy() const { return m_busy; }
    bool linkPressed() const { return m_linkPressed; }
    bool mustRegisterUser() const { return m_mustRegisterUser; }

    /// The field lost the focus ("email" or "password").
    Q_INVOKABLE virtual void endEditing(const QString& field) = 0;
    Q_INVOKABLE void togglePasswordVisibility();
    /// The error look of a field was cleared by its clear button.
    Q_INVOKABLE void fieldCleared(const QString& field);

    /// Results go to `receiver` from now on (the Facebook sign-up screen, then this form again).
    void setViewModelDelegate(ProfileResultReceiver* receiver);
    ProfileViewModel* viewModel();

    void willAppear() override;

    // FacebookSignUpHandler
    void presentFacebookSignUp(const std::string& linkedEmail,
                               std::function<void(std::optional<IdentityError>)> done) override;
    void setMustRegisterUser(bool mustRegister) override { m_mustRegisterUser = mustRegister; }

signals:
    void emailChanged();
    void formChanged();

protected:
    /// Made once, as a child of this form.
    virtual ProfileViewModel* makeViewModel(FacebookFacility* facebook) = 0;
    /// The line under a field: the key's text, or hidden for none.
    void setEmailErrorLine(const std::optional<QString>& key);
    void setPasswordErrorLine(const std::optional<QString>& key);
    /// The field's error look (its underline and clear button).
    void setEmailLook(bool error);
    void setPasswordLook(bool error);
    /// Both lines hidden, both looks off.
    void clearFieldErrors();
    void setSubmitEnabled(bool enabled);
    void setBusy(bool busy);
    void setLinkPressed(bool pressed);
    void changed() { emit formChanged(); }
    /// The typed password, read at submit only.
    const QString& password() const { return m_password; }
    /// The error's log line, as both forms write it.
    static void logFailure(const IdentityError& error);

    bool m_mustRegisterUser = false;
    bool m_validEmail = false;
    bool m_validPassword = false;

private:
    QString m_email;
    QString m_password;
    QString m_emailError;
    bool m_emailErrorShown = false;
    bool m_emailFieldError = false;
    QString m_passwordError;
    bool m_passwordErrorShown = false;
    bool m_passwordFieldError = false;
    bool m_passwordHidden = true;
    bool m_submitEnabled = true;
    bool m_busy = false;
    bool m_linkPressed = false;
    std::unique_ptr<FacebookFacility> m_facebook;
    ProfileViewModel* m_viewModel = nullptr;
    ProfileResultReceiver* m_receiver = nullptr;
    QPointer<QObject> m_receiverObject;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
