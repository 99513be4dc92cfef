#pragma once

#include "api/ContentServices.h"
#include "foundation/LifetimeGuard.h"
#include "ui/tiles/TileShelf.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

namespace ostrel {

struct TileEnvironment;

/// The editorial shelves below a show's videos: the show's collection of collections, asked for
/// again with each answer about the show. Only the newest request's answer counts; a shelf keeps
/// its tiles from answer to answer, and an answer without shelves keeps the ones shown.
class ShowEditorialShelves : public QObject {
public:
    /// Without `collections` the page has no editorial shelves.
    ShowEditorialShelves(CollectionsService* collections, std::shared_ptr<const TileEnvironment> tiles,
                         QObject* parent = nullptr);

    /// Asks for the shelves the show's phone and tablet companion names; a show that names none
    /// keeps the shelves it has.
    void load(const ShowDetail& detail);
    TileShelfListModel* model() { return &m_shelves; }
    TileShelf* shelfAt(int row) const { return m_shelves.shelfAt(row); }

private:
    void apply(const CollectionOfCollections& page);

    CollectionsService* m_collections;
    std::shared_ptr<const TileEnvironment> m_tiles;
    std::map<std::string, std::unique_ptr<TileShelf>> m_byKey;
    TileShelfListModel m_shelves;
    /// Superseded by every load: a newer show detail drops the older shelves' answer.
    LifetimeGuard m_load;
};

} // namespace ostrel
