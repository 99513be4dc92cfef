/*
 * Turns what happens in the player into analytics events, for on-demand videos and live streams.
 * videoStarted picks the mode, and later calls branch on it: an on-demand video is tracked in
 * m_playing until its end is reported, a live stream in m_programme until its programme ends.
 * Records are built from the followed player where it has the video loaded, and from guid and
 * title otherwise. Living reporters are also kept in one shared list, through which the move to
 * the background ends on-demand videos.
 */
#include "app/PlaybackAnalytics.h"

#include "analytics/AnalyticsTracker.h"
#include "analytics/VideoErrorReporter.h"
#include "context/AppContext.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/ErrorReporter.h"
#include "platform/Platform.h"
#include "screens/player/PlayerController.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliate.h"
#include "ui/tiles/ContentItems.h"
#include "ui/tiles/VideoItemAnalytics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrel {

namespace {

using analytics::PlayerViewProperty;

QString key(PlayerViewProperty property) {
    return analytics::wire(rawValue(property));
}

// Maps a JSON value to the matching Qt type, arrays element by element. An object or null gives an
// invalid QVariant.
QVariant variant(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>();
    // Tested before is_number, which is true for integers as well: 7 goes out as a qint64, 7.5 as
    // a double.
    if (value.is_number_integer())
        return QVariant::fromValue(value.get<qint64>());
    if (value.is_number())
        return value.get<double>();
    if (value.is_array()) {
        QVariantList list;
        for (const Json& element : value)
            list.push_back(variant(element));
        return list;
    }
    return {};
}

// Programme title and ad id are filled only while the station has a current event; the station's
// other properties are carried over under their own names.
analytics::AnalyticsStation analyticsStation(const LocalAffiliateDTO& station) {
    analytics::AnalyticsStation record;
    record.callSign = station.callsign;
    if (station.currentEvent) {
        record.currentProgramTitle = station.currentEvent->title;
        record.currentExternalAdId = station.currentEvent->externalAdId;
    }
    // Kept in a named variable because items() refers to the object it is called on; iterating
    // over a temporary would leave the loop with a dangling reference.
    const Json attributes = station.mixpanelProperties();
    for (const auto& [name, value] : attributes.items())
        record.attributes.insert(QString::fromStdString(name), variant(value));
    return record;
}

/// Every reporter alive, for the app's move to the background.
std::vector<PlaybackAnalytics*>& reporters() {
    // Built on first use and shared by the whole process. It has no lock, so reporters must be
    // created, destroyed and sent to the background on one thread.
    static std::vector<PlaybackAnalytics*> all;
    return all;
}

} // namespace

// An origin text that matches no known play mode becomes Unknown, so reports carry an origin in
// either case.
PlaybackAnalytics::PlaybackAnalytics(AppContext& context, analytics::AnalyticsTracker& tracker,
                                     const QString& origin, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_tracker(tracker)
    , m_origin(analytics::fromRaw<analytics::PlayModeOrigin>(origin.toStdString())
                   .value_or(analytics::PlayModeOrigin::Unknown)) {
    reporters().push_back(this);
}

// Leaves the shared list, which holds plain pointers; otherwise the next move to the background
// would call a destroyed reporter.
PlaybackAnalytics::~PlaybackAnalytics() {
    auto& all = reporters();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Ends each on-demand video still playing with the Background type. Live streams are passed over
// and keep their programme open.
void PlaybackAnalytics::appEnteredBackground() {
    // Runs over a copy, so a change to the shared list while events are sent cannot invalidate the
    // loop's iterators.
    for (PlaybackAnalytics* reporter : std::vector<PlaybackAnalytics*>(reporters())) {
        if (!reporter->m_playing || reporter->m_live)
            continue;
        // The player's latest position, where it still has one.
        Playing playing = *reporter->m_playing;
        // Without a known duration the values from the start remain: a video resumed at 120 whose
        // length never arrived ends at position 120 with duration 0. The local copy also matters
        // because endVideo takes the guid by reference and resets m_playing first, which would
        // destroy a guid passed straight from there.
        if (reporter->m_player && reporter->m_player->duration() > 0) {
            playing.position = reporter->m_player->position();
            playing.duration = reporter->m_player->duration();
        }
        reporter->endVideo(playing.guid, playing.position, playing.duration,
                           analytics::VideoEndType::Background);
    }
}

// Sets the player that video, adProperties and appEnteredBackground read from. Each of them checks
// for null, so reports also work without a player, only with less detail.
void PlaybackAnalytics::follow(PlayerController* player) {
    m_player = player;
}

// Gives the full record only when the player's loaded video has this guid. During a change of
// video the player may hold another one, and then the record is just guid and title, so details of
// the wrong video are not sent.
analytics::AnalyticsVideo PlaybackAnalytics::video(const QString& guid, const QString& title) const {
    const VideoDTO* loaded = m_player && m_player->video() ? &*m_player->video() : nullptr;
    if (loaded && loaded->guid == guid.toStdString()) {
        VideoItem item = videoItem(*loaded, {}, {});
        // The player's show title replaces both the short and the long one; when it is empty, the
        // item's own titles stay.
        if (!m_player->showTitle().empty())
            item.showShortTitle = item.showTitle = m_player->showTitle();
        return analyticsVideo(item);
    }
    analytics::AnalyticsVideo record;
    record.guid = guid.toStdString();
    record.title = title.toStdString();
    return record;
}

// Origin and a default streaming status are present in every case; the station is added only when
// one is known.
analytics::Properties PlaybackAnalytics::liveProperties() const {
    analytics::Properties properties{
        {key(PlayerViewProperty::PlayModeOrigin), QVariant::fromValue(m_origin)},
        {key(PlayerViewProperty::StreamingStatus), QVariant::fromValue(analytics::StreamingStatus{})}};
    if (const auto& station = liveStation())
        properties.insert(key(PlayerViewProperty::LocalAffiliateDTO),
                          QVariant::fromValue(analyticsStation(*station)));
    return properties;
}

// A station given by programmeChanged takes precedence over the one the availability manager
// found. The result is a reference into one of the two, so copy it if it must outlast a change
// there.
const std::optional<LocalAffiliateDTO>& PlaybackAnalytics::liveStation() const {
    return m_station ? m_station : m_context.liveVideoAvailabilityManager().localAffiliateDTO();
}

// None without a station, which callers take as the sign to report nothing for the linear stream.
std::optional<analytics::Properties> PlaybackAnalytics::liveStationProperties() const {
    if (!liveStation())
        return std::nullopt;
    return liveProperties();
}

// Sets the mode and title that later calls rely on, so it must come before the ad, end and error
// reports of the same video.
void PlaybackAnalytics::videoStarted(const QString& guid, const QString& title, double resumeTime,
                                     bool live) {
    analytics::AnalyticsTracker& tracker = m_tracker;
    m_live = live;
    m_title = title;
    if (live) {
        tracker.browse().trackLiveVideoDetail();
        // With no station known, only the detail view is reported. A later programmeChanged can
        // still open a programme once it brings a station.
        const auto properties = liveStationProperties();
        if (!properties)
            return;
        tracker.live().trackLinearStart(*properties);
        m_linearStarted = true;
        // Kept as sent, so that the programme's end later repeats the properties of its start even
        // if the station's data has moved on.
        m_programme = properties;
        tracker.live().trackLinearProgramStart(*m_programme);
        return;
    }
    // The resume time stands in as position until the player has a better one; duration 0 means
    // not known yet.
    m_playing = Playing{guid, resumeTime, 0};
    const analytics::AnalyticsVideo record = video(guid, title);
    tracker.browse().trackVideoDetail(QString::fromStdString(record.showShortTitle.value_or(std::string())),
                                      title);
    // The resume position always goes with a start, 0 for a fresh one.
    analytics::Properties properties{
        {key(PlayerViewProperty::Video), QVariant::fromValue(record)},
        {key(PlayerViewProperty::PlayModeOrigin), QVariant::fromValue(m_origin)},
        {key(PlayerViewProperty::StreamingStatus), QVariant::fromValue(analytics::StreamingStatus{})},
        {key(PlayerViewProperty::ResumeTime), resumeTime}};
    // The content origin and the recommendation type are left out entirely when unset, not sent as
    // empty values.
    if (m_contentOrigin)
        properties.insert(key(PlayerViewProperty::ContentOrigin), QVariant::fromValue(*m_contentOrigin));
    if (m_recommendationType)
        properties.insert(key(PlayerViewProperty::EndCardRecommendation),
                          QString::fromStdString(*m_recommendationType));
    tracker.playback().trackVideoStart(properties);
}

// Closes what videoStarted opened. For a live stream the programme ends before the stream itself,
// the reverse of the order in which they started.
void PlaybackAnalytics::videoEnded(const QString& guid, double position, double duration) {
    analytics::AnalyticsTracker& tracker = m_tracker;
    if (m_live) {
        // The exchange empties m_programme as it is read, so a second call cannot report the same
        // programme's end again.
        if (m_programme)
            tracker.live().trackLinearProgramEnd(*std::exchange(m_programme, std::nullopt));
        // A linear end goes out only if a linear start did, as a stream that began without a
        // station reported none.
        if (const auto properties = liveStationProperties(); properties && m_linearStarted)
            tracker.live().trackLinearEnd(*properties);
        return;
    }
    // An end already reported when the app went to the background is not reported again.
    if (!m_playing || m_playing->guid != guid)
        return;
    // The last second counts as finished: with a duration of 1500, position 1499 is Complete and
    // 1498 is Close. An unknown duration of 0 is always Close.
    const bool toTheEnd = duration > 0 && position >= duration - 1;
    endVideo(guid, position, duration,
             toTheEnd ? analytics::VideoEndType::Complete : analytics::VideoEndType::Close);
}

void PlaybackAnalytics::endVideo(const QString& guid, double position, double duration,
                                 analytics::VideoEndType type) {
    // Cleared first, which marks the end as reported: after a Background end, videoEnded for the
    // same guid finds nothing playing and returns.
    m_playing.reset();
    analytics::AnalyticsVideo record = video(guid, m_title);
    // The video's own duration is preferred; the measured one only fills a gap, and only when
    // above 0.
    if (!record.duration && duration > 0)
        record.duration = duration;
    m_tracker.playback().trackVideoEnd(
        {{key(PlayerViewProperty::Video), QVariant::fromValue(record)},
         {key(PlayerViewProperty::CurrentTime), position},
         {key(PlayerViewProperty::PlayModeOrigin), QVariant::fromValue(m_origin)},
         {key(PlayerViewProperty::VideoEndType), QVariant::fromValue(type)},
         {key(PlayerViewProperty::StreamingStatus), QVariant::fromValue(analytics::StreamingStatus{})}});
}

// Shared by the start and end of an ad, so both describe it alike. A length of 29.6 goes out as
// "30"; a missing, infinite or NaN length is left out, since llround gives no meaningful result
// for the last two.
analytics::Properties PlaybackAnalytics::adProperties(const QString& guid, const Ad& ad) const {
    analytics::AnalyticsVideo record = video(guid, m_title);
    // Here the gap is filled from the player, as an ad report brings no duration of the video.
    if (!record.duration && m_player && m_player->duration() > 0)
        record.duration = m_player->duration();
    analytics::Properties properties{{key(PlayerViewProperty::Video), QVariant::fromValue(record)},
                                     {key(PlayerViewProperty::PlayModeOrigin), QVariant::fromValue(m_origin)},
                                     {key(PlayerViewProperty::AdBreakType), ad.breakType}};
    if (!ad.id.isEmpty())
        properties.insert(key(PlayerViewProperty::AdPodID), ad.id);
    // The ad's length goes out as text, in whole seconds.
    if (ad.duration && std::isfinite(*ad.duration))
        properties.insert(key(PlayerViewProperty::AdDuration),
                          QString::number(qint64(std::llround(*ad.duration))));
    return properties;
}

void PlaybackAnalytics::adStarted(const QString& guid, double, const Ad& ad) {
    if (!m_live)
        m_tracker.ads().trackVideoAdStart(adProperties(guid, ad));
}

// Same properties as the start plus the position; like the start, it is not reported for a live
// stream.
void PlaybackAnalytics::adEnded(const QString& guid, double position, const Ad& ad) {
    if (m_live)
        return;
    analytics::Properties properties = adProperties(guid, ad);
    properties.insert(key(PlayerViewProperty::CurrentTime), position);
    m_tracker.ads().trackVideoAdEnd(properties);
}

void PlaybackAnalytics::programmeChanged(const LocalAffiliateDTO& station) {
    if (!m_live)
        return;
    // Stored before the properties are built, because liveStation reads m_station; the other way
    // round the new programme would be reported with the old station's data.
    m_station = station;
    analytics::AnalyticsTracker& tracker = m_tracker;
    const auto properties = liveStationProperties();
    if (!properties)
        return;
    // The old programme ends with the properties it started with, not the new ones. If none was
    // open, only a start is sent.
    if (m_programme)
        tracker.live().trackLinearProgramEnd(*m_programme);
    m_programme = properties;
    tracker.live().trackLinearProgramStart(*m_programme);
}

void PlaybackAnalytics::streamAuthorised(const QString& mvpd, const QString& passGuid, const QString& dma,
                                         const QString& homeCallSign) {
    m_tracker.providerSignIn().trackStreamAuthSuccess(mvpd, passGuid, dma, homeCallSign);
}

void PlaybackAnalytics::homeStation(const QString& callSign) {
    m_tracker.engagement().trackHomeStation(callSign);
}

// None when the tracker holds no such property or holds something other than text. Upper-cased, so
// callers should compare against upper-case call signs.
std::optional<QString> PlaybackAnalytics::homeCallSign() const {
    const QVariant value = m_tracker.superProperties().value(QStringLiteral("Home Call Sign"));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toUpper();
}

void PlaybackAnalytics::liveSecondsPlayed(double seconds) {
    if (m_live)
        m_tracker.live().incrementLiveVideoPlayDuration(seconds);
}

// Reports how the viewer left the end card. Duration is the part of the countdown that had run,
// while EndCardTimeValue is its full length; a missing recommendation type is sent as the NotSet
// text, not dropped.
void PlaybackAnalytics::endCardLeft(const QString& guid, const EndCardOutcome& left) {
    using analytics::MixpanelProperty;
    const auto name = [](MixpanelProperty property) { return analytics::key(property); };
    const analytics::Properties properties{{name(MixpanelProperty::EndCardTimeValue), left.totalSeconds},
                                           {name(MixpanelProperty::EndCardOutcome), left.outcome},
                                           {name(MixpanelProperty::Duration), left.secondsRunDown},
                                           {name(MixpanelProperty::FeatureUseExpandPlayer), false},
                                           {name(MixpanelProperty::FeatureUsePauseCountdown), false},
                                           {name(MixpanelProperty::EndCardRecommendationType),
                                            left.recommendationType
                                                ? QString::fromStdString(*left.recommendationType)
                                                : analytics::text(analytics::MixpanelValue::NotSet)}};
    // Next video and next show are separate and may each be absent, in which case the tracker gets
    // an empty optional.
    std::optional<analytics::AnalyticsVideo> next;
    if (left.next)
        next = analyticsVideo(videoItem(*left.next, {}, {}));
    std::optional<analytics::AnalyticsShow> show;
    if (left.nextShowId)
        show = analytics::AnalyticsShow{*left.nextShowId, left.nextShowTitle, {}};
    m_tracker.endCard().trackEndCardOutcome(video(guid, m_title), next, show, properties);
}

// Replaces the origin and recommendation type for the reports that follow. The end of the current
// video reads m_origin too, so it carries the new origin if it is reported after this call.
void PlaybackAnalytics::nextVideoChosen(const QString& origin,
                                        const std::optional<std::string>& recommendationType) {
    m_origin = analytics::fromRaw<analytics::PlayModeOrigin>(origin.toStdString())
                   .value_or(analytics::PlayModeOrigin::Unknown);
    m_recommendationType = recommendationType;
}

// Sends the failure through a reporter made for this one call, which gets both the tracker and the
// platform's error reporter. An empty message is left unset, so it can be told from a real one.
void PlaybackAnalytics::playbackError(const QString& guid, const QString& fCode, const QString& message) {
    ErrorReporter& reporter = m_context.platform().errorReporter();
    analytics::VideoErrorReporter errors(m_tracker,
                                         [&reporter](const AppError& error) { reporter.report(error); });
    analytics::PlainVideoError information;
    information.fCode = fCode.toStdString();
    if (!message.isEmpty())
        information.message = message.toStdString();
    const AppError error = AllErrorDefinitions::videoPlaybackError.makeError("Failed to load video.",
                                                                             "fCode=" + fCode.toStdString());
    // A live stream has no video record, so the error goes out with the optional empty.
    std::optional<analytics::AnalyticsVideo> record;
    if (!m_live)
        record = video(guid, m_title);
    errors.reportPlaybackError(error, record, information, m_origin);
}

// Follows the same path as playbackError, but with the time waited and the resume position in
// place of a failure code.
void PlaybackAnalytics::closedBeforeVideoPlayed(const QString& guid, double waited, double resumeTime) {
    ErrorReporter& reporter = m_context.platform().errorReporter();
    analytics::VideoErrorReporter errors(m_tracker,
                                         [&reporter](const AppError& error) { reporter.report(error); });
    analytics::UnknownVideoError information;
    information.message = "Closed before video played";
    information.closedBeforeVideoPlayedDuration = waited;
    information.closedBeforeVideoPlayedResumeTime = resumeTime;
    const AppError error = AllErrorDefinitions::closedBeforeVideoPlayedError.makeError(
        "The player was closed before its video played.", "waited=" + std::to_string(waited));
    std::optional<analytics::AnalyticsVideo> record;
    if (!m_live)
        record = video(guid, m_title);
    errors.reportPlaybackError(error, record, information, m_origin);
}

} // namespace ostrel
