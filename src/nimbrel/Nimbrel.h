#pragma once

#include "nimbrel/NimbrelCastState.h"
#include "nimbrel/NimbrelChannelInfo.h"
#include "nimbrel/NimbrelCompletions.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/NimbrelFacadeState.h"
#include "nimbrel/PlayerModule.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QQuickItem;

namespace ostrel {

class Clock;
class NimbrelHttp;
class LocationSource;
class GeolocationManager;
class NimbrelConfiguration;
class NimbrelConfigurationLoader;
class NimbrelAuth;
class EntitlementService;
class AuthorizationChain;
class StationChecks;
class LiveReauthorisation;
class ProviderClient;
class NimbrelFileCache;

/// ZREnvironment: 0 not given (production), 1 development, 2 stage, 3 production; others production.
using NimbrelEnvironment = std::int64_t;

/// How the library reaches its services and the device. The app fills it once; tests fill their own.
struct NimbrelEnvironmentSettings {
    /// Web-services base per environment ("https://<host>:443/zrk/ws/services"). When only production
    /// is given, stage and development add "-stage" and "-tempdev" to the first host label.
    std::string productionServicesBase;
    std::string stageServicesBase;
    std::string developmentServicesBase;
    /// The TV-provider service: production and staging endpoints ("host/adobe-services" form allowed,
    /// "http://" or "https://" prefixed), and the token validation endpoint's origin.
    std::string providerProductionEndpoint;
    std::string providerStagingEndpoint;
    /// Where the configuration cache lives (the user's Caches directory).
    std::string cacheDirectory;
    /// Text appended to a cached document's tag to form its scrambling key.
    std::string cacheScramblingConstant = "Nimbrel-3.3.17.4-ZRK";
    /// Host app name and build for the client header; "iphone" or "ipad" for the entitlement body.
    std::string appDisplayName = "Ostrel";
    std::string appBuildVersion = "1";
    std::string deviceModel = "iphone";
    /// Where the single-sign-on account of the (simulated) device is kept, or empty for none.
    std::string deviceAccountFile;
    /// Where cast discovery finds the receivers on the network (a directory of them), or empty
    /// for none.
    std::string castDirectory;

    /// The settings for services that all live under one origin (the sandbox, or `--services`):
    /// the platform at "<origin>/platform/zrk/ws/services", providers at "<origin>/providers", and
    /// the cache and device account in `dataFolder`.
    static NimbrelEnvironmentSettings forServicesOrigin(const std::string& origin,
                                                        const std::string& dataFolder);
};

/// The pieces the library is built on. The app passes real ones; tests pass fakes.
struct NimbrelDependencies {
    NimbrelHttp* http = nullptr;
    LocationSource* location = nullptr;
    Clock* clock = nullptr;
    NimbrelEnvironmentSettings settings;
};

/// The play flows of the playback side: they choose a channel's path by its content-security level
/// and end in `loadEvent`. Installed with `setPlayFlow`.
class NimbrelPlayFlow {
public:
    virtual ~NimbrelPlayFlow() = default;
    virtual void playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                           NimbrelAuthenticationCompletion completion) = 0;
    /// Plays an on-demand asset under the e-mail preview pass.
    virtual void playTrialVideo(const std::string& assetId, const std::string& channelId,
                                const std::string& email, const Json& options,
                                NimbrelTrialCompletion completion) = 0;
};

/// The measurement clients the library drives (quality, audience, census). All optional: the default
/// sends nothing.
class NimbrelMeasurement {
public:
    virtual ~NimbrelMeasurement() = default;
    virtual void reportFatalError(const NimbrelError& error, const Json& qualitySettings) {
        (void)error;
        (void)qualitySettings;
    }
    virtual void configureAudienceManager(const Json& settings, bool enabled) {
        (void)settings;
        (void)enabled;
    }
    virtual void sendAudienceSignal(const NimbrelResearchMetadata& metadata, const std::string& kind) {
        (void)metadata;
        (void)kind;
    }
    virtual void configureCensus(const Json& settings) { (void)settings; }
};

/// The cast manager seam: discovery, sessions, receiver settings and the media played there.
/// Without receivers it finds nothing and connects to nothing; its events reach the facade as
/// Chromecast events, posted after the call that caused them has returned.
class NimbrelCastManager {
public:
    virtual ~NimbrelCastManager() = default;
    virtual void configure(const std::string& appId, const std::string& livePosterUrl,
                           const std::string& liveThumbnailUrl, const std::string& captionLanguage) {
        (void)appId;
        (void)livePosterUrl;
        (void)liveThumbnailUrl;
        (void)captionLanguage;
    }
    virtual void startScanning() {}
    virtual void stopScanning() {}
    /// 3 casting, 2 connected, 1 a device selected, 0 otherwise.
    virtual unsigned status() const { return 0; }
    /// The receiver's device volume, 0 to 1, while a session is open (status 2 or 3).
    virtual double receiverVolume() const { return 0; }
    virtual void setReceiverVolume(double volume) { (void)volume; }
    /// The receivers known to discovery, in the order found.
    virtual std::vector<NimbrelChromecastDevice> availableDevices() const { return {}; }
    /// Asks for a session with the named receiver; with `media` it starts playing there.
    virtual void connect(const std::string& friendlyName, std::optional<NimbrelCastMedia> media) {
        (void)friendlyName;
        (void)media;
    }
    /// Ends the session from this side: the receiver stops and the media comes back here.
    virtual void disconnect() {}
    virtual bool isConnected() const { return status() >= 2; }
    virtual std::optional<std::string> selectedDeviceName() const { return std::nullopt; }
    /// The channel and event the receiver plays, while casting.
    virtual std::optional<std::pair<std::string, std::string>> castMedia() const { return std::nullopt; }
    /// Plays the media on the receiver of the open session.
    virtual void cast(const NimbrelCastMedia& media) { (void)media; }
    /// The receiver's media controls, while casting.
    virtual void play() {}
    virtual void pause() {}
    virtual void seek(double seconds) { (void)seconds; }
    virtual void setCaptions(bool shown) { (void)shown; }
    virtual std::optional<NimbrelCastPlayback> playback() const { return std::nullopt; }
    /// How a position in the cast stream's own time reads in the content's (the ads left out);
    /// the facade sets it from the local player that holds the media, so that the receiver's
    /// progress can be reported as the local player's is. It gives nothing when no player here
    /// knows where the cast stream's ads lie.
    virtual void setContentTime(std::function<std::optional<double>(double)> toContent) { (void)toContent; }
};

/// A failure the library reports as a content-load error: its own error object or a domain error.
using NimbrelAnyError = std::variant<NimbrelError, PlatformError>;

/// The video-platform library's facade. One instance, made by the app and handed to what uses it,
/// holds all playback and entitlement state; a test makes its own. Everything runs on the GUI thread.
class Nimbrel : public QObject {
public:
    explicit Nimbrel(NimbrelDependencies deps, QObject* parent = nullptr);
    ~Nimbrel() override;

    NimbrelEventBus& events() { return *m_events; }
    NimbrelFacadeState& state() { return m_state; }
    const NimbrelFacadeState& state() const { return m_state; }
    GeolocationManager& geolocation() { return *m_geolocation; }
    NimbrelAuth& auth() { return *m_auth; }
    EntitlementService& entitlements() { return *m_entitlements; }
    AuthorizationChain& authorization() { return *m_authorization; }
    StationChecks& stations() { return *m_stations; }
    LiveReauthorisation& reauthorisation() { return *m_reauth; }
    NimbrelHttp& http() { return *m_deps.http; }
    Clock& clock() { return *m_deps.clock; }
    const NimbrelEnvironmentSettings& environmentSettings() const { return m_deps.settings; }

    void setPlayerFactory(NimbrelPlayerFactory factory) { m_playerFactory = std::move(factory); }
    void setPlayFlow(std::unique_ptr<NimbrelPlayFlow> flow);
    void setMeasurement(std::unique_ptr<NimbrelMeasurement> measurement);
    void setCastManager(std::unique_ptr<NimbrelCastManager> cast);
    NimbrelMeasurement& measurement() { return *m_measurement; }
    NimbrelCastManager& castManager() { return *m_cast; }

    // Configuration lifecycle.
    using LoadCompletion = std::function<void(std::optional<NimbrelAnyError>)>;
    void loadConfiguration(const std::string& appKey, const std::string& secret,
                           NimbrelEnvironment environment = 0,
                           std::optional<std::string> appSessionId = std::nullopt, unsigned logLevel = 5,
                           LoadCompletion completion = {});
    void unloadConfiguration();
    bool isConfigurationLoaded() const { return m_configuration != nullptr; }
    bool isLoading() const { return m_loader != nullptr; }
    const NimbrelConfiguration* configuration() const { return m_configuration.get(); }
    /// Web-services base of an environment.
    std::string webServicesBaseURL(NimbrelEnvironment environment) const;

    // Configuration accessors.
    std::optional<std::string> environment() const;
    std::vector<NimbrelChannelInfo> availableChannels() const;
    std::optional<NimbrelChannelInfo> currentChannel() const;
    std::optional<std::string> currentChannelId() const;
    /// 0 none, 1 "mediaToken", 2 "full"; unknown channels 0.
    int contentSecurityLevelByChannelId(const std::string& channelId) const;
    std::optional<std::string> contentDistribution() const;
    std::optional<std::string> contentDistributionPartner() const;
    std::optional<Json> controlSettings() const { return m_state.controlSettings; }
    std::optional<std::string> entitledStationId() const { return m_state.entitledStation; }
    std::optional<std::string> estimatedStationId() const { return m_state.estimatedStation; }
    bool exposeMetadataValue() const { return m_state.exposeMetadata; }
    /// The player module's version text, fetched once; empty until a player module exists.
    std::string playerModuleVersion();
    /// The library's own version, as its requests carry it.
    static std::string frameworkVersion();
    bool requiresAuthorizationForEvent(const std::string& eventId, const std::string& channelId);
    bool isSameTypeOfCurrentEventAsEvent(const std::string& eventId) const;
    std::optional<std::string> defaultChannelID() const;
    /// Prepares the default channel's VOD player module once without playing.
    void preparePlayerModule(const std::optional<std::string>& command);
    /// The player module for a module name, or none (playerWithModule).
    std::unique_ptr<NimbrelVideoPlayer> playerWithModule(const std::string& moduleName) const;
    /// The configured player module of a channel for an event, honouring `allowUnlistedChannels`.
    std::optional<std::string> playerModuleFor(const std::string& channelId, const std::string& eventId,
                                               bool fallbackDefault) const;
    /// "specificConfig" of that module, or an empty object.
    Json specificConfigFor(const std::string& channelId, const std::string& eventId,
                           bool fallbackDefault) const;
    std::optional<std::string> channelTypeById(const std::string& channelId) const;
    bool isCableChannel(const std::string& channelId) const;

    // Playback operations used by the entitlement flows.
    void playVideo(const std::string& assetId, const std::string& channelId,
                   const Json& options = Json::object(), NimbrelAuthenticationCompletion completion = {});
    void playTrialVideo(const std::string& assetId, const std::string& channelId, const std::string& email,
                        const Json& options, NimbrelTrialCompletion completion);
    void loadEvent(const std::string& assetId, const std::string& channelId, bool isFree);
    /// Whether a play request is still the one asked for last. Its checks answer later; by then the
    /// viewer may have closed its player and asked for another video.
    bool isCurrentPlayRequest(const std::string& assetId, const std::string& channelId) const;
    void stop();
    void play();
    void pause();
    void seek(double seconds);
    void setMuted(bool muted);
    /// The volume, 0 to 1: the current player's, kept for the next one; during a cast session the
    /// receiver's device volume.
    void setVolume(double volume);
    double volume() const;
    void fireContentLoadError(const NimbrelAnyError& error);
    void reportConvivaError(const NimbrelError& error);
    unsigned chromecastStatus() const { return m_cast->status(); }
    bool chromecastEnabled() const { return m_state.settings.chromecastEnabled; }
    std::vector<NimbrelChromecastDevice> chromecastAvailableDevices() const {
        return m_cast->availableDevices();
    }
    /// The friendly names of the receivers found so far; none before discovery found any.
    std::optional<std::vector<std::string>> chromecastDeviceNames() const;
    /// Keeps the local position as the resume point when playing, then asks for a session; what
    /// comes of it arrives as Chromecast events.
    void chromecastConnect(const std::string& friendlyName);
    void chromecastDisconnect() { m_cast->disconnect(); }
    /// What the receiver plays: 0 on demand, 1 live, 2 anything else (nothing).
    unsigned chromecastPlayerType() const;
    /// The receiver's playback while casting, or none.
    std::optional<NimbrelCastPlayback> chromecastPlayback() const { return m_cast->playback(); }
    bool chromecastIsConnected() const { return m_cast->isConnected(); }
    std::optional<std::string> chromecastSelectedDeviceName() const { return m_cast->selectedDeviceName(); }
    /// A Chromecast event: a session left from this device hands the media back to the local
    /// player, from where the receiver was (live from the live edge).
    void chromecastEventDidOccur(const NimbrelEvent& event);
    void setProgramMetadata(std::optional<NimbrelProgramMetaData> metadata);
    void setUserEntitlmentData(std::optional<NimbrelUserEntitlement> entitlement);
    void setUserGUID(std::optional<std::string> guid, std::optional<std::string> serviceZip,
                     NimbrelLocation location, std::optional<std::string> mvpd);
    void setGeoZip(std::optional<std::string> zip) { m_state.geoZip = std::move(zip); }
    void setServiceZip(std::optional<std::string> zip) { m_state.serviceZip = std::move(zip); }
    void setClosedCaptionDisplayEnabled(bool enabled);
    bool isClosedCaptionDisplayEnabled() const { return m_state.closedCaptionDisplayEnabled; }
    void setPlayerClosedCaptionButtonTapped(bool tapped) { m_state.playerCCTapped = tapped; }
    /// The device's accessibility caption switch (replaceable).
    bool isDeviceClosedCaptionDisplayEnabled() const { return m_deviceCaptions; }
    void setDeviceClosedCaptionDisplayEnabled(bool on) { m_deviceCaptions = on; }
    /// Back in front: captions follow the viewer's own choice once the player's caption button was
    /// used, else the device's setting.
    void appForeground();
    void assignContainerView(QQuickItem* view);
    void assignContainerViewController(QObject* presenter);
    std::optional<std::string> nielsonOptOutURL();
    void setNielsonOptOutURL(const std::string& url);
    /// The fixed address that the measurement opt-out page loads when it wants to be closed.
    static std::string nielsonWebCloseURL() { return "https://optout-close.invalid/"; }
    std::optional<std::string> currentEventId() const;
    NimbrelVideoPlayer* videoPlayer() const { return m_player.get(); }
    /// Installs a freshly made player module as the current one.
    void setVideoPlayer(std::unique_ptr<NimbrelVideoPlayer> player);
    /// The title, HTML entities decoded, percent-escaped for a resource document; from a text or number.
    static std::string encodedTitle(const Json& title);
    /// TV rating as the provider resource wants it: "TVPG" becomes "TV-PG".
    static std::string ratingText(const std::string& rating);

    // TV-provider operations (forward to NimbrelAuth).
    void authenticationStatus(NimbrelAuthenticationCompletion completion);
    void checkAuthentication(NimbrelAuthenticationCompletion completion);
    std::vector<NimbrelMVPD> mvpds() const;
    void setSelectedMVPD(std::optional<std::string> mvpdId, NimbrelLoginUrlCompletion completion);
    std::optional<std::string> loginUrl() const;
    void completeAuthentication();
    void logout(NimbrelLogoutCompletion completion);
    std::optional<NimbrelMVPD> currentMVPD() const;
    void validateAdobeMediaToken(const std::string& token, const std::string& resource,
                                 NimbrelTokenValidationCompletion completion);

    // Station checks (forward to StationChecks).
    void checkEntitledStation(const std::string& channelId, NimbrelStationCompletion completion,
                              NimbrelAuthenticationCompletion authCompletion = {});
    void checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion);
    void checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion);

    /// Runs `fn` on the GUI thread after the current work (the library's "main queue" hop).
    void onMain(std::function<void()> fn);

private:
    void configurationDidLoad();
    bool isCasting() const { return m_cast->status() == 3; }
    /// Hands the current player's media to the receiver of the open session, from `position`.
    void castCurrentMedia(double position);
    /// Hands a load to the receiver of the open session, at the load's place in the stream.
    void castLoad(const NimbrelLoadRequest& request);
    /// Casts a load waiting for its place in the stream, once the player here can tell it.
    void castWhenTimed(const NimbrelEvent& event);
    void observePlaybackEvents();
    void configureMeasurement(const Json& settings);

    NimbrelDependencies m_deps;
    std::unique_ptr<NimbrelEventBus> m_events;
    NimbrelFacadeState m_state;
    std::unique_ptr<GeolocationManager> m_geolocation;
    std::unique_ptr<ProviderClient> m_providerClient;
    std::unique_ptr<NimbrelAuth> m_auth;
    std::unique_ptr<EntitlementService> m_entitlements;
    std::unique_ptr<AuthorizationChain> m_authorization;
    std::unique_ptr<StationChecks> m_stations;
    std::unique_ptr<LiveReauthorisation> m_reauth;
    std::unique_ptr<NimbrelFileCache> m_cache;
    std::unique_ptr<NimbrelConfiguration> m_configuration;
    std::shared_ptr<NimbrelConfigurationLoader> m_loader;
    std::unique_ptr<NimbrelVideoPlayer> m_player;
    std::unique_ptr<NimbrelPlayFlow> m_playFlow;
    std::unique_ptr<NimbrelMeasurement> m_measurement;
    std::unique_ptr<NimbrelCastManager> m_cast;
    NimbrelPlayerFactory m_playerFactory;
    QPointer<QQuickItem> m_containerView;
    QPointer<QObject> m_containerPresenter;
    QObject m_observer; // receiver of the facade's own notification handlers
    bool m_deviceCaptions = false;
    double m_volume = 1.0;
};

} // namespace ostrel
