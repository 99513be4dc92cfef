/*
 * Connects one player module to the service's playback engine. A load picks the configuration,
 * builds the stream address, wires the engine's signals and then starts the engine; from there the
 * signals come back as posted events and measurement beacons. The current request, ids and title
 * are kept as shared state, so that beacons, error reports, token renewal and casting describe the
 * same load. Closing stops the engine, cuts the signals and clears the ids, after which most
 * queries about the stream answer with nothing.
 */
#include "nimbrel/playback/EnginePlayerModule.h"

#include "net/UrlEncoding.h"
#include "nimbrel/NimbrelChannelInfo.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/playback/PlaybackService.h"

#include "foundation/Log.h"
#include "platform/FreedMemory.h"

#include <nlohmann/json.hpp>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrlQuery>

namespace ostrel {

namespace {

std::optional<std::string> text(const Json& object, const char* key) {
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    // An empty string counts as absent, so a blank setting does not replace a usable value.
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The host is required, so a scheme alone does not pass, and neither does a plain asset id.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Asset and channel ids become one path segment each; anything else in them is refused.
bool isPlainId(const std::string& id) {
    // The length limit and the refusal of "." and ".." keep an id to one ordinary path segment;
    // ".." would climb out of its directory.
    if (id.empty() || id.size() > 80)
        return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return id != "." && id != "..";
}

} // namespace

EnginePlayerModule::EnginePlayerModule(PlaybackService& service, std::string moduleClass,
                                       std::string moduleName, Json moduleConfig)
    : m_service(service)
    , m_class(std::move(moduleClass))
    , m_name(std::move(moduleName))
    , m_config(std::move(moduleConfig)) {}

EnginePlayerModule::~EnginePlayerModule() {
    // The engine is the service's, so it is stopped only while this module still has a load open
    // in it; after stopAndClose it may already be playing for someone else.
    if (!m_closed && m_channelId)
        m_service.engine().stop();
    delete m_overlay.data();
}

std::string EnginePlayerModule::frameworkVersion() const {
    return "Ostrel Player 1.0 (" + m_class + ")";
}

void EnginePlayerModule::setPlayerView(QQuickItem* view) {
    // Nothing to do for the same view with its overlay in place, or for none twice. The same view
    // without an overlay goes on, which gives a failed creation another try.
    if (view == m_view && (m_overlay || !view))
        return;
    delete m_overlay.data();
    m_view = view;
    m_service.engine().setVideoItem(nullptr);
    if (!view)
        return;
    // The shared container is made in code: its scene's engine is that of the place it lies in.
    QQmlEngine* qml = nullptr;
    for (QQuickItem* item = view; item && !qml; item = item->parentItem())
        qml = qmlEngine(item);
    if (!qml) {
        LOG_WARNING("playback: the player view is not in a QML scene; playing without a picture");
        return;
    }
    // Creation is split in two so that the engine property is set before the scene's bindings and
    // completion handlers run; they would otherwise start without an engine.
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Ostrel/Playback/PlayerView.qml")));
    QObject* object = component.beginCreate(qml->rootContext());
    auto* overlay = qobject_cast<QQuickItem*>(object);
    if (!overlay) {
        LOG_WARNING("playback: " + component.errorString().toStdString());
        // The object may be null, or a valid object that is no visual item; deletion covers both.
        delete object;
        return;
    }
    component.setInitialProperties(overlay,
                                   {{QStringLiteral("engine"), QVariant::fromValue(&m_service.engine())}});
    // The parent item places the overlay in the scene, while the QObject parent set next decides
    // its lifetime.
    overlay->setParentItem(view);
    overlay->setParent(view); // goes with the container
    component.completeCreate();
    m_overlay = overlay;
    // The item is found by its objectName in the QML file, so the two must keep the same name. If
    // none is found, the engine is given no video item.
    m_service.engine().setVideoItem(overlay->findChild<QQuickItem*>(QStringLiteral("video")));
}

void EnginePlayerModule::prepareOnce(const Json& specificConfig, const std::optional<std::string>& command) {
    // The player keeps no state worth building ahead; what preparing yields is the opt-out address.
    if (!command)
        m_optOut = text(specificConfig, "nielsenOptOutURL");
}

// Below the base address, a live load of channel "news" gives /live/news/master.m3u8. Asset "ep12"
// gives /vod/ep12/master.m3u8 with a token and /clips/ep12/master.m3u8 without one. No address
// comes back when the base is missing or not a web address, or when an id is not plain.
std::optional<QUrl> EnginePlayerModule::streamUrl(const NimbrelLoadRequest& request,
                                                  const Json& specificConfig) {
    const QUrl direct = parseUrlOr(request.assetId);
    if (isWebAddress(direct))
        return direct; // an external on-demand address plays as it stands
    const auto base = text(specificConfig, "mediaBaseURL");
    // The channel id is checked for on-demand assets too, though only live paths contain it.
    if (!base || !isWebAddress(parseUrlOr(*base)) || !isPlainId(request.channelId))
        return std::nullopt;
    const bool live = request.assetId == kLiveAssetId;
    if (!live && !isPlainId(request.assetId))
        return std::nullopt;
    QString path = QString::fromStdString(*base);
    // The parts added below begin with a slash, so those at the end of the base are taken off to
    // avoid doubling.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const bool token = request.mediaToken && !request.mediaToken->empty();
    if (live)
        path += QStringLiteral("/live/") + QString::fromStdString(request.channelId);
    else
        path += (token ? QStringLiteral("/vod/") : QStringLiteral("/clips/")) +
                QString::fromStdString(request.assetId);
    QUrl url(path + QStringLiteral("/master.m3u8"));
    if (token) {
        QUrlQuery query;
        // Encoded beforehand because QUrlQuery takes delimiters as they stand: a token "a&b" has
        // to go in as "a%26b", or the rest would read as another query item.
        query.addQueryItem(QStringLiteral("token"), QString::fromUtf8(QUrl::toPercentEncoding(
                                                        QString::fromStdString(*request.mediaToken))));
        url.setQuery(query);
    }
    return url;
}

void EnginePlayerModule::load(const NimbrelLoadRequest& request) {
    m_request = request;
    m_closed = false;
    // A non-empty configuration in the request replaces the module's own as a whole; the two are
    // not merged.
    Json config = request.specificConfig.is_object() && !request.specificConfig.empty()
                      ? request.specificConfig
                      : m_config;
    // Either configuration may come wrapped in an outer object, in which case the inner one is
    // used from here on.
    if (config.is_object() && config.contains("specificConfig"))
        config = config["specificConfig"];
    // The ids are set before the engine is connected and loaded, because the signal handlers and
    // beacons read them.
    m_channelId = request.channelId;
    m_eventId = request.assetId;
    m_streamConfig = config;
    // Without this key the measurement service keeps the base address it had.
    if (auto base = text(config, "measurementBaseURL"))
        m_service.measurement().setBaseUrl(parseUrlOr(*base));
    // Connected before engine.load, so that signals sent during the load already find their
    // handlers.
    connectEngine();

    PlaybackEngine& engine = m_service.engine();
    engine.setCaptionsEnabled(request.closedCaptionDisplayEnabled);
    PlaybackRequest play;
    const auto url = streamUrl(request, config);
    // If no address could be built, the asset id itself is handed over as the address, so the
    // engine is still asked to load.
    play.url = url.value_or(parseUrlOr(request.assetId));
    play.live = request.assetId == kLiveAssetId;
    // A resume point has no meaning in a live stream, so it is dropped there.
    play.resumeFrom = play.live ? 0 : request.resumeFrom;
    play.resumeInStreamTime = request.resumeInStreamTime;
    play.autoPlay = request.autoPlay;
    play.muted = request.muted;
    if (!play.live)
        play.rating = QString::fromStdString(request.assetRating);
    else if (request.programMetadata && request.programMetadata->tvRating)
        play.rating = QString::fromStdString(*request.programMetadata->tvRating);
    // The side files lie next to the playlist, which is known only for addresses built here; an
    // external address gets neither. From /vod/ep12/master.m3u8 the file name and query are
    // removed, leaving /vod/ep12/ and so /vod/ep12/cues.json, without the token.
    if (url && !isWebAddress(parseUrlOr(request.assetId))) {
        const QString dir = url->adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery).toString();
        if (play.live)
            play.programmes = QUrl(dir + QStringLiteral("programmes.json"));
        else
            play.cueList = QUrl(dir + QStringLiteral("cues.json"));
    }
    if (!play.live)
        m_title = request.assetTitle;
    else if (m_title.empty() && request.programMetadata)
        m_title = request.programMetadata->title;
    // Sent before the engine starts, so that "load" precedes the beacons its signals cause.
    beacon("load", {{"live", play.live}});
    engine.load(play);
}

// The scope is the context object of each connection made below. Deleting the former one first
// keeps a second load from handling every signal twice.
void EnginePlayerModule::connectEngine() {
    for (QObject* old : m_connections.children())
        delete old;
    auto* scope = new QObject(&m_connections); // disconnecting is deleting the scope
    PlaybackEngine* e = &m_service.engine();
    connectPlayback(scope, e);
    connectAds(scope, e);
    connectStream(scope, e);
}

void EnginePlayerModule::connectPlayback(QObject* scope, PlaybackEngine* e) {
    // The connected handlers capture this helper by copy, since they outlive the call that creates
    // it.
    auto progress = [this](ZRPlaybackProgress p, std::optional<NimbrelEventInfo> info = std::nullopt) {
        post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(p), std::move(info));
    };
    QObject::connect(e, &PlaybackEngine::loaded, scope, [this] {
        post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::Ready));
        post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::PlayerReady));
    });
    // Every status is posted with its content position, but only pausing and playing send a
    // beacon. The number is posted unchanged, so the engine's status values have to match those
    // the listeners expect.
    QObject::connect(e, &PlaybackEngine::statusChanged, scope, [this, e](int status) {
        NimbrelEventInfo info;
        info.position = e->contentPosition();
        post(ZREventType::PlaybackStatus, static_cast<unsigned>(status), info);
        if (status == static_cast<int>(PlaybackEngine::Status::paused))
            beacon("pause");
        else if (status == static_cast<int>(PlaybackEngine::Status::playing))
            beacon("play", {{"position", e->contentPosition()}});
    });
    QObject::connect(e, &PlaybackEngine::started, scope, [progress, this] {
        progress(ZRPlaybackProgress::Started);
        beacon("start");
    });
    QObject::connect(e, &PlaybackEngine::buffering, scope,
                     [progress] { progress(ZRPlaybackProgress::Buffering); });
    QObject::connect(e, &PlaybackEngine::ended, scope, [progress, this] {
        progress(ZRPlaybackProgress::ReachedTheEnd);
        beacon("complete");
    });
    QObject::connect(e, &PlaybackEngine::programmeStarted, scope, [progress, this](const QString& id) {
        NimbrelEventInfo info;
        info.extra = {{"id", id.toStdString()}, {"currentChannelId", m_channelId.value_or("")}};
        progress(ZRPlaybackProgress::NewProgramStart, info);
        beacon("programme", {{"id", id.toStdString()}});
    });
}

// Posts the ad event and returns the same fields, so that a beacon can carry them without building
// them again.
Json EnginePlayerModule::postAdCue(ZRAdObserver kind, int breakIndex, int adIndex) {
    NimbrelEventInfo info;
    info.extra = adFields(breakIndex, adIndex);
    // Copied before the post below, which moves the event information away.
    Json fields = info.extra;
    post(ZREventType::AdObserver, static_cast<unsigned>(kind), std::move(info));
    return fields;
}

void EnginePlayerModule::connectAds(QObject* scope, PlaybackEngine* e) {
    QObject::connect(e, &PlaybackEngine::adPoints, scope, [this](const QVariantList& points) {
        NimbrelEventInfo info;
        std::vector<double> positions;
        for (const QVariant& p : points)
            positions.push_back(p.toDouble());
        info.adPositions = positions;
        post(ZREventType::AdObserver, static_cast<unsigned>(ZRAdObserver::AdPoints), std::move(info));
    });
    // An ad index of -1 asks for the fields of the break alone.
    QObject::connect(e, &PlaybackEngine::adBreakStarted, scope,
                     [this](int b) { postAdCue(ZRAdObserver::AdBreak, b, -1); });
    QObject::connect(e, &PlaybackEngine::adStarted, scope, [this](int b, int a) {
        beacon("adStart", postAdCue(ZRAdObserver::AdBreakInstance, b, a));
    });
    QObject::connect(e, &PlaybackEngine::adEnded, scope,
                     [this](int b, int a) { postAdCue(ZRAdObserver::AdBreakInstanceEnded, b, a); });
    QObject::connect(e, &PlaybackEngine::adBreakEnded, scope,
                     [this](int b) { postAdCue(ZRAdObserver::AdBreakEnded, b, -1); });
}

void EnginePlayerModule::connectStream(QObject* scope, PlaybackEngine* e) {
    QObject::connect(e, &PlaybackEngine::progress, scope, [this](double position, double duration) {
        NimbrelEventInfo info;
        info.position = position;
        info.extra = {{"duration", duration},
                      {"contentTime", m_service.engine().knowsContentTime()},
                      {"pictures", m_service.engine().framesShown() > 0}};
        post(ZREventType::StreamTimes, 0, info);
    });
    // With a renewal handler set, a new token is asked for, and renewMediaToken turns one into an
    // address for the engine. Without a handler the engine is told at once that there is no new
    // address.
    QObject::connect(e, &PlaybackEngine::liveStreamRefused, scope, [this, e] {
        if (m_renewal)
            m_renewal();
        else
            e->renewAddress(std::nullopt);
    });
    // The report gathers what is known of the load. Location and title are left out when empty,
    // rather than sent as blank text.
    QObject::connect(
        e, &PlaybackEngine::failed, scope, [this](PlaybackFailure failure, const QString& message) {
            const auto& user = m_request.user;
            const NimbrelError error = NimbrelError::playerFailure(
                playbackFailureCode(failure), message.toStdString(), user.mvpd, std::nullopt,
                hasLocation(user.location) ? std::optional<std::string>(locationText(user.location))
                                           : std::nullopt,
                m_title.empty() ? std::nullopt : std::optional<std::string>(m_title), m_eventId,
                m_request.isFree);
            NimbrelEventInfo info;
            info.error = error;
            post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::Failure), info);
            beacon("error", {{"code", playbackFailureCode(failure)}});
        });
}

// A break index outside the timeline gives an empty object, and an ad index outside the break
// gives the break's fields alone, so a late event cannot read past either list.
Json EnginePlayerModule::adFields(int breakIndex, int adIndex) const {
    const auto& breaks = m_service.engine().timeline().breaks();
    if (breakIndex < 0 || static_cast<size_t>(breakIndex) >= breaks.size())
        return Json::object();
    const AdBreakCue& b = breaks[static_cast<size_t>(breakIndex)];
    Json fields = {{"adBreakType", b.kindName()},
                   {"adBreakIndex", breakIndex},
                   {"adBreakDuration", static_cast<long long>(b.duration)},
                   {"numberOfAds", b.ads.size()}};
    if (adIndex >= 0 && static_cast<size_t>(adIndex) < b.ads.size()) {
        const AdCue& a = b.ads[static_cast<size_t>(adIndex)];
        const auto click = a.tracking.find("click");
        fields["adId"] = a.id;
        fields["adTitle"] = a.title;
        fields["adIndex"] = adIndex;
        fields["adDuration"] = static_cast<long long>(a.duration);
        fields["clickThroughURL"] = a.clickThrough;
        // Only the click address is passed on here, as an empty string when the ad has none; the
        // tracker sends the other addresses itself.
        fields["trackingURL"] = click != a.tracking.end() ? click->second : std::string();
    }
    return fields;
}

void EnginePlayerModule::post(ZREventType type, unsigned subtype, std::optional<NimbrelEventInfo> info) {
    m_service.events().postEvent(type, subtype, std::move(info));
}

void EnginePlayerModule::beacon(const std::string& event) {
    beacon(event, Json::object());
}

void EnginePlayerModule::beacon(const std::string& event, Json fields) {
    // The common fields are written last, so they replace any of the same name from the caller.
    // After closing, the channel and event ids go out as empty strings.
    fields["player"] = m_class;
    fields["channelId"] = m_channelId.value_or("");
    fields["eventId"] = m_eventId.value_or("");
    fields["title"] = m_title;
    fields["contentType"] = m_research.contentType;
    fields["appSessionId"] = m_research.appSessionId;
    m_service.measurement().send("heartbeat", event, std::move(fields));
}

void EnginePlayerModule::renewMediaToken(const std::optional<std::string>& token) {
    // On-demand loads and closed players ignore a renewal.
    if (m_closed || m_eventId != kLiveAssetId)
        return;
    std::optional<QUrl> url;
    if (token && !token->empty()) {
        // Stored in the request first, since streamUrl takes the token from there; casting and
        // later error reports then use the renewed state as well.
        m_request.mediaToken = token;
        m_request.isFree = false;
        url = streamUrl(m_request, m_streamConfig);
    }
    // A missing or empty token still reaches the engine, as no address, so its request for a
    // renewal gets an answer.
    m_service.engine().renewAddress(url);
}

void EnginePlayerModule::stopAndClose() {
    if (m_closed)
        return;
    // Set before anything else, so that a second call, or one made from a handler during the stop,
    // does nothing.
    m_closed = true;
    m_service.engine().stop();
    post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::PlayerClosed));
    // The handlers go only after the engine has stopped, so signals sent while stopping can still
    // reach them, with the ids in place.
    for (QObject* old : m_connections.children())
        delete old;
    // The engine lets go of the video item before the overlay containing it is deleted.
    m_service.engine().setVideoItem(nullptr);
    delete m_overlay.data();
    m_channelId.reset();
    m_eventId.reset();
    // The scene graph keeps a pipeline state for all it has drawn until asked to let them go, and
    // each player left some 60 KB more of them. With the picture gone the window drops them; what
    // shows next makes its own again, from the shader cache on disk.
    if (QQuickWindow* window = m_view ? m_view->window() : nullptr)
        QTimer::singleShot(0, window, &QQuickWindow::releaseResources);
    // The closed stream's threads leave their freed buffers resident in their allocator arenas.
    returnFreedMemorySoon();
}

void EnginePlayerModule::play() {
    m_service.engine().play();
}
void EnginePlayerModule::pause() {
    m_service.engine().pause();
}
void EnginePlayerModule::seek(double seconds) {
    m_service.engine().seek(seconds);
}
void EnginePlayerModule::setMuted(bool muted) {
    m_service.engine().setMuted(muted);
}
void EnginePlayerModule::setVolume(double volume) {
    m_service.engine().setVolume(volume);
}
void EnginePlayerModule::setRatingShown(bool shown) {
    m_service.engine().setRatingShown(shown);
}
void EnginePlayerModule::setClosedCaptionDisplayEnabled(bool enabled) {
    m_service.engine().setCaptionsEnabled(enabled);
}

double EnginePlayerModule::position() const {
    return m_service.engine().contentPosition();
}

// Describes the open load for another device. The address is built anew from the stored request,
// so a renewed live token is included; nothing is returned when closed, before a load, or when no
// address can be built.
std::optional<NimbrelCastMedia> EnginePlayerModule::castMedia() const {
    if (m_closed || !m_channelId || !m_eventId)
        return std::nullopt;
    const auto url = streamUrl(m_request, m_streamConfig);
    if (!url)
        return std::nullopt;
    NimbrelCastMedia media;
    media.channelId = *m_channelId;
    media.eventId = *m_eventId;
    // The token travels apart from the address, which may be shown.
    media.address = url->adjusted(QUrl::RemoveQuery).toString().toStdString();
    if (m_request.mediaToken && !m_request.mediaToken->empty())
        media.authorization = m_request.mediaToken;
    media.live = *m_eventId == kLiveAssetId;
    // This is stream time, ads included, unlike position(), which gives content time. With a 30 s
    // pre-roll, content 70 is passed on as 100.
    media.position = media.live ? 0 : m_service.engine().streamPosition();
    media.title = m_title;
    media.captions = m_service.engine().captionsEnabled();
    return media;
}

double EnginePlayerModule::contentTimeOf(double streamSeconds) const {
    return m_service.engine().timeline().toContent(streamSeconds);
}

bool EnginePlayerModule::knowsContentTime() const {
    // The engine may be serving another load after this module has closed, so its answer counts
    // only while open.
    return !m_closed && m_service.engine().knowsContentTime();
}

// Not an exact inverse of contentTimeOf: inside a 30 s pre-roll, stream 15 maps to content 0,
// which maps back to stream 0, the start of the break.
double EnginePlayerModule::streamTimeOf(double contentSeconds) const {
    return m_service.engine().timeline().toStream(contentSeconds);
}

ZRPlaybackStatus EnginePlayerModule::status() const {
    // Converted by number, so the two enumerations must keep the same values in step.
    return static_cast<ZRPlaybackStatus>(static_cast<unsigned>(m_service.engine().status()));
}

} // namespace ostrel
