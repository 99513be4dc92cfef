#include "screens/show/ShowEditorialShelves.h"

#include "foundation/Log.h"
#include "ui/text/Strings.h"

namespace ostrel {

static constexpr int kEditorialRange = 20;

/// A tile whose model says its title is not the show's (a clip or an extra) takes its own title,
/// and the show's name moves to the line below it: the shelf's tiles would otherwise all read as
/// the show's name.
static void titleWithOwnTitle(VideoViewModel& video, VideoTileState& state) {
    const QString own = QString::fromStdString(video.video().title.value_or(""));
    if (video.titleIsShowTitle() || own.isEmpty())
        return;
    if (state.showsOptionalSubtitle)
        state.optionalSubtitle = state.title;
    state.title = own;
}

ShowEditorialShelves::ShowEditorialShelves(CollectionsService* collections,
                                           std::shared_ptr<const TileEnvironment> tiles, QObject* parent)
    : QObject(parent)
    , m_collections(collections)
    , m_tiles(std::move(tiles)) {}

/// The name of the show's collection of collections, through its phone and tablet companion.
static std::optional<std::string> showCollectionName(const ShowDetail& detail) {
    const IOSPropertiesDTO* ios =
        relatedRecord(detail.show.relationships, "iosProperties", detail.iosProperties);
    const CollectionDTO* collection =
        ios ? relatedRecord(ios->relationships, "showCollection", detail.collections) : nullptr;
    return collection ? std::optional<std::string>(collection->name) : std::nullopt;
}

void ShowEditorialShelves::load(const ShowDetail& detail) {
    const auto name = showCollectionName(detail);
    if (!m_collections || !name)
        return;
    m_load.supersede();
    m_collections->getCollectionOfCollections(
        *name, kEditorialRange, m_load.bind([this, name = *name](Result<CollectionOfCollections> page) {
            if (!page) {
                LOG_ERROR("ShowEditorialShelves: shelves of " + name + ": " + page.error().description());
                return;
            }
            apply(*page);
        }));
}

void ShowEditorialShelves::apply(const CollectionOfCollections& page) {
    std::vector<TileShelf*> shelves;
    for (const CollectionDTO& child : page.children) {
        const auto showsShows = shelfShowsShows(child);
        if (!showsShows || memberIds(child).empty())
            continue;
        auto& shelf = m_byKey[child.name + (*showsShows ? "#shows" : "#videos")];
        if (!shelf) {
            shelf = std::make_unique<TileShelf>(child.name, *showsShows);
            shelf->videos()->setEnvironment(m_tiles);
            shelf->videos()->setRelabel(titleWithOwnTitle);
        }
        fillShelf(*shelf, child, page, VideoDisplayType::global);
        if (shelf->title().isEmpty())
            shelf->setTitle(Strings::text(QStringLiteral("VideoCell-Shelf-Editorials")));
        if (shelf->hasItems())
            shelves.push_back(shelf.get());
    }
    // An answer without shelves keeps the ones shown.
    if (!shelves.empty())
        m_shelves.setRows(std::move(shelves));
}

} // namespace ostrel
