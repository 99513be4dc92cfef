/*
 * Builds the same tile records as the API path, but from rows of the local store. Images, shows,
 * viewing windows and watch records are separate rows, so each is read through the context while
 * the record is being filled, and a link that leads nowhere leaves its fields unset. Watch
 * progress depends on the user and can also be asked for alone.
 */
#include "ui/tiles/StoredItems.h"

#include "content/model/Image.h"
#include "content/model/UserRecords.h"
#include "foundation/DateUtil.h"

namespace ostrel {
namespace {

std::optional<QDateTime> dateOf(const std::optional<double>& seconds) {
    return seconds ? std::optional(DateUtil::dateFromTimestamp(*seconds)) : std::nullopt;
}

/// The small 16:9 rendition, as the tiles draw it.
std::optional<std::string> wideImageText(Context& c, const std::optional<RowId>& row, bool& hasImage) {
    // Cleared first, so that the early return leaves a definite answer. A row number whose image
    // is gone also gives false, while an image without this rendition gives true and no text.
    hasImage = false;
    if (!row)
        return std::nullopt;
    auto image = c.get<Image>(*row);
    hasImage = image.has_value();
    return image ? image->urlForSixteenNine350x2 : std::nullopt;
}

} // namespace

VideoItem videoItem(Context& c, const Video& video, const std::optional<std::string>& userId) {
    VideoItem item;
    // The item's id and guid are plain strings, so a missing one becomes empty text.
    item.id = video.id.value_or("");
    item.guid = video.guid.value_or("");
    item.title = video.title;
    item.description = video.videoDescription;
    item.videoType = video.videoType;
    item.seasonNumber = video.seasonNumber;
    item.episodeNumber = video.episodeNumber;
    item.entitlement = video.entitlement;
    item.permalink = video.permalink;
    item.duration = video.duration;
    item.genre = video.genre;
    // Windows point back at their video, and two relations tell the kinds apart, so each kind
    // takes its own query by the video's row.
    item.tveWindows = c.fetch<AuthWindow>(Filter::of<AuthWindow>().eq("videoWithTVEAuthWindow", video.row));
    item.ostrelWindows =
        c.fetch<AuthWindow>(Filter::of<AuthWindow>().eq("videoWithOstrelAuthWindow", video.row));
    item.aired = dateOf(video.aired);
    item.available = dateOf(video.available);
    item.expires = dateOf(video.expires);
    item.wideImageText = wideImageText(c, video.image, item.hasImage);
    // The title stored with the video comes first and holds when the show is missing or has no
    // short title; otherwise the short title replaces it below.
    item.showTitle = video.showTitle;
    if (video.show) {
        if (auto show = c.get<Show>(*video.show)) {
            item.showShortTitle = show->shortTitle;
            if (show->shortTitle)
                item.showTitle = show->shortTitle;
            item.showId = show->id;
            item.showAlias = show->name;
        }
    }
    item.watch = watchProgress(c, video, userId);
    return item;
}

std::optional<WatchProgress> watchProgress(Context& c, const Video& video,
                                           const std::optional<std::string>& userId) {
    // The record is picked for the given user; without one there is no progress at all, which
    // differs from a progress of zero.
    const auto watch = video.watchFor(c, userId);
    if (!watch)
        return std::nullopt;
    WatchProgress progress;
    progress.percentViewed = watch->percentViewed;
    progress.watchDuration = watch->watchDuration;
    // A record without a time leaves lastWatched at its initial value.
    if (auto when = dateOf(watch->dateTimeWatched))
        progress.lastWatched = *when;
    return progress;
}

ShowFields showFields(Context& c, const Show& show) {
    ShowFields fields;
    fields.id = show.id;
    // The stored name is the show's address alias.
    fields.name = show.shortTitle ? show.shortTitle : show.name;
    fields.sortTitle = show.sortTitle;
    fields.appTuneIn = show.appTuneIn;
    fields.category = show.category;
    fields.urlAlias = show.name;
    // A flag never stored stays unset; a stored one becomes 1 or 0, the number makeShowTile
    // checks.
    if (show.applyHighlight)
        fields.applyHighlight = *show.applyHighlight ? 1 : 0;
    fields.wideImageText = wideImageText(c, show.image, fields.hasImage);
    return fields;
}

} // namespace ostrel
