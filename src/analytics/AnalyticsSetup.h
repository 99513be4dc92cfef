#pragma once

#include "analytics/AnalyticsTracker.h"
#include "config/Brand.h"

#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class AppConfiguration;
class Clock;
class UserDefaults;

namespace analytics {

class AnalyticsSender;
class MParticleClient;

/// The tracker with the backends the app configuration enables, over one sender to the
/// collection server that the brand's packaged analytics document names.
class AnalyticsServices {
public:
    struct Inputs {
        const AppConfiguration& configuration;
        UserDefaults& defaults;
        Clock& clock;
        Brand brand;
        /// The brand's packaged analytics document.
        QString analyticsDocumentPath;
        /// The origin that "{services}" in that document stands for.
        QString servicesOrigin;
        /// The signed-in profile user at launch.
        std::optional<AnalyticsUser> user;
    };

    /// Never fails: a backend whose configuration is absent is left out, and without a
    /// readable collection server the tracker runs without backends.
    explicit AnalyticsServices(Inputs inputs);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    AnalyticsTracker& tracker() { return *m_tracker; }
    /// Sends what is queued, as the app goes to the background.
    void flush();

private:
    std::unique_ptr<AnalyticsSender> m_sender;
    std::unique_ptr<AnalyticsTracker> m_tracker;
};

} // namespace analytics
} // namespace ostrel
