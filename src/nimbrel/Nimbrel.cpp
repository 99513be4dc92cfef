#include "nimbrel/Nimbrel.h"

#include "nimbrel/AuthorizationChain.h"
#include "nimbrel/ConfigurationLoader.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/FileCache.h"
#include "nimbrel/Geolocation.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/LiveReauthorisation.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/ProviderClient.h"
#include "nimbrel/StationChecks.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

Nimbrel*& sharedSlot() {
    static Nimbrel* instance = nullptr;
    return instance;
}

/// A device without location services.
class NoLocationSource final : public LocationSource {
public:
    bool servicesEnabled() const override { return false; }
    LocationAuthorization authorization() const override { return LocationAuthorization::denied; }
    void requestWhenInUseAuthorization() override {}
    void setListener(Listener*) override {}
    void startUpdates() override {}
    void stopUpdates() override {}
    void reverseGeocode(GeoPosition, QObject*, std::function<void(std::optional<Placemark>)> done) override {
        done(std::nullopt);
    }
};

/// This installation's id at the provider service, kept beside the configuration cache.
std::string deviceIdIn(const std::string& directory) {
    if (directory.empty())
        return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    QDir().mkpath(QString::fromStdString(directory));
    QFile file(QDir(QString::fromStdString(directory)).filePath("provider-device-id"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray id = file.readAll().trimmed();
        if (!id.isEmpty())
            return id.toStdString();
        file.close();
    }
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(id);
    }
    return id.toStdString();
}

std::string derivedHost(const std::string& base, const char* suffix) {
    QUrl url(QString::fromStdString(base));
    QString host = url.host();
    const qsizetype dot = host.indexOf('.');
    host = dot < 0 ? host + suffix : host.left(dot) + suffix + host.mid(dot);
    url.setHost(host);
    return url.toString().toStdString();
}

std::string decodeEntities(const std::string& in) {
    QString s = QString::fromStdString(in);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const qsizetype end = s.indexOf(';', i);
        if (end < 0 || end - i > 10) {
            out += s[i];
            continue;
        }
        const QString name = s.mid(i + 1, end - i - 1);
        static const std::pair<const char*, char32_t> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
        std::optional<char32_t> cp;
        for (const auto& [n, c] : named)
            if (name == n)
                cp = c;
        bool ok = false;
        if (!cp && name.startsWith("#x"))
            cp = static_cast<char32_t>(name.mid(2).toUInt(&ok, 16));
        else if (!cp && name.startsWith('#'))
            cp = static_cast<char32_t>(name.mid(1).toUInt(&ok, 10));
        if (!cp || (name.startsWith('#') && !ok) || *cp == 0) {
            out += s[i];
            continue;
        }
        out += QString::fromUcs4(&*cp, 1);
        i = end;
    }
    return out.toStdString();
}

} // namespace

NimbrelEnvironmentSettings NimbrelEnvironmentSettings::forServicesOrigin(const std::string& origin,
                                                                         const std::string& dataFolder) {
    NimbrelEnvironmentSettings s;
    s.productionServicesBase = origin + "/platform/zrk/ws/services";
    s.stageServicesBase = s.productionServicesBase;
    s.developmentServicesBase = s.productionServicesBase;
    s.providerProductionEndpoint = origin + "/providers";
    s.providerStagingEndpoint = s.providerProductionEndpoint;
    const QDir folder(QString::fromStdString(dataFolder));
    s.cacheDirectory = folder.filePath("caches/nimbrel").toStdString();
    s.deviceAccountFile = folder.filePath("device/provider-account.json").toStdString();
    return s;
}

Nimbrel::Nimbrel(NimbrelDependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_events(std::make_unique<NimbrelEventBus>(this))
    , m_measurement(std::make_unique<NimbrelMeasurement>())
    , m_cast(std::make_unique<NimbrelCastManager>()) {
    if (!m_deps.clock) {
        static SystemClock clock;
        m_deps.clock = &clock;
    }
    if (!m_deps.http) {
        static QtNimbrelHttp http;
        m_deps.http = &http;
    }
    if (!m_deps.location) {
        static NoLocationSource none;
        m_deps.location = &none;
    }
    const auto& set = m_deps.settings;
    m_cache = std::make_unique<NimbrelFileCache>(set.cacheDirectory, set.cacheScramblingConstant);
    m_geolocation = std::make_unique<GeolocationManager>(*m_deps.location, *m_deps.clock, *m_events, this);
    m_providerClient = std::make_unique<ProviderClient>(
        *m_deps.http,
        ProviderClient::Endpoints{set.providerProductionEndpoint, set.providerStagingEndpoint.empty()
                                                                      ? set.providerProductionEndpoint
                                                                      : set.providerStagingEndpoint},
        deviceIdIn(set.cacheDirectory), set.deviceAccountFile, this);
    m_auth = std::make_unique<NimbrelAuth>(*this, *m_providerClient, this);
    m_entitlements = std::make_unique<EntitlementService>(*this, this);
    m_authorization = std::make_unique<AuthorizationChain>(*this, this);
    m_stations = std::make_unique<StationChecks>(*this, this);
    m_reauth = std::make_unique<LiveReauthorisation>(*this, this);
}

Nimbrel::~Nimbrel() {
    if (sharedSlot() == this)
        sharedSlot() = nullptr;
}

Nimbrel& Nimbrel::manager() {
    if (!sharedSlot())
        sharedSlot() = new Nimbrel(NimbrelDependencies{}); // lives for the whole process
    return *sharedSlot();
}

void Nimbrel::setShared(Nimbrel* instance) {
    sharedSlot() = instance;
}

bool Nimbrel::hasShared() {
    return sharedSlot() != nullptr;
}

void Nimbrel::setPlayFlow(std::unique_ptr<NimbrelPlayFlow> flow) {
    m_playFlow = std::move(flow);
}

void Nimbrel::setMeasurement(std::unique_ptr<NimbrelMeasurement> measurement) {
    m_measurement = measurement ? std::move(measurement) : std::make_unique<NimbrelMeasurement>();
}

void Nimbrel::setCastManager(std::unique_ptr<NimbrelCastManager> cast) {
    m_cast = cast ? std::move(cast) : std::make_unique<NimbrelCastManager>();
}

void Nimbrel::onMain(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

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

void Nimbrel::loadConfiguration(const std::string& appKey, const std::string& secret,
                                NimbrelEnvironment environment, std::optional<std::string> appSessionId,
                                unsigned logLevel, LoadCompletion completion) {
    if (m_configuration || m_loader) {
        if (!completion)
            return;
        const auto location =
            m_state.user ? std::optional<std::string>(locationText(m_state.user->location)) : std::nullopt;
        auto error =
            NimbrelError::make(6, "C16", "Load Configuration Error", std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, location, std::nullopt, std::nullopt);
        reportConvivaError(error);
        completion(error);
        return;
    }
    const std::string client = m_deps.settings.appDisplayName + " " + m_deps.settings.appBuildVersion;
    auto loader = std::make_shared<NimbrelHTTPConfigurationLoader>(*m_deps.http, *m_cache, client);
    m_loader = loader;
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
            self->m_loader.reset();
            if (error || !configuration) {
                if (completion)
                    completion(error ? *error : NimbrelAnyError(nimbrelDomainError(4)));
                return;
            }
            self->m_configuration = std::make_unique<NimbrelConfiguration>(std::move(*configuration));
            self->m_state.appKeyLoaded = appKey;
            self->m_state.appSessionId = appSessionId;
            self->m_state.logLevel = logLevel;
            self->configurationDidLoad();
            if (completion)
                completion(std::nullopt);
        });
}

void Nimbrel::observePlaybackEvents() {
    for (const auto& [name, shown] :
         {std::pair{kShowRatingsNotification, true}, {kHideRatingsNotification, false}})
        m_events->subscribe(name, &m_observer, [this, shown](const NimbrelEvent&) {
            onMain([this, shown] {
                if (m_player)
                    m_player->setRatingShown(shown);
            });
        });
    m_events->subscribe(ZREventType::PlaybackProgressObserver, &m_observer,
                        [this](const NimbrelEvent& e) { m_reauth->playbackProgressEvent(e); });
    m_events->subscribe(ZREventType::AdObserver, &m_observer,
                        [this](const NimbrelEvent& e) { m_reauth->adObserverEvent(e); });
    m_events->subscribe(ZREventType::Chromecast, &m_observer,
                        [this](const NimbrelEvent& e) { chromecastEventDidOccur(e); });
}

std::optional<std::vector<std::string>> Nimbrel::chromecastDeviceNames() const {
    std::vector<std::string> names;
    for (const NimbrelChromecastDevice& device : m_cast->availableDevices())
        if (device.friendlyName)
            names.push_back(*device.friendlyName);
    return names.empty() ? std::nullopt : std::optional(std::move(names));
}

void Nimbrel::chromecastConnect(const std::string& friendlyName) {
    const bool playing = m_player && m_player->status() == ZRPlaybackStatus::Playing;
    if (playing)
        m_state.resumeFrom = m_player->position();
    m_cast->connect(friendlyName, playing);
}

void Nimbrel::chromecastEventDidOccur(const NimbrelEvent& event) {
    if (event.subtype != static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice))
        return;
    if (event.info && event.info->sessionEndTime)
        m_state.resumeFrom = *event.info->sessionEndTime;
    const bool leftFromHere = event.info && event.info->extra.is_object() &&
                              event.info->extra.value("didOriginateCastSession", false);
    const auto media = m_cast->castMedia();
    if (!leftFromHere || !media || !m_containerView)
        return;
    const auto [channelId, eventId] = *media;
    const double from = eventId == kLiveAssetId ? 0 : m_state.resumeFrom;
    onMain([this, channelId, eventId, from] {
        if (m_player) {
            auto player = std::move(m_player);
            player->stopAndClose();
        }
        playVideo(eventId, channelId, Json{{"resumeFrom", from}});
    });
}

void Nimbrel::configurationDidLoad() {
    const Json settings = m_configuration->defaultSettings().value_or(Json::object());
    observePlaybackEvents();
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
    m_state.controlSettings.reset();
    if (const Json* vod = m_configuration->configForModuleName("VODBasePlayer");
        vod && vod->contains("specificConfig") && (*vod)["specificConfig"].contains("controls"))
        m_state.controlSettings = (*vod)["specificConfig"]["controls"];
    m_state.serviceZipRequired = easy::boolean(settings, "ServiceZipRequired", true, true);
    LOG_DEBUG(std::string("ServiceZipRequired = ") + (m_state.serviceZipRequired ? "YES" : "NO"));
    if (easy::boolean(settings, "collectGeolocationOnInit", true, false)) {
        QPointer<Nimbrel> self(this);
        m_geolocation->locationZipWithCompletionHandler(
            [self](std::optional<GeoPosition> p, std::optional<std::string> zip) {
                if (self && (!p || !zip || zip->empty()))
                    self->fireContentLoadError(nimbrelDomainError(32));
            });
    }
    bool anyFull = false;
    for (const auto& c : m_configuration->allChannels())
        anyFull = anyFull || c.contentSecurityLevel == "full";
    if (anyFull) {
        const Json* module = m_configuration->configForModuleName("BaseAuthModule");
        if (module && module->is_object()) {
            m_state.requestorID = easy::string(*module, "requestorID", true);
            QPointer<Nimbrel> self(this);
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
    preparePlayerModule(std::nullopt);
    if (auto channel = defaultChannelID())
        m_state.exposeMetadata = m_entitlements->checkExposeMetadataForChannelId(*channel);
    m_state.enableAuthKill = easy::boolean(settings, "enableAuthkill", true, false);
}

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
    for (auto it = m_state.backupMetadataInfo.begin(); it != m_state.backupMetadataInfo.end(); ++it)
        comscore[it.key()] = it.value();
    if (comscoreOn) {
        m_state.comscoreSettings = comscore;
        m_measurement->configureCensus(comscore);
    }
    Json audience = settings.contains("audienceManager") ? settings["audienceManager"] : Json::object();
    m_state.enableAudienceManager = easy::boolean(settings, "enableAudienceManager", true, false);
    if (m_state.enableAudienceManager && audience.is_object()) {
        audience["appsessionid"] = m_state.appSessionId.value_or("N/A");
        m_measurement->configureAudienceManager(audience, true);
    }
}

void Nimbrel::unloadConfiguration() {
    if (!m_configuration && !m_loader)
        return;
    stop();
    if (m_state.settings.chromecastEnabled)
        m_cast->stopScanning();
    m_events->unsubscribeAll(&m_observer);
    if (QCoreApplication::instance())
        QObject::disconnect(QCoreApplication::instance(), nullptr, &m_observer, nullptr);
    m_state.settings = NimbrelSettings{};
    m_loader.reset();
    m_configuration.reset();
}

std::optional<std::string> Nimbrel::environment() const {
    return m_configuration ? std::optional<std::string>(m_configuration->environment()) : std::nullopt;
}

std::vector<NimbrelChannelInfo> Nimbrel::availableChannels() const {
    if (m_configuration && !m_configuration->allChannels().empty())
        return m_configuration->allChannels();
    if (m_player)
        if (auto own = m_player->availableChannels())
            return *own;
    return {};
}

std::optional<NimbrelChannelInfo> Nimbrel::currentChannel() const {
    if (m_state.currentChannelId && m_configuration)
        if (const auto* c = m_configuration->channelById(*m_state.currentChannelId))
            return *c;
    if (auto id = currentChannelId(); id && m_configuration)
        if (const auto* c = m_configuration->channelById(*id))
            return *c;
    return std::nullopt;
}

std::optional<std::string> Nimbrel::currentChannelId() const {
    return m_player ? m_player->currentChannelId() : std::nullopt;
}

int Nimbrel::contentSecurityLevelByChannelId(const std::string& channelId) const {
    const auto* c = m_configuration ? m_configuration->channelById(channelId) : nullptr;
    if (!c)
        return 0;
    return c->contentSecurityLevel == "full" ? 2 : c->contentSecurityLevel == "mediaToken" ? 1 : 0;
}

std::optional<std::string> Nimbrel::contentDistribution() const {
    return m_state.settings.contentDistribution;
}

std::optional<std::string> Nimbrel::contentDistributionPartner() const {
    return m_state.settings.contentDistributionPartner;
}

std::string Nimbrel::frameworkVersion() {
    if (m_state.dovADOVersion.empty() && m_player)
        m_state.dovADOVersion = m_player->frameworkVersion();
    return m_state.dovADOVersion;
}

bool Nimbrel::requiresAuthorizationForEvent(const std::string& eventId, const std::string& channelId) {
    bool required = false;
    if (const auto* c = m_configuration ? m_configuration->channelById(channelId) : nullptr) {
        const auto& settings = eventId == kLiveAssetId ? c->liveStreamSettings : c->vodStreamSettings;
        if (settings)
            required = easy::boolean(*settings, "requiresAuthorization", true, false);
    }
    m_state.settings.requiresAuthorization = required;
    m_state.requiresAuthorization = required;
    return required;
}

bool Nimbrel::isSameTypeOfCurrentEventAsEvent(const std::string& eventId) const {
    const auto current = currentEventId();
    if (!current)
        return false;
    return (*current == kLiveAssetId) == (eventId == kLiveAssetId);
}

std::optional<std::string> Nimbrel::defaultChannelID() const {
    const auto* c = m_configuration ? m_configuration->firstChannelInfo() : nullptr;
    return c ? c->channelId : std::nullopt;
}

std::unique_ptr<NimbrelVideoPlayer> Nimbrel::playerWithModule(const std::string& moduleName) const {
    if (!m_configuration || !m_playerFactory)
        return nullptr;
    const Json* module = m_configuration->configForModuleName(moduleName);
    const auto cls = m_configuration->moduleClassNameForModuleName(moduleName);
    if (!module || !cls)
        return nullptr;
    return m_playerFactory(*cls, moduleName, *module);
}

std::optional<std::string> Nimbrel::playerModuleFor(const std::string& channelId, const std::string& eventId,
                                                    bool fallbackDefault) const {
    return m_configuration ? m_configuration->playerModuleNameForChannel(channelId, eventId, fallbackDefault)
                           : std::nullopt;
}

Json Nimbrel::specificConfigFor(const std::string& channelId, const std::string& eventId,
                                bool fallbackDefault) const {
    const auto name = playerModuleFor(channelId, eventId, fallbackDefault);
    const Json* module = name && m_configuration ? m_configuration->configForModuleName(*name) : nullptr;
    if (module && module->contains("specificConfig") && (*module)["specificConfig"].is_object())
        return (*module)["specificConfig"];
    return Json::object();
}

std::optional<std::string> Nimbrel::channelTypeById(const std::string& channelId) const {
    return m_configuration ? m_configuration->channelTypeById(channelId) : std::nullopt;
}

bool Nimbrel::isCableChannel(const std::string& channelId) const {
    return channelTypeById(channelId) == "Cable";
}

void Nimbrel::preparePlayerModule(const std::optional<std::string>& command) {
    if (!m_containerView || !m_configuration)
        return;
    const auto channel = defaultChannelID();
    const auto name =
        channel ? m_configuration->playerModuleNameForChannel(*channel, "VOD", false) : std::nullopt;
    if (!name)
        return;
    auto module = playerWithModule(*name);
    if (!module)
        return;
    module->setPlayerView(m_containerView);
    const Json* config = m_configuration->configForModuleName(*name);
    module->prepareOnce(
        config && config->contains("specificConfig") ? (*config)["specificConfig"] : Json::object(), command);
    if (command)
        module->setNielsenOptOutUrl(*command);
    else
        m_state.nielsonOptOutURL = module->nielsenOptOutUrl();
}

void Nimbrel::playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                        NimbrelAuthenticationCompletion completion) {
    m_state.selectedAssetID = assetId;
    m_state.selectedChannelID = channelId;
    m_state.stopRequestedDuringPlaySetup = false;
    if (!m_playFlow) {
        fireContentLoadError(nimbrelDomainError(6));
        return;
    }
    m_playFlow->playVideo(assetId, channelId, options, std::move(completion));
}

void Nimbrel::playTrialVideo(const std::string& assetId, const std::string& channelId,
                             const std::string& email, const Json& options,
                             NimbrelTrialCompletion completion) {
    m_state.selectedAssetID = assetId;
    m_state.selectedChannelID = channelId;
    m_state.stopRequestedDuringPlaySetup = false;
    if (!m_playFlow) {
        fireContentLoadError(nimbrelDomainError(6));
        if (completion)
            completion(false, std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    m_playFlow->playTrialVideo(assetId, channelId, email, options, std::move(completion));
}

void Nimbrel::setVideoPlayer(std::unique_ptr<NimbrelVideoPlayer> player) {
    if (m_player)
        m_player->stopAndClose();
    m_player = std::move(player);
    if (m_player) {
        m_player->setVolume(m_volume);
        m_player->setAuthorisationRenewal([this] { m_reauth->renewRefusedStream(); });
    }
    if (m_player && m_containerView)
        m_player->setPlayerView(m_containerView);
}

void Nimbrel::loadEvent(const std::string& assetId, const std::string& channelId, bool isFree) {
    if (m_state.stopRequestedDuringPlaySetup) {
        m_state.stopRequestedDuringPlaySetup = false;
        return;
    }
    if (!m_configuration) {
        fireContentLoadError(nimbrelDomainError(3));
        return;
    }
    if (!m_player || m_player->currentChannelId() != channelId) {
        const auto name = playerModuleFor(channelId, assetId, m_state.allowUnlistedChannels);
        auto module = name ? playerWithModule(*name) : nullptr;
        if (!module) {
            fireContentLoadError(nimbrelDomainError(6));
            return;
        }
        setVideoPlayer(std::move(module));
    }
    NimbrelLoadRequest request;
    request.assetId = assetId;
    request.channelId = channelId;
    request.isFree = isFree;
    request.user = m_state.user.value_or(NimbrelAppUserInfo{});
    request.programMetadata = m_state.programMetadata;
    const bool live = assetId == kLiveAssetId;
    request.appKey = live ? m_configuration->liveAnvackByChannelId(channelId)
                          : m_configuration->vodAnvackByChannelId(channelId);
    request.secretKey = live ? m_configuration->liveSecretByChannelId(channelId)
                             : m_configuration->vodSecretByChannelId(channelId);
    request.specificConfig = specificConfigFor(channelId, assetId, m_state.allowUnlistedChannels);
    request.channelSettings =
        m_configuration->settingsForChannel(channelId, assetId).value_or(Json::object());
    if (!isFree) {
        request.mediaToken = m_state.mediaToken;
        request.resourceId = m_state.resourceId;
    }
    request.externalAdId = m_state.externalAdId;
    request.resumeFrom = m_state.resumeFrom;
    request.muted = m_state.muteOnStart.value_or(m_state.settings.muteOnStart) || m_state.lastMuteStatus;
    request.autoPlay = m_state.autoPlay.value_or(m_state.settings.autoPlay);
    request.closedCaptionDisplayEnabled = m_state.closedCaptionDisplayEnabled;
    m_state.currentChannelId = channelId;
    m_player->load(request);
}

void Nimbrel::stop() {
    const auto current = currentMVPD();
    if (m_state.tempPassEnabled && m_state.tempPassMvpdID && current && current->ID == m_state.tempPassMvpdID)
        m_auth->logout(nullptr);
    m_state.lastMuteStatus = m_state.muted;
    if (!m_player)
        m_state.stopRequestedDuringPlaySetup = true;
    if (m_player) {
        auto player = std::move(m_player);
        player->stopAndClose();
    }
    m_state.isAd = false;
    m_state.externalAdId.reset();
    m_state.resumeFrom = 0;
    m_state.entitledStation.reset();
    m_state.programMetadata.reset();
    m_state.externalVOD = false;
    m_state.mediaToken.reset();
    m_state.currentChannelId.reset();
    m_state.researchMetadata = NimbrelResearchMetadata{};
    m_state.researchMetadata.appSessionId = m_state.appSessionId.value_or("NA");
}

void Nimbrel::play() {
    if (m_player)
        m_player->play();
}
void Nimbrel::pause() {
    if (m_player)
        m_player->pause();
}
void Nimbrel::seek(double seconds) {
    if (m_player)
        m_player->seek(seconds);
}
void Nimbrel::setMuted(bool muted) {
    m_state.muted = muted;
    if (m_player)
        m_player->setMuted(muted);
}

namespace {
bool castSessionOpen(const NimbrelCastManager& cast) {
    return cast.status() >= 2; // connected or casting
}
} // namespace

void Nimbrel::setVolume(double volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    if (castSessionOpen(*m_cast)) {
        m_cast->setReceiverVolume(volume);
        return;
    }
    m_volume = volume;
    if (m_player)
        m_player->setVolume(volume);
}

double Nimbrel::volume() const {
    return castSessionOpen(*m_cast) ? m_cast->receiverVolume() : m_volume;
}

void Nimbrel::fireContentLoadError(const NimbrelAnyError& any) {
    NimbrelError error;
    if (const auto* domain = std::get_if<PlatformError>(&any)) {
        const auto& u = m_state.user;
        error = NimbrelError::make(0, std::to_string(domain->code), domain->localizedDescription,
                                   u ? u->mvpd : std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt,
                                   u ? std::optional<std::string>(locationText(u->location)) : std::nullopt,
                                   m_state.videoTitle, currentEventId());
    } else {
        error = std::get<NimbrelError>(any);
    }
    LOG_WARNING("content load error " + error.errorCode.value_or("") + ": " + error.summary());
    reportConvivaError(error);
    NimbrelEventInfo info;
    info.error = error;
    m_events->postEventQueued(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::Failure),
                              info);
}

void Nimbrel::reportConvivaError(const NimbrelError& error) {
    const Json settings = m_state.convivaConfigSettings.value_or(Json::object());
    if (easy::boolean(settings, "enableConviva", true, false))
        m_measurement->reportFatalError(error, settings);
}

void Nimbrel::setProgramMetadata(std::optional<NimbrelProgramMetaData> metadata) {
    if (metadata)
        m_state.videoTitle = metadata->title;
    m_state.programMetadata = std::move(metadata);
}

void Nimbrel::setUserEntitlmentData(std::optional<NimbrelUserEntitlement> entitlement) {
    m_state.userEntitlement = std::move(entitlement);
}

void Nimbrel::setUserGUID(std::optional<std::string> guid, std::optional<std::string> serviceZip,
                          NimbrelLocation location, std::optional<std::string> mvpd) {
    m_state.user =
        NimbrelAppUserInfo{std::move(guid), std::move(serviceZip), std::move(location), std::move(mvpd)};
}

void Nimbrel::setClosedCaptionDisplayEnabled(bool enabled) {
    m_state.closedCaptionDisplayEnabled = enabled;
    if (m_player)
        m_player->setClosedCaptionDisplayEnabled(enabled);
}

void Nimbrel::appForeground() {
    setClosedCaptionDisplayEnabled(m_state.playerCCTapped ? m_state.closedCaptionDisplayEnabled
                                                          : m_deviceCaptions);
}

void Nimbrel::assignContainerView(QQuickItem* view) {
    m_containerView = view;
    if (m_player)
        m_player->setPlayerView(view);
}

void Nimbrel::assignContainerViewController(QObject* presenter) {
    m_containerPresenter = presenter;
    m_auth->assignContainerViewController(presenter);
}

std::optional<std::string> Nimbrel::nielsonOptOutURL() {
    if (!m_state.nielsonOptOutURL)
        preparePlayerModule(std::nullopt);
    return m_state.nielsonOptOutURL;
}

void Nimbrel::setNielsonOptOutURL(const std::string& url) {
    if (m_player)
        m_player->setNielsenOptOutUrl(url);
    else
        preparePlayerModule(url);
}

std::optional<std::string> Nimbrel::currentEventId() const {
    return m_player ? m_player->currentEventId() : std::nullopt;
}

std::string Nimbrel::encodedTitle(const Json& title) {
    std::string text;
    if (title.is_string())
        text = title.get<std::string>();
    else if (title.is_number_integer())
        text = std::to_string(title.get<std::int64_t>());
    else if (title.is_number())
        text = title.dump();
    else
        return "No valid title found";
    static constexpr char hex[] = "0123456789ABCDEF";
    static const std::string reserved = "!*'();:@&=+$,/?%#[]\" ";
    std::string out;
    for (char ch : decodeEntities(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || reserved.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Nimbrel::ratingText(const std::string& rating) {
    if (rating.starts_with("TV") && rating.find('-') == std::string::npos)
        return "TV-" + rating.substr(2);
    return rating;
}

void Nimbrel::authenticationStatus(NimbrelAuthenticationCompletion completion) {
    m_auth->authenticationStatus(std::move(completion));
}
void Nimbrel::checkAuthentication(NimbrelAuthenticationCompletion completion) {
    m_auth->checkAuthentication(std::move(completion));
}
std::vector<NimbrelMVPD> Nimbrel::mvpds() const {
    return m_auth->mvpds();
}
void Nimbrel::setSelectedMVPD(std::optional<std::string> mvpdId, NimbrelLoginUrlCompletion completion) {
    m_auth->setSelectedMVPD(std::move(mvpdId), std::move(completion));
}
std::optional<std::string> Nimbrel::loginUrl() const {
    return m_auth->loginUrl();
}
void Nimbrel::completeAuthentication() {
    m_auth->completeAuthentication();
}
void Nimbrel::logout(NimbrelLogoutCompletion completion) {
    m_auth->logout(std::move(completion));
}
std::optional<NimbrelMVPD> Nimbrel::currentMVPD() const {
    return m_auth->currentMVPD();
}
void Nimbrel::validateAdobeMediaToken(const std::string& token, const std::string& resource,
                                      NimbrelTokenValidationCompletion completion) {
    m_auth->validateAdobeMediaToken(token, resource, std::move(completion));
}
void Nimbrel::checkEntitledStation(const std::string& channelId, NimbrelStationCompletion completion,
                                   NimbrelAuthenticationCompletion authCompletion) {
    m_stations->checkEntitledStation(channelId, std::move(completion), std::move(authCompletion));
}
void Nimbrel::checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion) {
    m_stations->checkHomeStation(channelId, std::move(completion));
}
void Nimbrel::checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion) {
    m_stations->checkEstimatedStation(channelId, std::move(completion));
}

} // namespace ostrel
