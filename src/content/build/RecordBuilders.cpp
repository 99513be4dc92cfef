/*
 * Turns the resources of an API document into stored records and links them by row id. A typical
 * builder finds or creates the record by its content key, fills it in a callback and reads it
 * back, so that the caller gets the stored row to link to. The calls nest inside one write: a
 * video builds its shows and images, a show its images and seasons. Where a related image or show
 * is not included in the document, the link set earlier stays.
 */
#include "content/build/RecordBuilders.h"

#include "content/build/Includes.h"

#include "content/model/UserRecords.h"
#include "foundation/DateUtil.h"
#include "store/Records.h"

namespace ostrel::build {

namespace {

// The absolute URL of a reference against the base; only web addresses are kept, since a
// document must not make the app open local files or resources.
std::optional<std::string> resolved(const std::string& text, const QUrl& base) {
    // Strict mode makes a malformed reference invalid instead of repairing it; an empty one is
    // invalid too.
    const QUrl reference(QString::fromStdString(text), QUrl::StrictMode);
    if (!reference.isValid())
        return std::nullopt;
    // A relative reference takes scheme, host and folder from the base: `b.jpg` against a base
    // path of `/a/` gives `/a/b.jpg`, but against `/a` it gives `/b.jpg`. The scheme is tested
    // after this step because a relative reference has none of its own.
    const QUrl absolute = base.resolved(reference);
    if (absolute.scheme() != "http" && absolute.scheme() != "https")
        return std::nullopt;
    return absolute.toString().toStdString();
}

Filter byId(const EntityInfo& e, const std::string& id) {
    return Filter(e).eq("id", id);
}

} // namespace

// With derivatives present, the document decides every rendition: one that it does not list, or
// lists with an unusable URL, is cleared. Without them only the id is written, and the URLs
// already stored stay.
void configureImage(Image& image, const ImageDTO& dto, const BuildContext& b) {
    image.id = dto.id;
    if (!dto.derivatives)
        return;
    const auto& order = allDerivatives();
    // The index pairs `allDerivatives()` with `Image::renditions`, so the two must keep the same
    // order; reordering one alone would store URLs in the wrong fields.
    for (size_t i = 0; i < order.size(); ++i) {
        auto it = dto.derivatives->find(order[i]);
        image.*Image::renditions[i] =
            it == dto.derivatives->end() ? std::nullopt : resolved(it->second, b.imageBaseUrl);
    }
    // Unlike a rendition, the original URL is kept when the document has no path or the path does
    // not resolve.
    if (dto.path)
        if (auto original = resolved(*dto.path, b.imageBaseUrl))
            image.urlForOriginal = original;
}

std::optional<Image> image(Context& c, const ImageDTO& dto, const BuildContext& b) {
    findOrCreate<Image>(c, byId(Image::entity(), dto.id), false, false,
                        [&](Image& i, Context&) { configureImage(i, dto, b); });
    return c.first<Image>(byId(Image::entity(), dto.id));
}

std::optional<RowId> posterImage(Context& c, const CollectionDTO& dto, const BuildContext& b) {
    if (!dto.posterImageDTO)
        return std::nullopt;
    auto poster = image(c, *dto.posterImageDTO, b);
    return poster ? std::optional(poster->row) : std::nullopt;
}

// Ids without an included resource are skipped: for a, b, c with only a and c included, the result
// is a, c. An empty result becomes none, which lets callers take `front()` without a further
// check.
std::optional<std::vector<Image>> images(Context& c, const RelationshipDTO& relationship,
                                         const ById<ImageDTO>* dtos, const BuildContext& b) {
    if (!dtos)
        return std::nullopt;
    std::vector<Image> out;
    for (const auto& datum : relationship.data)
        if (const ImageDTO* dto = lookup(dtos, datum.id))
            if (auto i = image(c, *dto, b))
                out.push_back(*i);
    return out.empty() ? std::nullopt : std::optional(out);
}

// Inserts one season for each number of each named aggregate, so {1, 2} and {3} give three
// records. Numbers are not compared with the seasons already stored; `updateShow` removes the
// earlier ones itself.
std::optional<std::vector<Season>> seasons(Context& c, const RelationshipDTO& relationship,
                                           const ById<ShowAggregate>* aggregates, RowId show) {
    if (!aggregates)
        return std::nullopt;
    std::vector<Season> out;
    for (const auto& datum : relationship.data)
        if (const ShowAggregate* entry = lookup(aggregates, datum.id); entry && entry->seasons)
            for (std::int64_t number : *entry->seasons) {
                Season s{0, number, show};
                c.insert(s);
                out.push_back(s);
            }
    return out.empty() ? std::nullopt : std::optional(out);
}

namespace {

// Sets one image link of a show from a relationship, keeping the old link when nothing resolves.
void linkImage(Context& c, const RelationshipDTO& relationship, const ShowIncludes& includes,
               const BuildContext& b, std::optional<RowId>& target) {
    if (auto found = images(c, relationship, includes.images, b))
        target = found->front().row;
}

} // namespace

// Plain fields take the document's values as they come, while image links and seasons change only
// when something new resolves. The show needs its row before this runs, because seasons are
// fetched and inserted by `show.row`.
void updateShow(Context& c, Show& show, const ShowDTO& dto, const ShowIncludes& includes,
                const BuildContext& b) {
    show.id = dto.id;
    show.active = dto.active;
    show.shortShowDescription = dto.shortDescription;
    show.longShowDescription = dto.description;
    show.name = dto.urlAlias;
    show.shortTitle = dto.shortTitle;
    show.sortTitle = dto.sortTitle;
    show.type = dto.type;
    show.genre = dto.genre;
    show.category = dto.category;
    show.tuneIn = dto.tuneIn;
    show.appTuneIn = dto.appTuneIn;
    show.applyHighlight = dto.applyHighlight;
    show.frontends = dto.frontends;
    // An empty block stands in for a missing one, so a document without social links also resets
    // the six stored ones.
    const ShowDTO::Social none;
    const ShowDTO::Social& social = dto.social ? *dto.social : none;
    show.twitter = social.twitter;
    show.facebook = social.facebook;
    show.pinterest = social.pinterest;
    show.googleplus = social.googleplus;
    show.youtube = social.youtube;
    show.instagram = social.instagram;
    // Leaving here keeps the image links, seasons, gradient colours and collection name from
    // earlier documents.
    if (!dto.relationships)
        return;

    const IOSPropertiesDTO* ios = nullptr;
    if (auto id = firstRelatedId(dto.relationships, "iosProperties"))
        ios = lookup(includes.iosProperties, *id);
    // Properties embedded in the show win; the included ones are consulted only when there are
    // none.
    const TVOSPropertiesDTO* tvos = dto.tvOSPropertiesDTO ? &*dto.tvOSPropertiesDTO : nullptr;
    if (!tvos)
        if (auto id = firstRelatedId(dto.relationships, "tvosProperties"))
            tvos = lookup(includes.tvosProperties, *id);
    if (tvos) {
        show.gradientColorStart = tvos->gradientStart;
        show.gradientColorEnd = tvos->gradientEnd;
    }
    // The landing background follows only the id that `firstRelatedId` gives, while
    // `keyArtRegular` below takes the first image of the same relationship that is included. If
    // that one id is not included, the background stays as it was.
    if (ios)
        if (auto id = firstRelatedId(ios->relationships, "image"))
            if (const ImageDTO* dto2 = lookup(includes.images, *id))
                if (auto i = image(c, *dto2, b))
                    show.landingBackground = i->row;

    for (const auto& [name, relationship] : *dto.relationships) {
        if (name == "image")
            linkImage(c, relationship, includes, b, show.image);
        else if (name == "showKeyart")
            linkImage(c, relationship, includes, b, show.showKeyArt);
        else if (name == "posterImage")
            linkImage(c, relationship, includes, b, show.posterImage);
        else if (name == "aggregates") {
            // Fresh seasons replace the old ones, which leave the store with them.
            std::vector<RowId> old;
            // The old rows are noted before `seasons` inserts, since afterwards old and new belong
            // to the same show and could not be told apart. With rows 4 and 5 stored and three new
            // ones inserted, exactly 4 and 5 are deleted. When the aggregates yield nothing, the
            // old seasons stay.
            for (const auto& s : c.fetch<Season>(Filter::of<Season>().eq("show", show.row)))
                old.push_back(s.row);
            if (seasons(c, relationship, includes.aggregates, show.row) && !old.empty())
                c.removeWhere<Season>(Filter::of<Season>().rowIn(old));
        } else if (name == "iosProperties" && includes.iosProperties) {
            // With several property resources, a later one overwrites what an earlier one set.
            for (const auto& datum : relationship.data) {
                const IOSPropertiesDTO* properties = lookup(includes.iosProperties, datum.id);
                if (!properties || !properties->relationships)
                    continue;
                for (const auto& [inner, rel] : *properties->relationships) {
                    if (inner == "image")
                        linkImage(c, rel, includes, b, show.keyArtRegular);
                    else if (inner == "compactImage")
                        linkImage(c, rel, includes, b, show.keyArtCompact);
                    else if (inner == "showCollection" && !rel.data.empty() && includes.collections)
                        if (const CollectionDTO* collection =
                                lookup(includes.collections, rel.data.front().id))
                            show.showCollectionName = collection->name;
                }
            }
        }
    }
}

std::optional<Show> show(Context& c, const ShowDTO& dto, const ShowIncludes& includes,
                         const BuildContext& b) {
    findOrCreate<Show>(c, byId(Show::entity(), dto.id), false, false,
                       [&](Show& s, Context& cc) { updateShow(cc, s, dto, includes, b); });
    return c.first<Show>(byId(Show::entity(), dto.id));
}

// The shows are built with empty includes, so a video's document updates their plain fields but
// leaves their image links and seasons alone.
std::optional<std::vector<Show>> shows(Context& c, const RelationshipDTO& relationship,
                                       const ById<ShowDTO>* dtos, const BuildContext& b) {
    if (!dtos)
        return std::nullopt;
    std::vector<Show> out;
    for (const auto& datum : relationship.data)
        if (const ShowDTO* dto = lookup(dtos, datum.id))
            if (auto s = show(c, *dto, {}, b))
                out.push_back(*s);
    return out.empty() ? std::nullopt : std::optional(out);
}

namespace {

// `column` selects both the windows to delete and the link to set, so replacing one kind leaves
// the other in place. An empty list just deletes the old windows. The video must already have its
// row, since the new windows point to it.
void replaceWindows(Context& c, const Video& video, const std::vector<VideoDTO::AuthWindow>& windows,
                    const char* column) {
    // Replaced windows are deleted rather than left behind without a video.
    c.removeWhere<AuthWindow>(Filter::of<AuthWindow>().eq(column, video.row));
    for (const auto& w : windows) {
        AuthWindow record{0, DateUtil::timestampOf(w.start), DateUtil::timestampOf(w.end), w.type, w.label};
        (column == std::string("videoWithTVEAuthWindow") ? record.videoWithTVEAuthWindow
                                                         : record.videoWithOstrelAuthWindow) = video.row;
        c.insert(record);
    }
}

} // namespace

void configureVideo(Context& c, Video& video, const VideoDTO& dto, const ById<ImageDTO>* images,
                    const ById<ShowDTO>* shows, std::optional<bool> isTemporary, const BuildContext& b) {
    video.duration = dto.runTime;
    video.episodeNumber = dto.episodeNumber;
    video.externalAdvertiseId = dto.externalAdId;
    video.guid = dto.guid;
    video.seasonNumber = dto.seasonNumber;
    video.title = dto.title;
    video.videoType = dto.type;
    video.entitlement = dto.entitlement;
    // An invalid date clears the field, so that no timestamp is made from it.
    video.expires =
        dto.expiration.isValid() ? std::optional(DateUtil::timestampOf(dto.expiration)) : std::nullopt;
    video.available =
        dto.available.isValid() ? std::optional(DateUtil::timestampOf(dto.available)) : std::nullopt;
    video.aired = dto.airdate ? std::optional(DateUtil::timestampOf(*dto.airdate)) : std::nullopt;
    video.rating = dto.vChipRating;
    video.videoDescription = dto.description;
    video.dayPart = dto.dayPart;
    video.permalink = dto.permalink;
    video.channel = b.channel;
    video.id = dto.id;
    video.genre = dto.genre;
    video.isTemporary = isTemporary;

    // Watches carry the guid, so one that was stored without a link to this row is attached to it
    // here.
    if (auto watch = c.first<Watch>(Filter::of<Watch>().eq("mpxGUID", dto.guid))) {
        watch->video = video.row;
        c.update(*watch);
    }
    if (dto.categories && !dto.categories->empty()) {
        // Every `Series/` is cut out, 7 characters each time: `Series/Night Desk` becomes `Night
        // Desk`. The search restarts from the front after each cut and ends because the text keeps
        // getting shorter. Without categories the stored title stays.
        std::string title = dto.categories->front();
        for (size_t at; (at = title.find("Series/")) != std::string::npos;)
            title.erase(at, 7);
        video.showTitle = title;
    }
    replaceWindows(c, video, dto.tveAuthWindows, "videoWithTVEAuthWindow");
    replaceWindows(c, video, dto.ostrelAuthWindows, "videoWithOstrelAuthWindow");
    if (!dto.relationships)
        return;
    for (const auto& [name, relationship] : *dto.relationships) {
        if (name == "image") {
            // The `build::` prefix is needed here and for `shows`, since the parameters hide the
            // functions of the same names.
            if (auto found = build::images(c, relationship, images, b))
                video.image = found->front().row;
        } else if (name == "show") {
            if (auto found = build::shows(c, relationship, shows, b))
                video.show = found->front().row;
        }
    }
}

// Passing false for `isTemporary` turns a video stored as temporary into a regular one as soon as
// it is built here. The guid is the key; the content id is simply overwritten with the document's.
std::optional<Video> video(Context& c, const VideoDTO& dto, const ById<ImageDTO>* images,
                           const ById<ShowDTO>* shows, const BuildContext& b) {
    const Filter byGuid = Filter::of<Video>().eq("guid", dto.guid);
    findOrCreate<Video>(c, byGuid, false, false,
                        [&](Video& v, Context& cc) { configureVideo(cc, v, dto, images, shows, false, b); });
    return c.first<Video>(byGuid);
}

} // namespace ostrel::build
