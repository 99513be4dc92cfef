// The facade's configuration lifecycle: loading the document, what follows from it, unloading.
#include "nimbrel/Nimbrel.h"

#include "nimbrel/ConfigurationLoader.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/FileCache.h"
#include "nimbrel/Geolocation.h"
#include "nimbrel/LiveReauthorisation.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelConfiguration.h"

#include "foundation/Log.h"

#include <QGuiApplication>
#include <QUrl>

#include <QQuickItem>

namespace ostrel {

namespace {

// Appends the suffix to the first label of the host and keeps the rest of the address. With
// "-stage", the host a.b.c becomes a-stage.b.c, and a host without a dot, such as local, becomes
// local-stage.
std::string derivedHost(const std::string& base, const char* suffix) {
    QUrl url(QString::fromStdString(base));
    QString host = url.host();
    const qsizetype dot = host.indexOf('.');
    host = dot < 0 ? host + suffix : host.left(dot) + suffix + host.mid(dot);
    url.setHost(host);
    return url.toString().toStdString();
}

} // namespace

// Environment 1 is development, 2 is stage, and any other value falls through to production. For
// the first two a configured address is used unchanged, and an empty one is derived from the
// production host.
std::string Nimbrel::webServicesBaseURL(NimbrelEnvironment environment) const {
    const auto& s = m_deps.settings;
    if (environment == 1)
        return s.developmentServicesBase.empty() ? derivedHost(s.productionServicesBase, "-tempdev")
                                                 : s.developmentServicesBase;
    if (environment == 2)
        return s.stageServicesBase.empty() ? derivedHost(s.productionServicesBase, "-stage")
                                           : s.stageServicesBase;
    return s.productionServicesBase;
}

// One configuration at a time is held or in flight, and m_configuration and m_loader together tell
// whether a load may start. The callback below stores the answer, runs configurationDidLoad() and
// then calls completion. Loading another document needs unloadConfiguration() first.
void Nimbrel::loadConfiguration(const std::string& appKey, const std::string& secret,
                                NimbrelEnvironment environment, std::optional<std::string> appSessionId,
                                unsigned logLevel, LoadCompletion completion) {
    if (m_configuration || m_loader) {
        // Without a completion a second load is ignored outright: the error is neither built nor
        // reported.
        if (!completion)
            return;
        const auto location =
            m_state.user ? std::optional<std::string>(locationText(m_state.user->location)) : std::nullopt;
        auto error = NimbrelError::make(nimbrel_error_type::kHttpLoadConfiguration, "C16",
                                        "Load Configuration Error", std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, location, std::nullopt, std::nullopt);
        reportConvivaError(error);
        completion(error);
        return;
    }
    const std::string client = m_deps.settings.appDisplayName + " " + m_deps.settings.appBuildVersion;
    auto loader = std::make_shared<NimbrelHTTPConfigurationLoader>(*m_deps.http, *m_cache, client);
    // Set before load(), because the callback accepts an answer only from the loader held in
    // m_loader. An answer given within the call itself would otherwise be dropped.
    m_loader = loader;
    // The callback holds its loader weakly, since a loader that stored a callback owning it would
    // keep itself alive.
    std::weak_ptr<NimbrelConfigurationLoader> weak = loader;
    QPointer<Nimbrel> self(this);
    loader->load(
        appKey, secret, webServicesBaseURL(environment),
        [self, weak, appKey, appSessionId, logLevel, completion](
            std::optional<NimbrelConfiguration> configuration, std::optional<NimbrelAnyError> error) {
            auto current = weak.lock();
            if (!self || !current || self->m_loader != current)
                return; // unloaded, or superseded by a newer load
            // The loader may not die inside its own answer.
            QMetaObject::invokeMethod(
                self, [current] {}, Qt::QueuedConnection);
            // Cleared before a completion runs, so that after a failure the completion may call
            // loadConfiguration() again without being refused as a second load.
            self->m_loader.reset();
            if (error || !configuration) {
                if (completion)
                    completion(
                        error ? *error
                              : NimbrelAnyError(nimbrelDomainError(nimbrel_code::kConfigurationInvalid)));
                return;
            }
            // The configuration and the session id must be in place before configurationDidLoad(),
            // which dereferences the one and copies the other into the research and audience data.
            self->m_configuration = std::make_unique<NimbrelConfiguration>(std::move(*configuration));
            self->m_state.appKeyLoaded = appKey;
            self->m_state.appSessionId = appSessionId;
            self->m_state.logLevel = logLevel;
            self->configurationDidLoad();
            if (completion)
                completion(std::nullopt);
        });
}

// Undoes a load, finished or still in flight, and does nothing when there is neither. Playback
// stops first, while the configuration and the settings still exist.
void Nimbrel::unloadConfiguration() {
    if (!m_configuration && !m_loader)
        return;
    stop();
    // Read before the settings are replaced below, since the reset would lose whether scanning had
    // been started.
    if (m_state.settings.chromecastEnabled)
        m_cast->stopScanning();
    // All handlers of a load are registered under m_observer, so this and the disconnect below
    // remove them together. Left in place, they would run twice for each event after the next
    // load.
    m_events->unsubscribeAll(&m_observer);
    if (QCoreApplication::instance())
        QObject::disconnect(QCoreApplication::instance(), nullptr, &m_observer, nullptr);
    m_state.settings = NimbrelSettings{};
    // Dropping the loader also cancels its answer: the callback then finds no loader, or one that
    // no longer matches m_loader, and returns.
    m_loader.reset();
    m_configuration.reset();
}

// Applies the loaded document to the facade. It needs m_configuration set, and it runs once per
// load, because each run adds subscriptions that unloadConfiguration() takes away. Sign-in and
// geolocation answer through callbacks, so they may still be pending when it returns.
void Nimbrel::configurationDidLoad() {
    const Json settings = m_configuration->defaultSettings().value_or(Json::object());
    observePlaybackEvents();
    // The cast gives null when there is no application object or it has no GUI, and then no
    // foreground handling is connected.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::applicationStateChanged, &m_observer,
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 appForeground();
                         });
    m_state.settings.updateSettings(&settings, *m_events);
    const auto& st = m_state.settings;
    m_cast->configure(st.chromecastAppID, st.chromecastLivePosterUrl, st.chromecastLiveThumbnailUrl,
                      st.chromecastCCLanguage.value_or(""));
    m_state.allowUnlistedChannels =
        easy::boolean(settings, "allowUnlistedChannels", true, m_state.allowUnlistedChannels);
    // Cleared first, so that a document without player controls does not inherit those of the one
    // loaded before it.
    m_state.controlSettings.reset();
    if (const Json* vod = m_configuration->configForModuleName("VODBasePlayer");
        vod && vod->contains("specificConfig") && (*vod)["specificConfig"].contains("controls"))
        m_state.controlSettings = (*vod)["specificConfig"]["controls"];
    m_state.serviceZipRequired = easy::boolean(settings, "ServiceZipRequired", true, true);
    LOG_DEBUG(std::string("ServiceZipRequired = ") + (m_state.serviceZipRequired ? "YES" : "NO"));
    if (easy::boolean(settings, "collectGeolocationOnInit", true, false)) {
        QPointer<Nimbrel> self(this);
        // The answer is not stored here. It serves to report kNoLocation, and a position without a
        // ZIP, or with an empty one, counts as no location too.
        m_geolocation->locationZipWithCompletionHandler(
            [self](std::optional<GeoPosition> p, std::optional<std::string> zip) {
                if (self && (!p || !zip || zip->empty()))
                    self->fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLocation));
            });
    }
    // A single channel whose level is exactly "full" is enough to need the sign-in module. With
    // none, the requestor id is not read and authentication is not set up.
    bool anyFull = false;
    for (const auto& c : m_configuration->allChannels())
        anyFull = anyFull || c.contentSecurityLevel == "full";
    if (anyFull) {
        const Json* module = m_configuration->configForModuleName("BaseAuthModule");
        if (module && module->is_object()) {
            m_state.requestorID = easy::string(*module, "requestorID", true);
            QPointer<Nimbrel> self(this);
            // The outcome is posted whether setup succeeded or not, and the authentication check
            // follows in both cases. The facade is tested again inside the inner callback because
            // it may be gone by the time that runs.
            m_auth->setUpNimbrelAuth(*module, [self](bool set) {
                if (!self)
                    return;
                NimbrelEventInfo info;
                info.extra["object"] = set;
                self->m_events->postNotification(kRequestorIdDidSetNotification, info);
                self->onMain([self] {
                    if (self)
                        self->checkAuthentication(nullptr);
                });
            });
            // Both keys must be present before either field changes. The pass is on for the exact
            // text "enabled"; with any other value the provider id is emptied, and stop() then has
            // no pass to log out of.
            if (module->contains("RevisedPromotionalTempPass") &&
                module->contains("RevisedPromotionalTempPass-MVPDID")) {
                m_state.tempPassEnabled = (*module)["RevisedPromotionalTempPass"] == "enabled";
                m_state.tempPassMvpdID =
                    m_state.tempPassEnabled ? easy::string(*module, "RevisedPromotionalTempPass-MVPDID", true)
                                            : std::nullopt;
            }
        }
    }
    if (st.chromecastEnabled)
        m_cast->startScanning();
    configureMeasurement(settings);
    m_state.researchMetadata = NimbrelResearchMetadata{};
    m_state.researchMetadata.appSessionId = m_state.appSessionId.value_or("NA");
    // Called without an address, so it reads the opt-out address from the module into
    // m_state.nielsonOptOutURL.
    preparePlayerModule(std::nullopt);
    if (auto channel = defaultChannelID())
        m_state.exposeMetadata = m_entitlements->checkExposeMetadataForChannelId(*channel);
    m_state.enableAuthKill = easy::boolean(settings, "enableAuthkill", true, false);
}

// Each handler is registered under m_observer, the key by which unloadConfiguration() removes them
// all. They capture this directly, so they must not outlive the facade.
void Nimbrel::observePlaybackEvents() {
    for (const auto& [name, shown] :
         {std::pair{kShowRatingsNotification, true}, {kHideRatingsNotification, false}})
        m_events->subscribe(name, &m_observer, [this, shown = shown](const NimbrelEvent&) {
            // The player is looked up when the work runs, not when the event arrives, since stop()
            // may have released it in between.
            onMain([this, shown] {
                if (m_player)
                    m_player->setRatingShown(shown);
            });
        });
    m_events->subscribe(ZREventType::PlaybackProgressObserver, &m_observer,
                        [this](const NimbrelEvent& e) { m_reauth->playbackProgressEvent(e); });
    m_events->subscribe(ZREventType::AdObserver, &m_observer,
                        [this](const NimbrelEvent& e) { m_reauth->adObserverEvent(e); });
    // A resumed load reports itself loaded once its cue list is read.
    m_events->subscribe(ZREventType::ContentLoad, &m_observer,
                        [this](const NimbrelEvent& e) { castWhenTimed(e); });
    m_events->subscribe(ZREventType::Chromecast, &m_observer,
                        [this](const NimbrelEvent& e) { chromecastEventDidOccur(e); });
}

// Hands each measurement service its part of the settings. A section that is missing, or has no
// "default" member, counts as an empty object.
void Nimbrel::configureMeasurement(const Json& settings) {
    const Json conviva = settings.contains("conviva") && settings["conviva"].is_object() &&
                                 settings["conviva"].contains("default")
                             ? settings["conviva"]["default"]
                             : Json::object();
    if (easy::boolean(conviva, "enableConviva", true, false))
        m_state.convivaConfigSettings = conviva;
    Json comscore = settings.contains("comscore") && settings["comscore"].is_object() &&
                            settings["comscore"].contains("default")
                        ? settings["comscore"]["default"]
                        : Json::object();
    const bool comscoreOn = easy::boolean(comscore, "enableComscore", true, false);
    // Backup entries overwrite settings of the same name: {"a":1,"b":2} with a backup of {"b":3}
    // gives {"a":1,"b":3}. The enabling switch was read before this, so a backup entry cannot
    // change it.
    for (auto it = m_state.backupMetadataInfo.begin(); it != m_state.backupMetadataInfo.end(); ++it)
        comscore[it.key()] = it.value();
    if (comscoreOn) {
        m_state.comscoreSettings = comscore;
        m_measurement->configureCensus(comscore);
    }
    Json audience = settings.contains("audienceManager") ? settings["audienceManager"] : Json::object();
    m_state.enableAudienceManager = easy::boolean(settings, "enableAudienceManager", true, false);
    // A section that is not an object is left unconfigured, because the session id could not be
    // added to it by key.
    if (m_state.enableAudienceManager && audience.is_object()) {
        audience["appsessionid"] = m_state.appSessionId.value_or("N/A");
        m_measurement->configureAudienceManager(audience, true);
    }
}

} // namespace ostrel
