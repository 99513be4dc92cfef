#pragma once

#include "foundation/Event.h"
#include "foundation/LifetimeGuard.h"
#include "screens/shows/ShowListingViewModel.h"
#include "ui/kit/ContentState.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/navigation/NavigationScrollFader.h"
#include "ui/navigation/ViewAnimator.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

namespace analytics {
class BrowseEvents;
}

/// What the shows screen asks of the rest of the app.
struct ShowsActions {
    std::function<void(const QString& urlAlias, const QString& name)> openShow;
    std::function<void()> openLive;
    /// Asks the viewer to let the app use the device's location.
    std::function<void()> locationNeeded;
    /// The brand offers the live stream's tile at all (configuration, theme, a live player).
    std::function<bool()> liveTileOffered = [] { return false; };
    /// The station at the device's location carries the stream.
    std::function<bool()> liveVideoAvailable = [] { return false; };
    /// The device's location can be used: the service runs, knows where it is and may.
    std::function<bool()> locationUsable = [] { return false; };
    /// Asks whether the station found without a location carries the stream.
    std::function<void(std::function<void(bool)>)> checkAvailabilityWithoutLocation;
    /// The container whose chrome fades while the grid scrolls; none leaves it alone.
    ChromeControl* chrome = nullptr;
    /// Where the page's views and taps are reported; none reports nothing.
    analytics::BrowseEvents* events = nullptr;
    /// Brings the first tiles in one after another; shared by every show listing of the run.
    ViewAnimator* appearance = nullptr;
    /// Tells the link that opened the screen why it could not be served; none for a screen
    /// opened from the menu.
    std::function<void(const QString& details)> linkFailed;
};

/// The show list: a grid of show tiles narrowed by the configured category filters. All shows
/// are asked for once a run; a failed load says so over an empty grid until a later answer.
class ShowsController : public QObject, public NavigationScreenDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shows screen's factory")
    Q_PROPERTY(ostrel::ShowTileListModel* tiles READ tiles CONSTANT FINAL)
    Q_PROPERTY(QStringList filterNames READ filterNames CONSTANT FINAL)
    Q_PROPERTY(int selectedSegment READ selectedSegment NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool filtersHidden READ filtersHidden CONSTANT FINAL)
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool locationUsable READ locationUsable NOTIFY selectionChanged FINAL)
    Q_PROPERTY(ostrel::NavigationScrollFader* fader READ fader CONSTANT FINAL)
    Q_PROPERTY(ViewAnimator* appearance READ appearance CONSTANT FINAL)

public:
    ShowsController(ShowListingViewModel& model, std::optional<std::vector<QString>> filters,
                    bool hideFilters, ShowsActions actions,
                    std::optional<QString> requestedFilter = std::nullopt, QObject* parent = nullptr);
    ~ShowsController() override;

    ShowTileListModel* tiles() { return &m_tiles; }
    /// The segments' titles, in the configured order.
    QStringList filterNames() const;
    int selectedSegment() const { return m_segment; }
    bool filtersHidden() const { return m_hideFilters; }
    ContentState::Value state() const { return m_state; }
    bool locationUsable() const { return m_actions.locationUsable(); }
    ShowFilter selection() const { return m_selection; }
    NavigationScrollFader* fader() const { return m_fader.get(); }
    ViewAnimator* appearance() const { return m_actions.appearance; }

    Q_INVOKABLE void selectSegment(int index);
    /// A show tile opens its page; the live tile plays the local station where the device's
    /// location can be used, else asks for it.
    Q_INVOKABLE void openTile(int row);
    /// Live availability changed: the live tile may come or go.
    void didUpdateLiveAvailability();
    /// Ends with the screen: the subscription that calls `didUpdateLiveAvailability`.
    void keepAvailabilitySubscription(Disposable subscription) { m_availability = subscription; }
    bool hasLiveTile() const;

    std::optional<QString> screenTitle() const override;
    bool supportsFadeOnScroll() const override { return true; }
    QString styleName() const override { return QStringLiteral("shows"); }

signals:
    void selectionChanged();
    /// The viewer picked a filter.
    void filterChosen();
    void stateChanged();

private:
    void refresh();
    void setState(ContentState::Value state);
    /// The first answer of the list after a link opened the screen ends the link's request.
    void completeLink(const AppError* error);

    ShowListingViewModel& m_model;
    std::optional<std::vector<QString>> m_filters;
    bool m_hideFilters;
    ShowsActions m_actions;
    std::unique_ptr<NavigationScrollFader> m_fader;
    ShowFilter m_selection;
    int m_segment = 0;
    ContentState::Value m_state = ContentState::Loading;
    bool m_availableByIP = false;
    bool m_linkPending = false;
    Disposable m_availability;
    ShowTileListModel m_tiles;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
