#include "screens/shows/ShowListingViewModel.h"

#include "foundation/Log.h"
#include "ui/tiles/ContentItems.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace ostrel {

ShowListingViewModel::ShowListingViewModel(ShowsService& shows, QObject* parent)
    : QObject(parent)
    , m_service(shows) {}

const std::vector<ShowTile>& ShowListingViewModel::list(ShowFilter filter) const {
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

std::vector<ShowTile>* ShowListingViewModel::categoryList(const std::optional<std::string>& category) {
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
    const int generation = ++m_generation;
    m_delivered.clear();
    QPointer<ShowListingViewModel> self(this);
    m_service.getAvailableShows(
        std::string("sortTitle"), {}, [self, generation](Result<AvailableShowsPage> page) {
            if (!self || generation != self->m_generation)
                return;
            self->m_finished = true;
            if (!page) {
                self->m_failed = true;
                Log::error(page.error());
                emit self->modelDidFailToLoad(QString::fromStdString(page.error().description()));
                return;
            }
            self->m_failed = false;
            std::vector<ShowFields> fields;
            for (const auto& show : page->shows)
                fields.push_back(showFields(show, page->images));
            LOG_DEBUG("Finished loading Show data: " + std::to_string(fields.size()) + " updated");
            self->updateCellModels(fields, page->isComplete);
        });
}

static void file(std::vector<ShowTile>& list, const ShowTile& tile) {
    auto it = std::find(list.begin(), list.end(), tile);
    if (it != list.end())
        list.erase(it);
    list.push_back(tile);
}

static void removeNamed(std::vector<ShowTile>& list, const std::string& name) {
    std::erase_if(list, [&](const ShowTile& t) { return t.name == name; });
}

void ShowListingViewModel::updateCellModels(const std::vector<ShowFields>& shows, bool last) {
    std::vector<ShowTile> newModels;
    for (const auto& show : shows) {
        auto tile = makeShowTile(show);
        if (!tile)
            continue;
        newModels.push_back(*tile);
        // A show whose category changed leaves its old list.
        for (auto* list : {&m_current, &m_classic, &m_shows, &m_novelas})
            if (list != categoryList(tile->category))
                removeNamed(*list, tile->name);
        file(m_all, *tile);
        if (auto* list = categoryList(tile->category))
            file(*list, *tile);
        m_delivered.push_back(tile->name);
    }
    if (last) {
        // Shows no longer offered leave every list.
        const std::set<std::string> offered(m_delivered.begin(), m_delivered.end());
        for (auto* list : {&m_all, &m_current, &m_classic, &m_shows, &m_novelas})
            std::erase_if(*list, [&](const ShowTile& t) { return !offered.count(t.name); });
    }
    emit modelDidUpdate(newModels);
}

} // namespace ostrel
