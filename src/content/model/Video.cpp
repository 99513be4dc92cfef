/*
 * Works out what a video means at a given moment and for a given user: whether it can be viewed,
 * which entitlement applies, how far it was watched and how it is described to analytics. The
 * entitlement and analytics rules are free functions on plain values; the member functions gather
 * those values from the store and pass them on. Time always comes in as a parameter, so one `now`
 * governs every window in a call.
 */
#include "content/model/Video.h"

#include "content/model/Show.h"
#include "content/model/Snapshots.h"
#include "content/model/UserRecords.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {
bool equalsLowered(const std::optional<std::string>& text, const char* lowered) {
    return text && QString::fromStdString(*text).toLower() == QLatin1String(lowered);
}

/// The type of the first open window (which may have none), or none when no window is open.
std::optional<std::optional<std::string>> openWindowType(const std::vector<AuthWindow>& windows, double now) {
    // The search ends at the first open window even if it has no type: the outer optional is then
    // set and the inner one empty. A later open window with a type is not reached.
    for (const auto& w : windows)
        if (w.viewable(now))
            return w.type;
    return std::nullopt;
}

std::optional<std::int64_t> wholeMinutes(const std::optional<std::int64_t>& seconds) {
    if (!seconds)
        return std::nullopt;
    // Halves round away from zero, so 89 seconds give 1 minute and 90 give 2.
    return static_cast<std::int64_t>(std::round(static_cast<double>(*seconds) / 60.0));
}
} // namespace

bool AuthWindow::viewable(double now) const {
    // Both ends are exclusive and both must be set: a window from 100 to 200 is closed at exactly
    // 100 and at exactly 200.
    return end && *end > now && start && *start < now;
}

bool Video::viewable(double now) const {
    return expires && *expires > now && available && *available < now;
}

bool Video::isClip() const {
    return !(videoType == "Full Episode" || videoType == "Movie" || videoType == "Digital Episode");
}

bool Video::isFullEpisode() const {
    return equalsLowered(videoType, kFullEpisode);
}

std::string calculatedEntitlement(const std::optional<std::string>& videoType,
                                  const std::optional<std::string>& entitlement,
                                  const std::vector<AuthWindow>& tveWindows,
                                  const std::vector<AuthWindow>& ostrelWindows, double now) {
    // Windows matter only to full episodes; a movie without an entitlement of its own is "free"
    // whatever windows it has.
    if (!equalsLowered(videoType, Video::kFullEpisode))
        return entitlement.value_or(Video::kFree);
    // The type of the first open window decides, even when it has none: then the
    // network windows are asked.
    if (auto tve = openWindowType(tveWindows, now); tve && *tve)
        return **tve;
    // Both optional layers are tested, so no open window and an open window without a type both
    // fall through.
    if (auto own = openWindowType(ostrelWindows, now); own && *own)
        return **own;
    return Video::kFree;
}

QVariantMap videoAnalyticsAttributes(const VideoAnalyticsFacts& facts) {
    const QString missing = QStringLiteral("Data Not Available");
    auto text = [&](const std::optional<std::string>& value) {
        return value ? QVariant(QString::fromStdString(*value)) : QVariant(missing);
    };
    const auto minutes = wholeMinutes(facts.durationSeconds);
    return {
        {QStringLiteral("Video Detail: Episode Title"), text(facts.title)},
        {QStringLiteral("Show"), text(facts.showShortTitle)},
        {QStringLiteral("Video Detail: Episode Number"), text(facts.episodeNumber)},
        {QStringLiteral("Season"), text(facts.seasonNumber)},
        {QStringLiteral("Video Detail: Video ID"), text(facts.guid)},
        {QStringLiteral("Video Detail: Video Type"), text(facts.videoType)},
        {QStringLiteral("Video Detail: Video Duration"),
         minutes ? QVariant(qint64(*minutes)) : QVariant(missing)},
        {QStringLiteral("Genre"), text(facts.genre)},
        {QStringLiteral("Entitlement"), facts.isFree ? QStringLiteral("Free") : QStringLiteral("Entitled")},
    };
}

std::string Video::calculatedEntitlement(Context& c, double now) const {
    // Both kinds of window are AuthWindow records; the column that refers to this video's row
    // tells them apart.
    const auto windows = [&](const char* column) {
        return c.fetch<AuthWindow>(Filter::of<AuthWindow>().eq(column, row));
    };
    // The namespace is spelled out because the member function of the same name hides the free one
    // here.
    return ostrel::calculatedEntitlement(videoType, entitlement, windows("videoWithTVEAuthWindow"),
                                         windows("videoWithOstrelAuthWindow"), now);
}

bool Video::isFree(Context& c, double now) const {
    return calculatedEntitlement(c, now) == kFree;
}

std::optional<std::int64_t> Video::durationInMinutes() const {
    return wholeMinutes(duration);
}

std::optional<Watch> Video::watchFor(Context& c, const std::optional<std::string>& userID) const {
    if (!userID)
        return std::nullopt;
    auto latest = latestBySnapshot<WatchCollection>(
        c, c.fetch<Watch>(Filter::of<Watch>().eq("video", row).eq("userID", *userID)),
        &Watch::watchCollection);
    if (!latest)
        return std::nullopt;
    // Only the newest watch is tested; if it is off the list, an older one that is on it is not
    // used instead.
    if (!latest->onContinueWatchingList.value_or(false))
        return std::nullopt;
    return *latest;
}

bool Video::isWatchedCompletely(Context& c, const std::optional<std::string>& userID) const {
    auto w = watchFor(c, userID);
    // No usable watch, or one without a percentage, counts as 0. The stored value is compared
    // unrounded, so 0.949 is not complete.
    return (w ? w->percentViewed.value_or(0.0) : 0.0) >= Watch::kPercentageWatchedConsideredComplete;
}

bool Video::shouldBeDeletedOnCollectionDelete(Context& c) const {
    if (c.count<Watch>(Filter::of<Watch>().eq("video", row)) > 0)
        return false;
    // Without a show there is no favourite that could keep the video, so having no watches is
    // enough.
    if (!show)
        return true;
    return c.count<Favorite>(Filter::of<Favorite>().eq("show", *show)) == 0;
}

QVariantMap Video::analyticsAttributes(Context& c, double now) const {
    // The values are matched by position and must follow the declaration order of
    // VideoAnalyticsFacts. The empty second one is the show's short title, filled in below if the
    // show is found.
    VideoAnalyticsFacts facts{title,     std::nullopt, episodeNumber, seasonNumber,  guid,
                              videoType, genre,        duration,      isFree(c, now)};
    if (show)
        if (auto s = c.get<Show>(*show))
            facts.showShortTitle = s->shortTitle;
    return videoAnalyticsAttributes(facts);
}

std::vector<Video> Video::sortedByAirDate(std::vector<Video> videos) {
    std::stable_sort(videos.begin(), videos.end(), [](const Video& a, const Video& b) {
        // Two undated videos compare as equal in both directions, which keeps the ordering valid
        // and lets the stable sort leave them in place.
        if (!a.aired || !b.aired)
            return a.aired.has_value() && !b.aired.has_value();
        return *a.aired < *b.aired;
    });
    return videos;
}

} // namespace ostrel
