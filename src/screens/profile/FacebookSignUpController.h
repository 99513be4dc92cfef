#pragma once

#include "ProfileForm.h"

#include <QVariantList>

#include <functional>
#include <optional>

namespace ostrel {

/// Shown during a Facebook log-in that needs the terms accepted: says which address the Facebook
/// account is linked to and asks for the terms box. Continue hands the address back to the
/// waiting log-in; leaving the screen in any other way (back, the sign-in link, the flow
/// closing) fails it as a cancelled Facebook log-in, once. The log-in's outcome comes back here.
class FacebookSignUpController : public ostrel::ProfileScreen, public ProfileResultReceiver {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(bool boxChecked READ boxChecked NOTIFY changed FINAL)
    Q_PROPERTY(bool linked READ linked CONSTANT FINAL)
    Q_PROPERTY(QString statusBefore READ statusBefore CONSTANT FINAL)
    Q_PROPERTY(QString statusEmail READ statusEmail CONSTANT FINAL)
    Q_PROPERTY(QString statusAfter READ statusAfter CONSTANT FINAL)
    Q_PROPERTY(QVariantList legalRuns READ legalRuns CONSTANT FINAL)
    Q_PROPERTY(bool signInLinkPressed READ signInLinkPressed NOTIFY changed FINAL)
public:
    using Promise = std::function<void(std::optional<IdentityError>)>;
    /// `linkedEmail` is the Facebook account's address; none when the account has only a phone number.
    FacebookSignUpController(ProfileScreens& screens, ProfileFlowContext context,
                             std::optional<QString> linkedEmail, Promise promise, QObject* parent = nullptr);
    ~FacebookSignUpController() override;

    bool boxChecked() const { return m_boxChecked; }
    bool linked() const { return m_linkedEmail.has_value(); }
    QString statusBefore() const { return m_statusBefore; }
    QString statusEmail() const { return m_linkedEmail.value_or(QString()); }
    QString statusAfter() const { return m_statusAfter; }
    QVariantList legalRuns() const;
    bool signInLinkPressed() const { return m_signInLinkPressed; }
    bool promisePending() const { return static_cast<bool>(m_promise); }
    /// The validated linked address; none for another state or an address that fails the pattern.
    std::optional<QString> email() const;

    void load() override;
    void willDisappear() override;

    Q_INVOKABLE void acceptTermsOfUse();
    Q_INVOKABLE void continueRegistration();
    Q_INVOKABLE void tapSignIn();
    Q_INVOKABLE void back();
    /// A legal link: opened outside the app.
    Q_INVOKABLE void openLegalLink(const QString& url);

    void didAuthenticateUser(const ProfileUser& user) override;
    void didFailAuthenticateUser(const IdentityError& error, const QString& email) override;

signals:
    void changed();

private:
    void failPromise();

    std::optional<QString> m_linkedEmail;
    Promise m_promise;
    bool m_boxChecked = false;
    bool m_signInLinkPressed = false;
    QString m_statusBefore;
    QString m_statusAfter;
};

} // namespace ostrel
