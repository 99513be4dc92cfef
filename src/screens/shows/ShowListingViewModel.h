#pragma once

#include "api/ContentServices.h"
#include "foundation/LifetimeGuard.h"
#include "screens/shows/ShowFilter.h"
#include "screens/shows/ShowPagePrefetch.h"
#include "ui/tiles/ShowTileModel.h"

#include <QObject>

#include <array>
#include <string_view>
#include <unordered_map>

namespace ostrel {

/// One delivery of available shows, as tile fields; `last` ends the list.
struct ShowFieldsPage {
    std::vector<ShowFields> shows;
    bool last = false;
};
/// Where the show list comes from: it hands over deliveries until one is the last or fails.
using ShowListSource = std::function<void(std::function<void(Result<ShowFieldsPage>)> onPage)>;

/// All available shows, filed by category. One for the whole run, so its lists outlive the
/// screen; every shows screen listens to it while it lives.
class ShowListingViewModel : public QObject {
    Q_OBJECT

public:
    explicit ShowListingViewModel(ShowsService& shows, QObject* parent = nullptr);
    explicit ShowListingViewModel(ShowListSource source, QObject* parent = nullptr);

    bool firstDataLoadRequestSent() const { return m_requestSent; }
    bool finishedDataLoad() const { return m_finished; }
    bool failed() const { return m_failed; }

    // A show in two lists is one tile, shared with the grids that show it.
    const ShowTileList& currentShowCellModels() const { return m_current; }
    const ShowTileList& classicShowCellModels() const { return m_classic; }
    const ShowTileList& allShowCellModels() const { return m_all; }
    const ShowTileList& showsCellModels() const { return m_shows; }
    const ShowTileList& novelasCellModels() const { return m_novelas; }
    const ShowTileList& list(ShowFilter filter) const;

    /// Asks for every available show again; results come page by page.
    void loadAllShows();
    /// Files one delivery; `last` drops the shows that are no longer offered.
    void updateCellModels(const std::vector<ShowFields>& shows, bool last);

    /// Warms the pages of the delivered shows while a shows screen is open.
    void setPrefetch(ShowPagePrefetch* prefetch) { m_prefetch = prefetch; }
    /// A shows screen opened: the listed shows' pages are warmed (again, where they are stale).
    void screenOpened();
    /// The last shows screen closed: the warming stops.
    void screenClosed();

signals:
    void modelDidUpdate(const std::vector<ostrel::SharedShowTile>& newModels);
    void modelDidFailToLoad(const ostrel::AppError& error);

private:
    ShowTileList* categoryList(const std::optional<std::string>& category);
    std::array<ShowTileList*, 5> lists() { return {&m_all, &m_current, &m_classic, &m_shows, &m_novelas}; }

    void prefetch(const std::vector<SharedShowTile>& tiles);

    ShowsService* m_service = nullptr; ///< the content API, when there is no source
    ShowPagePrefetch* m_prefetch = nullptr;
    int m_screens = 0;
    ShowListSource m_source;
    bool m_requestSent = false;
    bool m_finished = false;
    bool m_failed = false;
    /// The number of the latest load, which each listed show keeps from the load that delivered it,
    /// so that the last page can take away the shows no longer delivered. Not a guard: late
    /// answers are `m_load`'s.
    int m_loadNumber = 0;
    /// A listed show and the load that last delivered it.
    struct Listed {
        SharedShowTile tile;
        int deliveredBy = 0;
    };
    /// Every listed show by its key, which views the key of the tile held beside it.
    std::unordered_map<std::string_view, Listed> m_listed;
    ShowTileList m_current, m_classic, m_all, m_shows, m_novelas;
    /// Superseded by each load.
    LifetimeGuard m_load;
};

} // namespace ostrel
