/*
 * Connects the analytics services to the running app. Construction gathers the services' inputs,
 * gives the tracker its sources for orientation, split screen and sign-ins, and then follows the
 * foreground watcher, whose signals open and close sessions through begin and end. m_start is set
 * exactly while a session is open, which lets both be called repeatedly. Sign-in handlers compare
 * each signal with the last known state, so that state has to be taken before they are connected.
 */
#include "app/AnalyticsSession.h"

#include "account/AuthenticationManager.h"
#include "app/ForegroundWatcher.h"
#include "app/PlaybackAnalytics.h"
#include "config/ConfigurationLaunch.h"
#include "context/AppContext.h"
#include "platform/Device.h"
#include "platform/Platform.h"

#include <memory>

namespace ostrel {

namespace {

std::optional<analytics::AnalyticsUser> analyticsUser(const std::optional<ProfileUser>& user) {
    if (!user)
        return std::nullopt;
    // The sign-in type is converted by number, so the two enumerations must keep the same values
    // for the same kinds of sign-in.
    return analytics::AnalyticsUser{user->userId, user->email, analytics::SignInType(int(user->signInType)),
                                    int(user->episodeCount)};
}

// While a profile is being restored the user is left out and the restoring flag is set;
// followSignIns supplies the user later through startIdentity.
analytics::AnalyticsServices::Inputs inputs(AppContext& context, const LaunchOptions& options,
                                            AuthenticationManager* authentication) {
    auto document = analyticsConfigPath(options.brand, options.environment);
    // The profile kept from the last run is named in the identity's start, so that start waits for
    // the keychain's read of it.
    const bool restoring = authentication && authentication->isRestoringProfile();
    return {context.configuration(),
            context.platform().userDefaults(),
            context.platform().clock(),
            options.brand,
            document ? *document : QString(),
            options.services.toString(QUrl::StripTrailingSlash),
            authentication && !restoring ? analyticsUser(authentication->idmUser()) : std::nullopt,
            restoring,
            context.requestLimits()};
}

} // namespace

AnalyticsSession::AnalyticsSession(AppContext& context, const LaunchOptions& options, QWindow* window,
                                   ForegroundWatcher& foreground, AuthenticationManager* authentication)
    : m_services(std::make_unique<analytics::AnalyticsServices>(inputs(context, options, authentication)))
    , m_window(window)
    , m_clock(context.platform().clock()) {
    analytics::AnalyticsTracker& tracker = m_services->tracker();
    tracker.setOrientationSource([this] {
        // The guarded pointer turns null when the window is destroyed, so a late question gets
        // Unknown. A square window, say 800 by 800, counts as portrait because the width must be
        // strictly greater.
        if (!m_window)
            return analytics::ScreenOrientationType::Unknown;
        return m_window->width() > m_window->height() ? analytics::ScreenOrientationType::Landscape
                                                      : analytics::ScreenOrientationType::Portrait;
    });
    Device& device = context.platform().device();
    // The device is held by reference, so the platform that owns it must outlive the tracker.
    tracker.setSplitScreenSource([&device] { return device.splitScreen(); });
    // Done before begin can run below, so the first session already has its sign-in sources.
    if (authentication)
        followSignIns(*authentication);
    if (!options.link.isEmpty()) {
        tracker.session().setOpenType(QStringLiteral("Custom Schema Deep-Link"));
        tracker.session().trackDeeplinkComponents(QUrl(options.link));
    }
    connect(&foreground, &ForegroundWatcher::enteredForeground, this, &AnalyticsSession::begin);
    connect(&foreground, &ForegroundWatcher::enteredBackground, this, [this] {
        // A video under way ends with the session that saw it.
        PlaybackAnalytics::appEnteredBackground();
        end();
    });
    // The watcher signals only changes, so an app that is already in the foreground needs its
    // first session opened here.
    if (foreground.inForeground())
        begin();
}

AnalyticsSession::~AnalyticsSession() {
    // Closes a session still open at teardown, while the services still exist; after a move to the
    // background this does nothing.
    end();
}

void AnalyticsSession::followSignIns(AuthenticationManager& authentication) {
    analytics::AnalyticsTracker& tracker = m_services->tracker();
    // Gives one of three answers: none without a provider sign-in, true when the provider's token
    // came from single sign-on, and false for any other authenticated state.
    tracker.setProviderSignInSource([&authentication]() -> std::optional<bool> {
        if (!authentication.isAuthenticated())
            return std::nullopt;
        const auto mvpd = authentication.mvpd();
        return mvpd && mvpd->isTokenFromSSO;
    });
    tracker.setUserSource([&authentication] { return analyticsUser(authentication.idmUser()); });
    // The starting state, against which the first statusChanged is compared.
    m_providerSignedIn = authentication.isAuthenticated();
    // The sign-in type is replaced only when there is a user, so a type already known survives a
    // reading without one.
    const auto takeProfile = [this, &authentication] {
        m_profileSignedIn = authentication.isProfileUserSignedIn();
        if (const auto user = analyticsUser(authentication.idmUser()))
            m_profileSignInType = user->signInType;
    };
    takeProfile();
    // The profile kept from the last run, read after the tracker has started, is where the
    // identity starts: told before the profile's change, so that the change logs nobody in.
    if (authentication.isRestoringProfile()) {
        // The connection is shared with its own handler because the handle exists only once
        // connect has returned, and the handler needs it to disconnect itself.
        auto restored = std::make_shared<QMetaObject::Connection>();
        *restored = connect(&authentication, &AuthenticationManager::profileRestored, this,
                            [this, &authentication, takeProfile, restored] {
                                disconnect(*restored);
                                // Renews the remembered state, so a profileChanged that follows
                                // finds no difference and returns early.
                                takeProfile();
                                m_services->startIdentity(analyticsUser(authentication.idmUser()));
                            });
    }
    // Only changes are reported: a sign-in restored at launch is no new authentication, for a
    // provider as for a profile.
    connect(&authentication, &AuthenticationManager::statusChanged, this, [this, &authentication] {
        analytics::AnalyticsTracker& tracker = m_services->tracker();
        const bool signedIn = authentication.isAuthenticated();
        // A status change that leaves the viewer signed in, or signed out, has nothing to report.
        if (signedIn == m_providerSignedIn)
            return;
        m_providerSignedIn = signedIn;
        const auto mvpd = authentication.mvpd();
        if (!signedIn || !mvpd) {
            tracker.account().setMVPD(std::nullopt);
            return;
        }
        // A provider without an ID is reported with an empty text, as is a missing user ID below.
        const QString id = QString::fromStdString(mvpd->ID.value_or(std::string()));
        tracker.account().setMVPD(id);
        tracker.providerSignIn().trackAuthenticateSuccess(
            id, QString::fromStdString(mvpd->userID.value_or(std::string())), mvpd->isTokenFromSSO);
    });
    // Sign-in and sign-out share this handler. The sign-out uses the type remembered at sign-in
    // and clears it in the same step, so one sign-in yields at most one sign-out event.
    connect(&authentication, &AuthenticationManager::profileChanged, this, [this, &authentication] {
        analytics::AnalyticsTracker& tracker = m_services->tracker();
        const bool signedIn = authentication.isProfileUserSignedIn();
        if (signedIn == m_profileSignedIn)
            return;
        m_profileSignedIn = signedIn;
        if (const auto user = analyticsUser(authentication.idmUser()); signedIn && user) {
            m_profileSignInType = user->signInType;
            tracker.identity().loginToMParticle(QString::fromStdString(user->userId),
                                                QString::fromStdString(user->email), false);
            return;
        }
        // The sign-out is told before mParticle lets the user go.
        if (m_profileSignInType)
            tracker.profile().trackOstrelSignOut(*std::exchange(m_profileSignInType, std::nullopt));
        tracker.identity().logoutOfMParticle();
    });
}

void AnalyticsSession::begin() {
    // A session is already open, for example when the foreground is signalled twice; a second
    // start would lose the first start time.
    if (m_start)
        return;
    m_start = m_clock.now();
    // Reset before the activation is told, so nothing of the previous session's properties is
    // cleared after the new one has begun.
    m_services->tracker().session().resetSessionProperties();
    m_services->tracker().session().appDidBecomeActive();
}

void AnalyticsSession::end() {
    if (!m_start)
        return;
    // The start time is read here, so it can be cleared only afterwards. Clearing it lets the next
    // begin open a new session and makes a second end do nothing.
    m_services->tracker().session().trackSessionEnded(*m_start, m_clock.now());
    m_start.reset();
    // Flushed last, so that the session's end is among what goes out.
    m_services->flush();
}

} // namespace ostrel
