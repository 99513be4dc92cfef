/*
 * Builds the analytics tracker and gives it the backends that the configuration turns on, which
 * all send through one AnalyticsSender to the collection server named in a JSON document. Without
 * a usable server the tracker still exists, but has neither sender nor backends. The order counts:
 * tracker, sender, clients, setBackends, and only then the start of mParticle, whose answer comes
 * back through the tracker. If the launch user is still being read, that start is held back until
 * startIdentity is called.
 */
#include "analytics/AnalyticsSetup.h"

#include "analytics/delivery/AnalyticsSender.h"
#include "analytics/delivery/MParticleClient.h"
#include "analytics/delivery/MixpanelClient.h"
#include "config/AppConfiguration.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <utility>

namespace ostrel::analytics {

namespace {

// The report suite stays empty when the document gives none as text; only the base address is
// required.
struct CollectionServer {
    QUrl base;
    QString reportSuite;
};

// Gives none for an unreadable file, a document that does not parse, a missing analytics object or
// a server that is not text, so the caller has one case to handle. A server of {services}/a with
// the origin O becomes O/a.
std::optional<CollectionServer> readCollectionServer(const QString& path, const QString& servicesOrigin) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto document = json::parse(file.readAll().toStdString());
    if (!document || !document->contains("analytics") || !(*document)["analytics"].is_object())
        return std::nullopt;
    const Json& analytics = (*document)["analytics"];
    if (!analytics.contains("server") || !analytics["server"].is_string())
        return std::nullopt;
    QString server = QString::fromStdString(analytics["server"].get<std::string>());
    server.replace(QStringLiteral("{services}"), servicesOrigin);
    const QUrl base(server);
    // A relative address such as a/b counts as valid for QUrl, so the scheme has to be tested as
    // well.
    if (!base.isValid() || base.scheme().isEmpty())
        return std::nullopt;
    CollectionServer result{base, {}};
    if (analytics.contains("rsids") && analytics["rsids"].is_string())
        result.reportSuite = QString::fromStdString(analytics["rsids"].get<std::string>());
    return result;
}

QString mParticleEnvironmentName(MParticleEnvironment environment) {
    switch (environment) {
    case MParticleEnvironment::development:
        return QStringLiteral("development");
    case MParticleEnvironment::production:
        return QStringLiteral("production");
    // Leaves the switch for the shared return below. With no default label, compilers can warn
    // when an enumerator is added but not handled.
    case MParticleEnvironment::autoDetect:
        break;
    }
    return QStringLiteral("auto");
}

} // namespace

AnalyticsServices::AnalyticsServices(Inputs in) {
    const DeviceIdentifiers device = DeviceIdentifiers::forInstallation(in.defaults);
    m_tracker = std::make_unique<AnalyticsTracker>(in.clock, in.defaults, device);
    m_tracker->setProductName(brandDisplayName(in.brand) + QStringLiteral(" App"));
    m_tracker->setNetworkName(brandDisplayName(in.brand));
    // The source holds its own copy of the launch user and does not follow later changes to the
    // inputs.
    m_tracker->setUserSource([user = in.user] { return user; });
    const auto server = readCollectionServer(in.analyticsDocumentPath, in.servicesOrigin);
    if (!server) {
        LOG_WARNING("Analytics runs without backends: no collection server in " +
                    in.analyticsDocumentPath.toStdString());
        // m_sender stays null on this path, which is why flush and the destructor test it.
        return;
    }
    const AppConfiguration& config = in.configuration;
    AnalyticsSender::Options sending;
    // A missing, zero or negative interval keeps the sender's default. Others are capped at an
    // hour before the conversion: 60 becomes 60000 ms and 7200 becomes 3600000 ms, which fits an
    // int.
    if (auto seconds = config.mixpanelFlushIntervalSeconds(); seconds && *seconds > 0)
        sending.flushIntervalMsecs = int(std::min<qint64>(*seconds, 3600) * 1000);
    sending.timeoutMsecs = in.requests.of(sending.timeoutMsecs);
    m_sender = std::make_unique<AnalyticsSender>(server->base, in.clock, sending);

    AnalyticsBackends backends;
    MParticleClient* mParticle = nullptr;
    const auto key = config.mParticleAppKey();
    const auto appId = config.mParticleAppId();
    // The key and the app id are needed together; with one of them alone no mParticle client is
    // made.
    if (key && appId) {
        MParticleClient::Options options{
            *key, *appId, mParticleEnvironmentName(config.mParticleEnvironment()), device.vendorId};
        if (in.user) {
            options.idmUserId = QString::fromStdString(in.user->userId);
            options.email = QString::fromStdString(in.user->email);
        }
        auto client = std::make_unique<MParticleClient>(std::move(options), *m_sender, in.defaults, in.clock);
        // The backends take ownership below, so this plain pointer is kept for starting the client
        // or holding it for later.
        mParticle = client.get();
        backends.mParticle = std::move(client);
    }
    MixpanelClient* mixpanel = nullptr;
    if (auto token = config.mixpanelToken()) {
        MixpanelClient::Options options;
        options.token = *token;
        options.flushInterval = config.mixpanelFlushIntervalSeconds();
        // A flag never stored counts as false, so a new installation records its initial distinct
        // id, which didInitializeMParticle needs for the alias. Once the flag is true, none is
        // recorded.
        options.recordsInitialDistinctId =
            !in.defaults.boolean(AnalyticsIdentity::kMParticleInitializedKey).value_or(false);
        // Session and product name come from the tracker, so its product name has to be set before
        // this point.
        options.sessionId = m_tracker->sessionId();
        options.productName = m_tracker->productName();
        options.device = device;
        auto client = std::make_unique<MixpanelClient>(std::move(options), *m_sender, in.defaults, in.clock);
        mixpanel = client.get();
        backends.mixpanel = std::move(client);
    }
    // A missing setting counts as off, here and for Answers.
    if (config.omnitureEnabled().value_or(false)) {
        OmnitureClient::Options options{server->reportSuite, brandAppName(in.brand),
                                        brandDisplayName(in.brand), device.advertisingTrackingEnabled,
                                        device.advertisingId};
        backends.omniture = std::make_unique<OmnitureClient>(std::move(options), *m_sender, in.clock);
    }
    if (auto kochavaId = config.kochavaAppId())
        backends.kochava = std::make_unique<KochavaClient>(
            *kochavaId, device.vendorId, !device.advertisingTrackingEnabled, *m_sender, in.defaults);
    if (config.answersEnabled().value_or(false))
        backends.answers = std::make_unique<AnswersClient>(*m_sender);
    // comScore takes its id and is never called afterwards: there is nothing to create.
    m_tracker->setBackends(std::move(backends));
    // The callback asks the tracker each time, so the client gets the id current at that moment.
    // The tracker owns this client through its backends.
    if (mixpanel)
        mixpanel->setReidentifySource(
            [tracker = m_tracker.get()] { return tracker->identity().mixpanelDistinctId(); });
    // The identify answers later, so the tracker is its delegate before the first report. A
    // profile signed in at launch is named in it, for the identity to be the profile's from the
    // start: the device's alone, then a login, would take the content lists through the guest's.
    if (mParticle && in.userBeingRead)
        m_heldIdentity = mParticle;
    else if (mParticle)
        mParticle->start();
    // Asked for here even while the identity is held back; appDidBecomeActive asks again at each
    // activation.
    m_tracker->startAttribution();
}

// The body runs before the members are destroyed, so the sender is still there to take the flush.
AnalyticsServices::~AnalyticsServices() {
    if (m_sender)
        m_sender->flush();
}

void AnalyticsServices::startIdentity(const std::optional<AnalyticsUser>& user) {
    // The pointer is taken and cleared in one step, so a second call, or one when nothing was held
    // back, does nothing.
    MParticleClient* identity = std::exchange(m_heldIdentity, nullptr);
    if (!identity)
        return;
    // Names the user who has been read in the meantime; without one, the client starts with
    // neither id nor e-mail.
    if (user)
        identity->start(QString::fromStdString(user->userId), QString::fromStdString(user->email));
    else
        identity->start(std::nullopt, std::nullopt);
}

void AnalyticsServices::flush() {
    if (m_sender)
        m_sender->flush();
}

} // namespace ostrel::analytics
