#include "app/AnalyticsSession.h"

#include "app/ForegroundWatcher.h"
#include "config/ConfigurationLaunch.h"
#include "context/AppContext.h"
#include "platform/Platform.h"

namespace ostrel {

namespace {

analytics::AnalyticsServices::Inputs inputs(AppContext& context, const LaunchOptions& options) {
    auto document = analyticsConfigPath(options.brand, options.environment);
    return {context.configuration(),
            context.platform().userDefaults(),
            context.platform().clock(),
            options.brand,
            document ? *document : QString(),
            options.services.toString(QUrl::StripTrailingSlash),
            std::nullopt};
}

} // namespace

AnalyticsSession::AnalyticsSession(AppContext& context, const LaunchOptions& options, QWindow* window,
                                   ForegroundWatcher& foreground)
    : m_services(std::make_unique<analytics::AnalyticsServices>(inputs(context, options)))
    , m_window(window)
    , m_clock(context.platform().clock()) {
    analytics::AnalyticsTracker& tracker = m_services->tracker();
    analytics::AnalyticsTracker::setShared(&tracker);
    tracker.setOrientationSource([this] {
        if (!m_window)
            return analytics::ScreenOrientationType::Unknown;
        return m_window->width() > m_window->height() ? analytics::ScreenOrientationType::Landscape
                                                      : analytics::ScreenOrientationType::Portrait;
    });
    if (!options.link.isEmpty()) {
        tracker.setOpenType(QStringLiteral("Custom Schema Deep-Link"));
        tracker.trackDeeplinkComponents(QUrl(options.link));
    }
    connect(&foreground, &ForegroundWatcher::enteredForeground, this, &AnalyticsSession::begin);
    connect(&foreground, &ForegroundWatcher::enteredBackground, this, &AnalyticsSession::end);
    if (foreground.inForeground())
        begin();
}

AnalyticsSession::~AnalyticsSession() {
    end();
    analytics::AnalyticsTracker::setShared(nullptr);
}

void AnalyticsSession::begin() {
    if (m_start)
        return;
    m_start = m_clock.now();
    m_services->tracker().resetSessionProperties();
    m_services->tracker().appDidBecomeActive();
}

void AnalyticsSession::end() {
    if (!m_start)
        return;
    m_services->tracker().trackSessionEnded(*m_start, m_clock.now());
    m_start.reset();
    m_services->flush();
}

} // namespace ostrel
