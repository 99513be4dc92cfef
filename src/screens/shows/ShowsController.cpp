#include "screens/shows/ShowsController.h"

#include "analytics/BrowseEvents.h"

#include "ui/text/Strings.h"

#include <utility>

namespace ostrel {

ShowsController::ShowsController(ShowListingViewModel& model, std::optional<std::vector<QString>> filters,
                                 bool hideFilters, ShowsActions actions,
                                 std::optional<QString> requestedFilter, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_filters(std::move(filters))
    , m_hideFilters(hideFilters)
    , m_actions(std::move(actions))
    , m_selection(hideFilters ? ShowFilter::all : initialFilter(m_filters)) {
    if (m_actions.chrome) {
        // The grid passes under the menu only where it is a bar at the bottom.
        FaderConfiguration configuration;
        configuration.fadeHome = false;
        configuration.fadeSecondaryButton = false;
        configuration.fadeNavOnlyOnCxR = true;
        m_fader = std::make_unique<NavigationScrollFader>(*m_actions.chrome);
        m_fader->applyConfiguration(configuration);
    }
    // A link's filter holds also where the theme hides the control: the control, hidden or not,
    // still picks the segment the link names.
    if (requestedFilter) {
        const ShowFilter requested = requestedShowFilter(*requestedFilter).value_or(ShowFilter::all);
        m_segment = segmentForFilter(m_filters, requested);
        m_selection = filterForSegment(m_filters, m_segment);
    } else if (!hideFilters) {
        m_segment = segmentForFilter(m_filters, m_selection);
    }
    m_linkPending = static_cast<bool>(m_actions.linkFailed);
    // Only this screen's own connections go when it does; a newer screen keeps listening.
    connect(&m_model, &ShowListingViewModel::modelDidUpdate, this, [this] {
        completeLink(nullptr);
        refresh();
    });
    connect(&m_model, &ShowListingViewModel::modelDidFailToLoad, this, [this](const AppError& error) {
        refresh();
        completeLink(&error);
    });
    m_model.screenOpened();
    if (!m_model.firstDataLoadRequestSent())
        m_model.loadAllShows();
    // A later visit after a failed load says so again: the run asks only once.
    if (m_model.finishedDataLoad())
        refresh();
    if (m_actions.checkAvailabilityWithoutLocation) {
        m_actions.checkAvailabilityWithoutLocation(m_lifetime.bind([this](bool available) {
            // A usable location decides by itself.
            if (m_actions.locationUsable() || available == m_availableByIP)
                return;
            m_availableByIP = available;
            didUpdateLiveAvailability();
        }));
    }
    // The page view names the filter a link chose, else the first configured filter as it is
    // written; without configured filters, a screen opened from the menu reports none.
    if (!m_actions.events)
        return;
    if (requestedFilter)
        m_actions.events->trackShowListing(rawValue(m_selection));
    else if (m_filters && !m_filters->empty())
        m_actions.events->trackShowListing(m_filters->front());
}

ShowsController::~ShowsController() {
    m_availability.dispose();
    m_model.screenClosed();
}

QStringList ShowsController::filterNames() const {
    QStringList names;
    if (m_filters)
        for (const auto& name : *m_filters)
            names << Strings::text(QStringLiteral("ShowFilter-") + name, name);
    return names;
}

void ShowsController::selectSegment(int index) {
    m_segment = index;
    m_selection = filterForSegment(m_filters, index);
    emit selectionChanged();
    refresh();
    emit filterChosen();
    if (m_actions.events)
        m_actions.events->trackShowListing(rawValue(m_selection));
}

bool ShowsController::hasLiveTile() const {
    if (!m_actions.liveTileOffered() || m_selection == ShowFilter::classic)
        return false;
    // Where the location is usable its station decides, even when the one found without it
    // would carry the stream.
    return m_actions.liveVideoAvailable() || (!m_actions.locationUsable() && m_availableByIP);
}

void ShowsController::didUpdateLiveAvailability() {
    emit selectionChanged(); // the tile's picture follows the location
    if (m_model.finishedDataLoad() || m_tiles.count() > 0)
        refresh();
}

void ShowsController::refresh() {
    const auto& shows = m_model.list(m_selection);
    m_tiles.setTiles(shows, hasLiveTile());
    if (!m_model.finishedDataLoad())
        return;
    // The message stands over the grid while the failed load left this filter without shows.
    if (!shows.empty())
        setState(ContentState::Ready);
    else
        setState(m_model.failed() ? ContentState::Failed : ContentState::Empty);
}

void ShowsController::completeLink(const AppError* error) {
    if (!std::exchange(m_linkPending, false))
        return;
    // Only a list the server had no data for fails the link; other failures end it quietly.
    if (error && error->code() == ErrorCode::serviceNoData)
        m_actions.linkFailed(QStringLiteral("Error ") + QString::fromStdString(error->description()) +
                             QStringLiteral(")"));
}

void ShowsController::setState(ContentState::Value state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void ShowsController::openTile(int row) {
    if (m_tiles.hasLiveTile() && row == 0) {
        if (!m_actions.locationUsable()) {
            if (m_actions.locationNeeded)
                m_actions.locationNeeded();
        } else if (m_actions.openLive) {
            m_actions.openLive();
        }
        return;
    }
    if (const ShowTile* tile = m_tiles.tileAt(row); tile && m_actions.openShow)
        m_actions.openShow(QString::fromStdString(tile->urlAlias), QString::fromStdString(tile->name));
}

std::optional<QString> ShowsController::screenTitle() const {
    return Strings::text(QStringLiteral("Shows-Header-Label-Title"), QStringLiteral("SHOWS"));
}

} // namespace ostrel
