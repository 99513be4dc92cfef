#pragma once

#include "analytics/AnalyticsSetup.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace ostrel {

class AppContext;
class AuthenticationManager;
class ForegroundWatcher;
struct LaunchOptions;

/// The running app's tracker and its sessions: each stay in the
/// foreground opens with a "Launch" and closes with a "Session End", after which what is queued
/// goes out. It also tells the tracker of the viewer's TV-provider and profile sign-ins.
class AnalyticsSession : public QObject {
public:
    AnalyticsSession(AppContext& context, const LaunchOptions& options, QWindow* window,
                     ForegroundWatcher& foreground, AuthenticationManager* authentication = nullptr);
    ~AnalyticsSession() override;

    analytics::AnalyticsTracker& tracker() { return m_services->tracker(); }

private:
    void begin();
    void end();
    void followSignIns(AuthenticationManager& authentication);

    std::unique_ptr<analytics::AnalyticsServices> m_services;
    QPointer<QWindow> m_window;
    std::optional<QDateTime> m_start;
    const Clock& m_clock;
    bool m_providerSignedIn = false;
    bool m_profileSignedIn = false;
    /// How the signed-in profile signed in, for its sign-out.
    std::optional<analytics::SignInType> m_profileSignInType;
};

} // namespace ostrel
