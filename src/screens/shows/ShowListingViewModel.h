#pragma once

#include "api/ContentServices.h"
#include "foundation/LifetimeGuard.h"
#include "screens/shows/ShowFilter.h"
#include "screens/shows/ShowPagePrefetch.h"
#include "ui/tiles/ShowTileModel.h"

#include <QObject>

#include <unordered_set>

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

    const std::vector<ShowTile>& currentShowCellModels() const { return m_current; }
    const std::vector<ShowTile>& classicShowCellModels() const { return m_classic; }
    const std::vector<ShowTile>& allShowCellModels() const { return m_all; }
    const std::vector<ShowTile>& showsCellModels() const { return m_shows; }
    const std::vector<ShowTile>& novelasCellModels() const { return m_novelas; }
    const std::vector<ShowTile>& list(ShowFilter filter) const;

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
    void modelDidUpdate(const std::vector<ostrel::ShowTile>& newModels);
    void modelDidFailToLoad(const ostrel::AppError& error);

private:
    std::vector<ShowTile>* categoryList(const std::optional<std::string>& category);

    void prefetch(const std::vector<ShowTile>& tiles);

    ShowsService* m_service = nullptr; ///< the content API, when there is no source
    ShowPagePrefetch* m_prefetch = nullptr;
    int m_screens = 0;
    ShowListSource m_source;
    bool m_requestSent = false;
    bool m_finished = false;
    bool m_failed = false;
    std::vector<std::string> m_delivered;
    std::unordered_set<std::string> m_listed; ///< the keys of the listed shows
    std::vector<ShowTile> m_current, m_classic, m_all, m_shows, m_novelas;
    /// Superseded by each load.
    LifetimeGuard m_load;
};

} // namespace ostrel
