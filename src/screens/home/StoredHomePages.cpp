/*
 * Builds the home screen's data from stored records: the shelves and carousel slides of a page,
 * and a viewer's continue-watching and favourites shelves. A page load waits for a collections
 * snapshot, then walks its members inside one store read, where the free helpers turn records into
 * display values. The viewer's shelves come from a chain of two provider calls that share one
 * vector: the watches step appends first and hands on, and the favourites step gives the answer.
 * Failures in that chain shorten the list, while a page load or a slide fetch reports its error to
 * the caller.
 */
#include "screens/home/StoredHomePages.h"

#include "content/ContentEnvironment.h"
#include "content/load/CollectionsOfCollections.h"
#include "content/load/Slides.h"
#include "content/model/Image.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"
#include "foundation/FirstAnswer.h"
#include "net/UrlEncoding.h"
#include "ui/text/Strings.h"
#include "ui/tiles/StoredItems.h"

namespace ostrel {
namespace {

// An absent value and a stored empty string both become an empty QString, so callers that must
// tell them apart have to test the optional first.
QString text(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(""));
}

/// The full-size picture: the carousel is drawn as wide as the window.
QUrl originalUrl(Context& c, const std::optional<RowId>& row) {
    // The result is an empty QUrl when the row is unset, when no image record is found for it, or
    // when the record has no original URL.
    if (!row)
        return {};
    auto image = c.get<Image>(*row);
    return image && image->urlForOriginal ? parseUrlOr(*image->urlForOriginal) : QUrl();
}

// Slides keep the order in which memberRecords yields them, and none is dropped: one with missing
// texts, pictures or show is still returned with those fields empty.
std::vector<HomeSlide> storedSlides(Context& c, const SlideCollection& collection) {
    std::vector<HomeSlide> out;
    for (const Slide& stored : c.memberRecords<Slide>(SlideCollection::slides(), collection.row)) {
        HomeSlide slide;
        slide.id = stored.id.value_or("");
        slide.headline = text(stored.headline);
        slide.showName = text(stored.showName);
        slide.tuneIn = text(stored.tuneIn);
        slide.description = text(stored.slideDescription);
        slide.image = originalUrl(c, stored.image);
        slide.compactImage = originalUrl(c, stored.compactImage);
        slide.ctaTitle = text(stored.ctaTitle);
        slide.link = stored.ctaLink.value_or("");
        // The raw type is kept beside the converted one, and hasDestination tells a slide without
        // a type from one whose destination is merely the default value.
        slide.destinationText = stored.ctaDestinationType;
        slide.hasDestination = stored.ctaDestinationType.has_value();
        if (stored.ctaDestinationType)
            slide.destination = callToActionDestinationFromRaw(*stored.ctaDestinationType);
        if (stored.show)
            if (auto show = c.get<Show>(*stored.show)) {
                // The id is set for whatever show is found, but the alias needs an active, named
                // show of the TV front end. An inactive show therefore gives a slide with a showId
                // and no showAlias.
                slide.showId = show->id;
                if (show->active.value_or(false) && show->name && show->isFrontEndTV())
                    slide.showAlias = show->name;
            }
        out.push_back(std::move(slide));
    }
    return out;
}

// An empty result means no tile could be made from the show's fields; both callers then leave the
// show out of their shelf.
std::optional<ShowTile> tileOf(Context& c, const Show& show) {
    return makeShowTile(showFields(c, show));
}

/// An editorial shelf's title: its own, else "Latest Episodes" or "Latest Clips" for a latest shelf.
QString videoShelfTitle(const VideoCollection& collection, bool latest) {
    // Presence decides, not content: a display title that is stored but empty is used as it is and
    // does not lead to the "Latest" wording.
    if (collection.displayTitle)
        return text(collection.displayTitle);
    if (!latest)
        return {};
    return QStringLiteral("Latest ") +
           (collection.isFullEpisodes.value_or(false) ? QStringLiteral("Episodes") : QStringLiteral("Clips"));
}

/// Videos of shows meant for the TV front end; shown only while one of them is viewable.
std::optional<HomeShelf> videoShelf(Context& c, const std::string& key, const VideoCollection& collection,
                                    const std::optional<std::string>& userId, double now) {
    // The key is matched by case-sensitive substring, so "home-latest-clips" counts as a latest
    // shelf and "Latest-Clips" does not. It affects the fallback title alone, not which videos are
    // taken.
    const bool latest =
        key.find("latest-episodes") != std::string::npos || key.find("latest-clips") != std::string::npos;
    HomeShelf shelf{key, videoShelfTitle(collection, latest)};
    bool viewable = false;
    for (const Video& video : c.memberRecords<Video>(VideoCollection::videos(), collection.row)) {
        // A video without a show, or whose show record is not found, is left out just like one of
        // a show not meant for the TV front end.
        auto show = video.show ? c.get<Show>(*video.show) : std::nullopt;
        if (!show || !show->isFrontEndTV())
            continue;
        // Viewability is gathered for the shelf as a whole and does not filter it. With three
        // videos of which one is viewable, all three are listed; with none viewable, the shelf is
        // withheld.
        viewable = viewable || video.viewable(now);
        shelf.videos.push_back(videoItem(c, video, userId));
    }
    if (!viewable)
        return std::nullopt;
    return shelf;
}

// Walks the snapshot's members once and sorts each by kind, so the shelves come out in snapshot
// order. Members whose typed record is not found, or whose shelf would have nothing to show, leave
// no gap or placeholder.
HomePage storedPage(Context& c, const CollectionsSnapshot& snapshot, const std::optional<std::string>& userId,
                    double now) {
    HomePage page;
    for (const Collection& member : snapshot.nonEmptyCollections(c)) {
        // The name falls back to the member's id and then to an empty string. It becomes the
        // shelf's key, and its wording also decides below whether a video shelf is a latest one
        // and whether slides feed the carousel.
        const std::string name = member.name(c).value_or(member.id.value_or(""));
        if (member.isShowCollection() && member.showCollection) {
            auto collection = c.get<ShowCollection>(*member.showCollection);
            if (!collection)
                continue;
            // The third value is true for shelves filled with show tiles, here and in
            // loadFavorites; video shelves leave it at its default.
            HomeShelf shelf{name, text(collection->displayTitle), true};
            for (const Show& show : c.memberRecords<Show>(ShowCollection::allShows(), collection->row))
                if (show.isFrontEndTV())
                    if (auto tile = tileOf(c, show))
                        shelf.shows.push_back(*tile);
            if (!shelf.shows.empty())
                page.shelves.push_back(std::move(shelf));
        } else if (member.isVideoCollection() && member.videoCollection) {
            if (auto collection = c.get<VideoCollection>(*member.videoCollection))
                if (auto shelf = videoShelf(c, name, *collection, userId, now))
                    page.shelves.push_back(std::move(*shelf));
        } else if (member.isSlideCollection() && member.slideCollection &&
                   name.find("dynamic") != std::string::npos) {
            // Slides are assigned, not appended: if two slide collections have "dynamic" in their
            // names, the later one replaces the first. A slide collection without that word adds
            // nothing to the page.
            if (auto slides = c.get<SlideCollection>(*member.slideCollection))
                page.slides = storedSlides(c, *slides);
        }
    }
    return page;
}

} // namespace

// The name is taken as a function and asked for at each slide fetch, so a changed configuration is
// picked up without rebuilding this object. Leaving it out is allowed and yields an empty name.
StoredHomePages::StoredHomePages(ContentEnvironment& env, std::function<QString()> carouselName,
                                 QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_carouselName(std::move(carouselName)) {}

void StoredHomePages::fetchHomepageSlides(std::function<void(std::vector<HomeSlide>)> onSuccess,
                                          std::function<void(const AppError&)> onFailure) {
    constexpr int kCarouselRange = 10;
    const QString name = m_carouselName ? m_carouselName() : QString();
    Slides::homepageCollection(m_env, name.toStdString(), kCarouselRange,
                               m_lifetime.bind([this, onSuccess](const SlideCollection& collection) {
                                   // This reads through the store's main context, whereas page and
                                   // shelf loads go through read().
                                   onSuccess(storedSlides(m_env.records().store().mainContext(), collection));
                               }),
                               m_lifetime.bind([onFailure](const AppError& error) { onFailure(error); }));
}

// No value means that there is no user state at all; otherwise the id is taken from the state at
// the moment of the call.
std::optional<std::string> StoredHomePages::currentUserId() const {
    if (auto state = m_env.userIds->currentUserIDState())
        return state->currentID;
    return std::nullopt;
}

void StoredHomePages::loadPage(const std::string& name, Completion<HomePage> done) {
    // The failure callback holds its own copy of the completion, since the success callback
    // captures another and either of the two may be the one to answer.
    auto failed = std::make_shared<Completion<HomePage>>(done);
    CollectionsOfCollections::queueCollectionsLoad(
        m_env, name, m_lifetime.bind([this, done](CollectionsPointer snapshot) {
            // User and time are taken once, before the read, so that each shelf of the page is
            // judged for the same viewer at the same instant.
            const auto userId = currentUserId();
            const double now = m_env.now();
            // The result is inspected right after the call, so the callback has run by then and
            // may capture the locals by reference.
            auto page = m_env.records().store().read<HomePage>(
                [&](Context& c) { return storedPage(c, *snapshot, userId, now); });
            if (!page.ok()) {
                done(page.error());
                return;
            }
            done(std::move(page).value());
        }),
        m_lifetime.bind([failed](const AppError& error) { (*failed)(error); }));
}

// The callback has no error argument: a provider failure, a failed read or an empty list just
// means one shelf fewer, so the answer holds zero, one or two shelves.
void StoredHomePages::loadViewerShelves(const std::optional<std::string>& userId,
                                        std::function<void(std::vector<HomeShelf>)> done) {
    auto state = m_env.userIds->currentUserIDState();
    // The request must be for the user who is current now. If it names "a" while the state holds
    // "b", the answer is an empty list and no provider is asked.
    if (!userId || !state || state->currentID != *userId) {
        // Answers never come inside the caller's call.
        QMetaObject::invokeMethod(
            this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    // Continue watching first, then favourites, one after the other.
    auto shelves = std::make_shared<std::vector<HomeShelf>>();
    // Once the adapter has gone, each step still answers with the shelves it has.
    const LifetimeGuard::Token alive = m_lifetime.token();
    // Both outcomes of the watches request end in this step. The state is copied into it because
    // the provider may answer after the local one has gone out of scope.
    auto next = [this, alive, state = *state, shelves, done] {
        if (alive.alive())
            loadFavorites(state, shelves, done);
        else
            done(*shelves);
    };
    // A provider may answer again; each step counts its first answer only.
    auto [read, failed] = firstAnswerOf(
        [this, alive, shelves, next, user = *userId](const WatchCollection& collection) {
            // With the adapter gone, m_env must not be reached through `this`, so the read is
            // skipped, but next() below still runs and the caller gets an answer.
            if (alive.alive()) {
                const double now = m_env.now();
                auto shelf = m_env.records().store().read<HomeShelf>([&](Context& c) {
                    HomeShelf out{
                        kContinueWatchingShelf,
                        Strings::text(QStringLiteral("Favorites-ContinueWatchingSection-Label-Title"),
                                      QStringLiteral("Continue Watching"))};
                    for (const Watch& watch : Watches::watchesForContinueWatchingList(c, collection, now))
                        if (auto video = watch.video ? c.get<Video>(*watch.video) : std::nullopt) {
                            // Unlike an editorial shelf, this one filters video by video: those no
                            // longer viewable are dropped. Watches without a video, or whose
                            // record is not found, were skipped just before.
                            if (video->viewable(now))
                                out.videos.push_back(videoItem(c, *video, user));
                            else
                                LOG_DEBUG("Continue Watching item not displayed because video is no "
                                          "longer viewable");
                        }
                    return out;
                });
                // A failed read and an empty shelf are treated alike, so no bare heading is handed
                // to the screen.
                if (shelf.ok() && !shelf.value().videos.empty())
                    shelves->push_back(std::move(shelf).value());
            }
            next();
        },
        [next](const AppError& error) {
            LOG_ERROR("HomeContinueWatchingModel: error getting continue watching list: " +
                      error.description());
            // An error here costs the viewer this shelf alone; favourites are still loaded.
            next();
        });
    m_env.watches->provider().getCollection(*state, true, read, failed);
}

// Last step of the chain: it appends to the vector the watches step may already have filled, and
// it calls `done` on success and on failure.
void StoredHomePages::loadFavorites(const UserIdState& state, std::shared_ptr<std::vector<HomeShelf>> shelves,
                                    std::function<void(std::vector<HomeShelf>)> done) {
    auto [read, failed] = firstAnswerOf(
        [this, alive = m_lifetime.token(), shelves, done](const FavoriteCollection& collection) {
            if (alive.alive()) {
                auto shelf = m_env.records().store().read<HomeShelf>([&](Context& c) {
                    HomeShelf out{kFavoritesShelf,
                                  Strings::text(QStringLiteral("Favorites-FavoritesSection-Label-Title"),
                                                QStringLiteral("Favorites")),
                                  true};
                    // A favourite needs a show, a stored record of it and a tile made from it; if
                    // one of these is lacking it is passed over and the others keep their order.
                    for (const Favorite& favorite : Favorites::favoritesForFavoritesPage(c, collection))
                        if (auto show = favorite.show ? c.get<Show>(*favorite.show) : std::nullopt)
                            if (auto tile = tileOf(c, *show))
                                out.shows.push_back(*tile);
                    return out;
                });
                if (shelf.ok() && !shelf.value().shows.empty())
                    shelves->push_back(std::move(shelf).value());
            }
            done(*shelves);
        },
        [shelves, done](const AppError& error) {
            LOG_ERROR("HomeFavoritesModel: error getting favorites list: " + error.description());
            // The continue-watching shelf, if there is one, is still delivered when favourites
            // fail.
            done(*shelves);
        });
    m_env.favorites->provider().getCollection(state, true, read, failed);
}

} // namespace ostrel
