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

std::optional<std::optional<std::string>> openWindowType(Context& c, const char* column, RowId video,
                                                         double now) {
    for (const auto& w : c.fetch<AuthWindow>(Filter::of<AuthWindow>().eq(column, video)))
        if (w.viewable(now))
            return w.type;
    return std::nullopt;
}
} // namespace

bool AuthWindow::viewable(double now) const {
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

std::string Video::calculatedEntitlement(Context& c, double now) const {
    if (!isFullEpisode())
        return entitlement.value_or(kFree);
    // The type of the first open window decides, even when it has none: then the
    // network windows are asked.
    if (auto tve = openWindowType(c, "videoWithTVEAuthWindow", row, now); tve && *tve)
        return **tve;
    if (auto own = openWindowType(c, "videoWithOstrelAuthWindow", row, now); own && *own)
        return **own;
    return kFree;
}

bool Video::isFree(Context& c, double now) const {
    return calculatedEntitlement(c, now) == kFree;
}

std::optional<std::int64_t> Video::durationInMinutes() const {
    if (!duration)
        return std::nullopt;
    return static_cast<std::int64_t>(std::round(static_cast<double>(*duration) / 60.0));
}

std::optional<Watch> Video::watchFor(Context& c, const std::optional<std::string>& userID) const {
    if (!userID)
        return std::nullopt;
    auto latest = latestBySnapshot<WatchCollection>(
        c, c.fetch<Watch>(Filter::of<Watch>().eq("video", row).eq("userID", *userID)),
        &Watch::watchCollection);
    if (!latest)
        return std::nullopt;
    if (!latest->onContinueWatchingList.value_or(false))
        return std::nullopt;
    return *latest;
}

bool Video::isWatchedCompletely(Context& c, const std::optional<std::string>& userID) const {
    auto w = watchFor(c, userID);
    return (w ? w->percentViewed.value_or(0.0) : 0.0) >= Watch::kPercentageWatchedConsideredComplete;
}

bool Video::shouldBeDeletedOnCollectionDelete(Context& c) const {
    if (c.count<Watch>(Filter::of<Watch>().eq("video", row)) > 0)
        return false;
    if (!show)
        return true;
    return c.count<Favorite>(Filter::of<Favorite>().eq("show", *show)) == 0;
}

std::vector<std::pair<std::string, std::string>> Video::analyticsAttributes(Context& c, double now) const {
    const std::string missing = "Data Not Available";
    std::optional<std::string> showTitleOfShow;
    if (show)
        if (auto s = c.get<Show>(*show))
            showTitleOfShow = s->shortTitle;
    auto minutes = durationInMinutes();
    return {
        {"Video Detail: Episode Title", title.value_or(missing)},
        {"Show", showTitleOfShow.value_or(missing)},
        {"Video Detail: Episode Number", episodeNumber.value_or(missing)},
        {"Season", seasonNumber.value_or(missing)},
        {"Video Detail: Video ID", guid.value_or(missing)},
        {"Video Detail: Video Type", videoType.value_or(missing)},
        {"Video Detail: Video Duration", minutes ? std::to_string(*minutes) : missing},
        {"Genre", genre.value_or(missing)},
        {"Entitlement", isFree(c, now) ? "Free" : "Entitled"},
    };
}

std::vector<Video> Video::sortedByAirDate(std::vector<Video> videos) {
    std::stable_sort(videos.begin(), videos.end(), [](const Video& a, const Video& b) {
        if (!a.aired || !b.aired)
            return a.aired.has_value() && !b.aired.has_value();
        return *a.aired < *b.aired;
    });
    return videos;
}

} // namespace ostrel
