#pragma once

#include "analytics/AnalyticsTracker.h"
#include "config/Brand.h"
#include "config/RequestLimits.h"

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
        /// Whether the profile signed in at launch is still being read: the identity then starts
        /// with `startIdentity`, once it is known.
        bool userBeingRead = false;
        /// How long a delivery waits for the collection server's answer.
        RequestLimits requests;
    };

    /// Never fails: a backend whose configuration is absent is left out, and without a
    /// readable collection server the tracker runs without backends.
    explicit AnalyticsServices(Inputs inputs);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    AnalyticsTracker& tracker() { return *m_tracker; }
    /// Starts the analytics identity held for the profile signed in at launch, naming it when
    /// there is one. Once only; without the hold, or without the identity backend, nothing.
    void startIdentity(const std::optional<AnalyticsUser>& user);
    /// Sends what is queued, as the app goes to the background.
    void flush();

private:
    std::unique_ptr<AnalyticsSender> m_sender;
    std::unique_ptr<AnalyticsTracker> m_tracker;
    /// The identity backend, until its held start.
    MParticleClient* m_heldIdentity = nullptr;
};

} // namespace analytics
} // namespace ostrel
