/*
 * Gathers the reports of a TV-provider sign-in and of single sign-on prompts behind one object
 * that works through a shared tracker. The sign-in's starting point and the password-manager flag
 * are not arguments of the track methods but are set ahead and kept in members. The setters
 * therefore have to run before the event that is to carry their values.
 */
#pragma once

#include "account/AuthenticationType.h"
#include "analytics/MixpanelVocabulary.h"

#include <QString>

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// TV-provider sign-in through Adobe Pass, and the system's single sign-on prompts.
class ProviderSignInEvents {
public:
    // The tracker is held by reference and not owned, so it must outlive this object.
    explicit ProviderSignInEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackAuthenticateSuccess(const QString& mvpd, const QString& passGUID, bool signedInFromSSO);
    void trackAuthenticateFail(const QString& mvpd);
    void trackAuthorizeSuccess(const QString& mvpd, const QString& passGUID);
    void trackAuthorizeFail(const QString& mvpd, const QString& passGUID, const QString& errorCode);
    void trackStreamAuthSuccess(const QString& mvpd, const QString& passGUID, const QString& dma,
                                const QString& homeCallSign);
    void trackStreamAuthFail(const QString& mvpd, const QString& passGUID, const QString& dma,
                             const QString& homeCallSign, const QString& errorCode);
    void trackAuthStart(const QString& dma);
    void trackHowCanWeHelp(bool previousTrial, const QString& dma, const std::optional<QString>& provider,
                           const std::optional<QString>& show, const std::optional<QString>& season);
    /// Where the pending provider sign-in started; "Authentication Success" reports it.
    void setAuthContext(std::optional<QString> show, std::optional<QString> season,
                        std::optional<AuthenticationType> type);
    // The flag starts as false and keeps the last value given, so it has to be set before the
    // sign-in it describes is reported.
    void setUsedPasswordManager(bool used) { m_usedPasswordManager = used; }

    // Single sign-on.
    void trackSSOPermissionPrompt();
    void trackSSOReRequestPrompt();
    void trackSSOPermissionGranted();
    void trackSSOPermissionDenied();
    void trackSSOMVPDPickerPage();

private:
    void trackSSOPage(MixpanelValue page);

    AnalyticsTracker& m_tracker;
    // The type is held as text, although setAuthContext takes an AuthenticationType. Each field
    // can be unset on its own.
    std::optional<QString> m_authShow, m_authSeason, m_authType;
    bool m_usedPasswordManager = false;
};

} // namespace ostrel::analytics
