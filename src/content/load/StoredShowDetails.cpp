/*
 * Answers show page requests from the store and the content API, rebuilding a show document from
 * stored records so both sources have the same shape. getShow looks up the stored copy, queues it
 * if it has seasons, and starts a fetch through ShowLoader::showNamed; either result passes
 * through detailOf. A flag shared by the two callbacks keeps a late stored copy from following a
 * fetched one. The free functions build the links and image documents that detailOf puts together.
 */
#include "content/load/StoredShowDetails.h"

#include "content/load/ShowLoader.h"
#include "content/model/Image.h"

namespace ostrel {

RelationshipDTO relatedResource(const std::string& type, const std::string& id) {
    RelationshipDTO relationship;
    relationship.data.push_back({type, id});
    return relationship;
}

// Does nothing without a row, a record or an image id, so a link is never made without its
// document. emplace keeps a document already there: one picture used as both "image" and
// "posterImage" gives two links and one document.
void linkStoredImage(Context& c, Relationships& relationships, ById<ImageDTO>& images, const char* name,
                     const std::optional<RowId>& row) {
    if (!row)
        return;
    auto image = c.get<Image>(*row);
    if (!image || !image->id)
        return;
    relationships[name] = relatedResource(ImageDTO::resourceType, *image->id);
    images.emplace(*image->id, imageDocument(*image));
}

ImageDTO imageDocument(const Image& image) {
    ImageDTO dto;
    dto.id = image.id.value_or("");
    std::map<Derivative, std::string> derivatives;
    // allDerivatives() and Image::renditions are read by the same index, so their orders must
    // match; otherwise a URL would be filed under the wrong derivative. Renditions without a URL
    // are left out.
    const auto& order = allDerivatives();
    for (size_t i = 0; i < order.size(); ++i)
        if (const auto& url = image.*Image::renditions[i])
            derivatives.emplace(order[i], *url);
    dto.derivatives = std::move(derivatives);
    return dto;
}

// Both references must outlive this object. The callbacks made in getShow capture the environment
// and not this object, which works because detailOf is static.
StoredShowDetails::StoredShowDetails(ContentEnvironment& env, ShowsService& api)
    : m_env(env)
    , m_api(api) {}

// The show's own id also serves as the id of its aggregate, companion and collection documents.
// Each link and the map key of its document must use that same id, or a reader following the link
// finds nothing.
ShowDetail StoredShowDetails::detailOf(Context& c, const Show& show) {
    ShowDetail detail;
    ShowDTO& dto = detail.show;
    dto.id = show.id.value_or("");
    dto.urlAlias = show.name;
    dto.shortTitle = show.shortTitle;
    dto.sortTitle = show.sortTitle;
    dto.description = show.longShowDescription;
    dto.shortDescription = show.shortShowDescription;
    dto.type = show.type;
    dto.active = show.active;
    dto.category = show.category;
    dto.genre = show.genre;
    dto.social = ShowDTO::Social{show.facebook,   show.twitter, show.pinterest,
                                 show.googleplus, show.youtube, show.instagram};
    dto.tuneIn = show.tuneIn;
    dto.appTuneIn = show.appTuneIn;
    dto.applyHighlight = show.applyHighlight;
    dto.frontends = show.frontends;

    Relationships relationships;
    linkStoredImage(c, relationships, detail.images, "image", show.image);
    linkStoredImage(c, relationships, detail.images, "showKeyart", show.showKeyArt);
    linkStoredImage(c, relationships, detail.images, "posterImage", show.posterImage);

    // Seasons without a number are skipped: 1, unnumbered, 2 gives {1, 2}. The aggregate is added
    // even when the list is empty.
    ShowAggregate aggregate{dto.id, std::vector<std::int64_t>{}};
    for (const Season& season : show.sortedSeasons(c))
        if (season.number)
            aggregate.seasons->push_back(*season.number);
    relationships["aggregates"] = relatedResource("aggregatesShowProperties", dto.id);
    detail.aggregates.emplace(dto.id, std::move(aggregate));

    // The phone and tablet companion carries the key art and the editorial collection's name.
    IOSPropertiesDTO ios{dto.id, Relationships{}};
    linkStoredImage(c, *ios.relationships, detail.images, "image", show.keyArtRegular);
    linkStoredImage(c, *ios.relationships, detail.images, "compactImage", show.keyArtCompact);
    if (show.showCollectionName) {
        CollectionDTO collection;
        collection.id = dto.id;
        collection.name = *show.showCollectionName;
        collection.elementType = "collections";
        (*ios.relationships)["showCollection"] = relatedResource("collections", collection.id);
        detail.collections.emplace(collection.id, std::move(collection));
    }
    relationships["iosProperties"] = relatedResource("iosProperties", dto.id);
    detail.iosProperties.emplace(dto.id, std::move(ios));

    // One colour is enough to add this companion; with neither, both the link and the document are
    // left out.
    if (show.gradientColorStart || show.gradientColorEnd) {
        TVOSPropertiesDTO tvos{dto.id, std::nullopt, show.gradientColorStart, show.gradientColorEnd};
        relationships["tvosProperties"] = relatedResource("tvosProperties", dto.id);
        detail.tvosProperties.emplace(dto.id, std::move(tvos));
    }
    // Moved in last, because the steps above keep adding links to the local map.
    dto.relationships = std::move(relationships);
    return detail;
}

// done may run twice. A stored show with seasons answers first, then the fetched show or the error
// follows. One without seasons stays back: a good fetch answers alone, a failed one gives the
// stored show and then the error. showNamed calls the environment's own shows service, which must
// not be this object, or getShow would call itself without end.
void StoredShowDetails::getShow(const std::string& urlAlias, Completion<ShowDetail> done) {
    auto* env = &m_env;
    auto stored = ShowLoader::cachedShow(m_env, urlAlias, ShowLookup::byName);
    // A show known only from a list has no seasons yet: it would point the page at every season
    // until the fetch moves it to one. It answers only when the fetch fails.
    const bool whole = stored && stored->hasSeasons(m_env.records().store().mainContext());
    auto fetched = std::make_shared<bool>(false);
    // Pictures and seasons are read when the answer is given, not when the show was looked up, so
    // the document reflects the store at that moment.
    auto answer = [env, done](const Show& show) {
        done(detailOf(env->records().store().mainContext(), show));
    };
    // Like every answer of the service, the stored copy comes on the next turn of the GUI loop,
    // never inside the caller's call; a fetched copy that is already there wins.
    if (whole)
        QMetaObject::invokeMethod(
            env,
            [answer, fetched, show = *stored] {
                if (!*fetched)
                    answer(show);
            },
            Qt::QueuedConnection);
    // The cache is turned off here because the stored copy is handled above; with it on, showNamed
    // would answer inside the caller's call.
    ShowLoader::showNamed(
        m_env, urlAlias, false,
        [answer, fetched](const Show& show) {
            *fetched = true;
            answer(show);
        },
        [done, answer, fallback = whole ? std::nullopt : stored](const AppError& error) {
            // fallback is empty when the stored copy was queued above, so that copy is not
            // delivered twice.
            if (fallback)
                answer(*fallback);
            done(error);
        });
}

// This and the two functions below are the only users of m_api; getShow fetches through the
// environment instead.
void StoredShowDetails::getFavoriteShows(const std::vector<ShowFavoritesDTO>& favorites,
                                         Completion<FavoriteShows> done) {
    m_api.getFavoriteShows(favorites, std::move(done));
}

void StoredShowDetails::getAvailableShows(std::optional<std::string> sort,
                                          std::map<std::string, ShowFilterValue> filters,
                                          PageHandler<AvailableShowsPage> onPage) {
    m_api.getAvailableShows(std::move(sort), std::move(filters), std::move(onPage));
}

void StoredShowDetails::getShowsFromCollectionByName(const std::string& name,
                                                     Completion<NamedCollectionShows> done) {
    m_api.getShowsFromCollectionByName(name, std::move(done));
}

} // namespace ostrel
