/*
 * Builds the records the tiles work with from decoded API documents. A document names its image
 * and show only by relationship, so the caller passes maps by id in which the related records are
 * looked up. Videos and shows share one picture lookup, which reports separately whether an image
 * exists and whether it has the small wide rendition.
 */
#include "ui/tiles/ContentItems.h"

namespace ostrel {

std::optional<std::string> wideImageText(const std::optional<Relationships>& relationships,
                                         const ById<ImageDTO>& images, bool* hasImage) {
    const ImageDTO* image = relatedRecord(relationships, "image", images);
    // Set before the rendition is looked for: an image that lacks this size reports true here and
    // still returns no text.
    if (hasImage)
        *hasImage = image != nullptr;
    if (!image || !image->derivatives)
        return std::nullopt;
    auto it = image->derivatives->find(Derivative::SixteenNine350x2);
    if (it == image->derivatives->end())
        return std::nullopt;
    return it->second;
}

std::vector<AuthWindow> viewingWindows(const std::vector<VideoDTO::AuthWindow>& windows) {
    std::vector<AuthWindow> out;
    out.reserve(windows.size());
    // An invalid time becomes an absent bound, not a number. Dividing by 1000.0 keeps the
    // fraction, so 1500 ms gives 1.5 seconds.
    auto seconds = [](const QDateTime& t) {
        return t.isValid() ? std::optional(double(t.toMSecsSinceEpoch()) / 1000.0) : std::nullopt;
    };
    for (const auto& w : windows)
        out.push_back(
            AuthWindow{.start = seconds(w.start), .end = seconds(w.end), .type = w.type, .label = w.label});
    return out;
}

VideoItem videoItem(const VideoDTO& video, const ById<ImageDTO>& images, const ById<ShowDTO>& shows) {
    VideoItem item;
    item.id = video.id;
    item.guid = video.guid;
    item.title = video.title;
    item.description = video.description;
    item.videoType = video.type;
    item.seasonNumber = video.seasonNumber;
    item.episodeNumber = video.episodeNumber;
    item.entitlement = video.entitlement;
    item.permalink = video.permalink;
    item.duration = video.runTime;
    item.genre = video.genre;
    item.tveWindows = viewingWindows(video.tveAuthWindows);
    item.ostrelWindows = viewingWindows(video.ostrelAuthWindows);
    item.aired = video.airdate;
    // The optional dates stay empty when the document's date is invalid, so a reader need only ask
    // whether they are set.
    if (video.available.isValid())
        item.available = video.available;
    if (video.expiration.isValid())
        item.expires = video.expiration;
    item.wideImageText = wideImageText(video.relationships, images, &item.hasImage);
    if (const ShowDTO* show = relatedRecord(video.relationships, "show", shows)) {
        item.showShortTitle = show->shortTitle;
        item.showTitle = show->shortTitle;
        item.showId = show->id;
        item.showAlias = show->urlAlias;
    } else if (auto id = firstRelatedId(video.relationships, "show")) {
        // The relationship may name a show whose record is not in the map. The id is then all that
        // is known, and the titles and alias stay as they were.
        item.showId = *id;
    }
    return item;
}

ShowFields showFields(const ShowDTO& show, const ById<ImageDTO>& images) {
    ShowFields fields;
    fields.id = show.id;
    // The alias stands in for a missing short title. With neither, the name stays empty and
    // makeShowTile gives no tile.
    fields.name = show.shortTitle ? show.shortTitle : show.urlAlias;
    fields.sortTitle = show.sortTitle;
    fields.appTuneIn = show.appTuneIn;
    fields.category = show.category;
    fields.urlAlias = show.urlAlias;
    // Three states are kept: a flag the document leaves out stays unset, and is not turned into 0.
    if (show.applyHighlight)
        fields.applyHighlight = *show.applyHighlight ? 1 : 0;
    fields.wideImageText = wideImageText(show.relationships, images, &fields.hasImage);
    return fields;
}

} // namespace ostrel
