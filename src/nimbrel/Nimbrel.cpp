#include "nimbrel/Nimbrel.h"

#include "nimbrel/AuthorizationChain.h"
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
#include <QMetaObject>
#include <QQuickItem>
#include <QUuid>

namespace ostrel {

namespace {

/// A device without location services.
class NoLocationSource final : public LocationSource {
public:
    bool servicesEnabled() const override { return false; }
    LocationAuthorization authorization() const override { return LocationAuthorization::denied; }
    void requestWhenInUseAuthorization() override {}
    void setListener(Listener*) override {}
    void startUpdates() override {}
    void stopUpdates() override {}
    // Answers before returning, so a caller must be ready for its callback to run inside this
    // call; the position and context object are ignored.
    void reverseGeocode(GeoPosition, QObject*, std::function<void(std::optional<Placemark>)> done) override {
        done(std::nullopt);
    }
};

/// This installation's id at the provider service, kept beside the configuration cache.
std::string deviceIdIn(const std::string& directory) {
    // With nowhere to store it, the id is new on each call and lasts only as long as its user
    // keeps it.
    if (directory.empty())
        return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    QDir().mkpath(QString::fromStdString(directory));
    QFile file(QDir(QString::fromStdString(directory)).filePath("provider-device-id"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray id = file.readAll().trimmed();
        // An empty or whitespace-only file counts as having no id and is overwritten below.
        if (!id.isEmpty())
            return id.toStdString();
        // QFile refuses to open a file that is already open, so without this the write below would
        // fail.
        file.close();
    }
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    if (file.open(QIODevice::WriteOnly)) {
        // Access is narrowed to the owner before the id is written, so the content is not exposed
        // in between.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(id);
    }
    // The id is returned even when it could not be saved; the next start then makes a different
    // one.
    return id.toStdString();
}

} // namespace

NimbrelEnvironmentSettings NimbrelEnvironmentSettings::forServicesOrigin(const std::string& origin,
                                                                         const std::string& dataFolder) {
    NimbrelEnvironmentSettings s;
    s.productionServicesBase = origin + "/platform/zrk/ws/services";
    // All three environments share one base, so the choice of environment does not change the
    // server. An origin O gives O/platform/zrk/ws/services for each.
    s.stageServicesBase = s.productionServicesBase;
    s.developmentServicesBase = s.productionServicesBase;
    s.providerProductionEndpoint = origin + "/providers";
    s.providerStagingEndpoint = s.providerProductionEndpoint;
    const QDir folder(QString::fromStdString(dataFolder));
    s.cacheDirectory = folder.filePath("caches/nimbrel").toStdString();
    s.deviceAccountFile = folder.filePath("device/provider-account.json").toStdString();
    s.castDirectory = origin + "/cast/receivers";
    return s;
}

Nimbrel::Nimbrel(NimbrelDependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_events(std::make_unique<NimbrelEventBus>(this))
    , m_measurement(std::make_unique<NimbrelMeasurement>())
    , m_cast(std::make_unique<NimbrelCastManager>()) {
    // The dependencies are raw pointers that the facade does not own, so supplied objects must
    // outlive it. The fallbacks are function statics, shared by all facades built without their
    // own.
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
    // Made before NimbrelAuth, which keeps to this client by reference. An empty staging endpoint
    // falls back to the production one.
    m_providerClient = std::make_unique<ProviderClient>(
        *m_deps.http,
        ProviderClient::Endpoints{set.providerProductionEndpoint, set.providerStagingEndpoint.empty()
                                                                      ? set.providerProductionEndpoint
                                                                      : set.providerStagingEndpoint},
        deviceIdIn(set.cacheDirectory), set.deviceAccountFile, this);
    // The helpers get a facade that is still being built: while NimbrelAuth is constructed,
    // entitlements() and the later accessors would dereference null. Their constructors must
    // therefore not call each other through the facade.
    m_auth = std::make_unique<NimbrelAuth>(*this, *m_providerClient, this);
    m_entitlements = std::make_unique<EntitlementService>(*this, this);
    m_authorization = std::make_unique<AuthorizationChain>(*this, this);
    m_stations = std::make_unique<StationChecks>(*this, this);
    m_reauth = std::make_unique<LiveReauthorisation>(*this, this);
}

// Defaulted here because the header only forward-declares most helper types, and unique_ptr needs
// the complete type to delete them.
Nimbrel::~Nimbrel() = default;

void Nimbrel::setPlayFlow(std::unique_ptr<NimbrelPlayFlow> flow) {
    m_playFlow = std::move(flow);
}

void Nimbrel::setMeasurement(std::unique_ptr<NimbrelMeasurement> measurement) {
    // Null restores the default client that sends nothing, so measurement() can always dereference
    // its pointer.
    m_measurement = measurement ? std::move(measurement) : std::make_unique<NimbrelMeasurement>();
}

void Nimbrel::setCastManager(std::unique_ptr<NimbrelCastManager> cast) {
    // The new manager is in place before it gets the callback, which looks up m_cast anew at each
    // call. Capturing this is sound because the facade owns the manager, and m_cast, declared
    // after m_player, is destroyed before it.
    m_cast = cast ? std::move(cast) : std::make_unique<NimbrelCastManager>();
    // Only the local player that holds the cast media, once it knows its ads, can tell the
    // receiver's times in the content's; a session taken up at start has no such player.
    m_cast->setContentTime([this](double streamSeconds) -> std::optional<double> {
        const auto media = m_cast->castMedia();
        // Both channel and event must match: a player showing another event of the same channel
        // has different ads, so its conversion would give a wrong time.
        if (!m_player || !media || !m_player->knowsContentTime() ||
            m_player->currentChannelId() != media->first || m_player->currentEventId() != media->second)
            return std::nullopt;
        return m_player->contentTimeOf(streamSeconds);
    });
}

void Nimbrel::onMain(std::function<void()> fn) {
    // Queued even when called on the facade's own thread, so fn runs only after control returns to
    // the event loop. Work still pending when the facade is destroyed is dropped.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void Nimbrel::fireContentLoadError(const NimbrelAnyError& any) {
    NimbrelError error;
    // A platform error is rebuilt as a library error with the viewer's and video's context; code
    // 404 becomes the text "404". Without user data, provider and location stay unset.
    if (const auto* domain = std::get_if<PlatformError>(&any)) {
        const auto& u = m_state.user;
        error = NimbrelError::make(nimbrel_error_type::kGenericAuthentication, std::to_string(domain->code),
                                   domain->localizedDescription, u ? u->mvpd : std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, std::nullopt,
                                   u ? std::optional<std::string>(locationText(u->location)) : std::nullopt,
                                   m_state.videoTitle, currentEventId());
    } else {
        // The variant has just two alternatives, so this one must hold the library's own error,
        // which passes unchanged.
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
    // Before any settings are loaded an empty object stands in, so the lookup and the client both
    // get an object.
    const Json settings = m_state.convivaConfigSettings.value_or(Json::object());
    if (easy::boolean(settings, "enableConviva", true, false))
        m_measurement->reportFatalError(error, settings);
}

void Nimbrel::setProgramMetadata(std::optional<NimbrelProgramMetaData> metadata) {
    // The title is copied before the metadata is moved away. Clearing the metadata keeps the last
    // title, which later error reports still use.
    if (metadata)
        m_state.videoTitle = metadata->title;
    m_state.programMetadata = std::move(metadata);
}

void Nimbrel::setUserEntitlmentData(std::optional<NimbrelUserEntitlement> entitlement) {
    m_state.userEntitlement = std::move(entitlement);
}

void Nimbrel::setUserGUID(std::optional<std::string> guid, std::optional<std::string> serviceZip,
                          NimbrelLocation location, std::optional<std::string> mvpd) {
    // Replaces the whole record: a value passed as none is cleared, not kept from before. The
    // state's separate serviceZip is untouched.
    m_state.user =
        NimbrelAppUserInfo{std::move(guid), std::move(serviceZip), std::move(location), std::move(mvpd)};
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
    // The header lets callers omit authCompletion, in which case an empty function is passed on
    // here.
    m_stations->checkEntitledStation(channelId, std::move(completion), std::move(authCompletion));
}
void Nimbrel::checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion) {
    m_stations->checkHomeStation(channelId, std::move(completion));
}
void Nimbrel::checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion) {
    m_stations->checkEstimatedStation(channelId, std::move(completion));
}

} // namespace ostrel
