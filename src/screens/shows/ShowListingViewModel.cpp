#include "screens/shows/ShowListingViewModel.h"

#include "foundation/Log.h"
#include "ui/tiles/ContentItems.h"

#include <algorithm>

namespace ostrel {

ShowListingViewModel::ShowListingViewModel(ShowsService& shows, QObject* parent)
    : QObject(parent)
    , m_service(&shows) {}

ShowListingViewModel::ShowListingViewModel(ShowListSource source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source)) {}

const ShowTileList& ShowListingViewModel::list(ShowFilter filter) const {
    switch (filter) {
    case ShowFilter::shows:
        return m_shows;
    case ShowFilter::novelas:
        return m_novelas;
    case ShowFilter::current:
        return m_current;
    case ShowFilter::classic:
        return m_classic;
    case ShowFilter::upcoming:
    case ShowFilter::all:
        return m_all;
    }
    return m_all;
}

ShowTileList* ShowListingViewModel::categoryList(const std::optional<std::string>& category) {
    if (!category)
        return nullptr;
    if (*category == "Current" || *category == "Upcoming")
        return &m_current;
    if (*category == "Classic")
        return &m_classic;
    if (*category == "Shows")
        return &m_shows;
    if (*category == "Novelas")
        return &m_novelas;
    return nullptr;
}

void ShowListingViewModel::loadAllShows() {
    m_requestSent = true;
    // The answers still coming for an earlier load are dropped.
    m_load.supersede();
    ++m_loadNumber;
    auto fail = m_load.bind([this](const AppError& error) {
        m_finished = true;
        m_failed = true;
        Log::error(error);
        emit modelDidFailToLoad(error);
    });
    auto deliver = m_load.bind([this](const std::vector<ShowFields>& fields, bool last) {
        m_finished = true;
        m_failed = false;
        LOG_DEBUG("Finished loading Show data: " + std::to_string(fields.size()) + " updated");
        updateCellModels(fields, last);
    });
    if (m_source) {
        m_source([fail, deliver](Result<ShowFieldsPage> page) mutable {
            if (!page)
                return fail(page.error());
            deliver(page->shows, page->last);
        });
        return;
    }
    m_service->getAvailableShows(std::string("sortTitle"), {},
                                 [fail, deliver](Result<AvailableShowsPage> page) mutable {
                                     if (!page)
                                         return fail(page.error());
                                     std::vector<ShowFields> fields;
                                     for (const auto& show : page->shows)
                                         fields.push_back(showFields(show, page->images));
                                     deliver(fields, page->isComplete);
                                 });
}

void ShowListingViewModel::updateCellModels(const std::vector<ShowFields>& shows, bool last) {
    std::vector<SharedShowTile> newModels;
    newModels.reserve(shows.size());
    for (const auto& show : shows)
        if (auto tile = makeShowTile(show))
            newModels.push_back(std::make_shared<const ShowTile>(std::move(*tile)));
    // A delivered show moves to the end of the lists it belongs in and leaves the others (its
    // category may have changed). One pass per list and page: catalogues run to thousands.
    std::unordered_map<std::string_view, const ShowTile*> delivered;
    bool listedBefore = false;
    for (const auto& tile : newModels) {
        delivered[tile->key()] = tile.get(); // the last copy of a show counts
        listedBefore = listedBefore || m_listed.count(tile->key()) > 0;
    }
    // While a first load grows the lists, no page names a show already listed, and the lists
    // are left as they stand.
    if (listedBefore)
        for (ShowTileList* list : lists())
            list->eraseIf([&](const ShowTile& t) { return delivered.count(t.key()) > 0; });
    for (const auto& tile : newModels) {
        if (delivered.at(tile->key()) != tile.get())
            continue;
        // The entry of an earlier tile of the show views that tile's key: it goes first.
        m_listed.erase(tile->key());
        m_listed.emplace(tile->key(), Listed{tile, m_loadNumber});
        m_all.append(tile);
        if (auto* list = categoryList(tile->category))
            list->append(tile);
    }
    if (last) {
        // Shows no longer offered leave every list: those this load did not deliver.
        auto gone = [this](const ShowTile& t) {
            const auto it = m_listed.find(t.key());
            return it == m_listed.end() || it->second.deliveredBy != m_loadNumber;
        };
        for (ShowTileList* list : lists())
            list->eraseIf(gone);
        std::erase_if(m_listed,
                      [this](const auto& entry) { return entry.second.deliveredBy != m_loadNumber; });
    }
    prefetch(newModels);
    emit modelDidUpdate(newModels);
}

void ShowListingViewModel::prefetch(const std::vector<SharedShowTile>& tiles) {
    if (!m_prefetch || m_screens == 0)
        return;
    m_prefetch->enqueue(tiles);
}

void ShowListingViewModel::screenOpened() {
    ++m_screens;
    prefetch(m_all.entries());
}

void ShowListingViewModel::screenClosed() {
    if (--m_screens == 0 && m_prefetch)
        m_prefetch->stop();
}

} // namespace ostrel
