#pragma once

#include "screens/schedule/ScheduleScrollCoordinator.h"
#include "screens/schedule/ScheduleTable.h"
#include "screens/schedule/ScheduleViewModel.h"
#include "ui/kit/ContentState.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

/// What the schedule screen asks of the rest of the app.
struct ScheduleActions {
    std::function<void()> openLive;
    std::function<void()> trackPageView;
    /// Shared by the schedule tables of the run.
    ViewAnimator* appearance = nullptr;
    bool hidesShowName = true;
};

/// The schedule screen: the date strip over the station's schedule table, with the day-part
/// pictures behind. It reads the app's shared schedule model, fetches when it is made and again
/// whenever the local station becomes known, and keeps strip, table and pictures in step through
/// its scroll coordinator.
class ScheduleController : public QObject,
                           public NavigationScreenDelegate,
                           public ScheduleViewModelDelegate,
                           public ScheduleTableOwner,
                           public ScheduleScrollCoordinatorDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the schedule screen's factory")
    Q_PROPERTY(ostrel::ScheduleTable* table READ table CONSTANT FINAL)
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged FINAL)
    Q_PROPERTY(double dayWidth READ dateCellWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double stripInset READ dateCollectionInset NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double dawnAlpha READ dawnAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(double daytimeAlpha READ daytimeAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(double primetimeAlpha READ primetimeAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(double latenightAlpha READ latenightAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(QString backgroundImage READ backgroundImage NOTIFY alphasChanged FINAL)
    Q_PROPERTY(bool wideBackgrounds READ wideBackgrounds NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool collapsable READ cellsAreCollapsable NOTIFY layoutChanged FINAL)

public:
    ScheduleController(ScheduleViewModel& model, Clock& clock, ScheduleActions actions,
                       QObject* parent = nullptr);
    ~ScheduleController() override;

    ScheduleTable* table() { return m_table.get(); }
    ScheduleScrollCoordinator* coordinator() { return m_coordinator.get(); }
    ContentState::Value state() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QVariantList days() const;
    double dawnAlpha() const { return m_coordinator->alpha(ScheduleDayPart::dawn); }
    double daytimeAlpha() const { return m_coordinator->alpha(ScheduleDayPart::day); }
    double primetimeAlpha() const { return m_coordinator->alpha(ScheduleDayPart::primetime); }
    double latenightAlpha() const { return m_coordinator->alpha(ScheduleDayPart::latenight); }
    /// The picture of the day part the schedule is heading into, under the four that fade.
    QString backgroundImage() const;
    bool wideBackgrounds() const { return m_landscape && m_regularByRegular; }

    /// The window's layout: the strip's width, the size class and the orientation.
    Q_INVOKABLE void setLayout(double stripWidth, bool regularByRegular, bool landscape);
    Q_INVOKABLE void setStripOffset(double x) { m_stripX = x; }
    Q_INVOKABLE void stripWillBeginDragging();
    /// Where the strip, released at `velocity` (points per millisecond), comes to rest.
    Q_INVOKABLE double stripRestingOffset(double x, double velocity) const;
    /// The strip stands still at `x` after any movement of the viewer's.
    Q_INVOKABLE void stripDidRest(double x);
    Q_INVOKABLE void selectDay(int index);
    /// The joint movement of strip and table asked by `bothScrollRequested` has ended.
    Q_INVOKABLE void bothMovementsEnded();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    /// Fetches the schedule again; the app calls it when the local station becomes known.
    void refreshScheduleData();

    // NavigationScreenDelegate
    std::optional<QString> screenTitle() const override;
    QString styleName() const override { return QStringLiteral("schedule"); }
    // ScheduleViewModelDelegate and ScheduleTableOwner
    bool cellsAreCollapsable() const override { return !m_regularByRegular; }
    std::optional<IndexPath> expandedIndexPath() const override { return m_table->expandedIndexPath(); }
    void scheduleDidUpdate(ScheduleViewModel& model, const std::vector<int>& sections, bool first,
                           bool animated, bool replacedAll) override;
    ScheduleViewModel& scheduleTableViewModel() override { return m_model; }
    bool liveVideoAvailable() const override;
    bool shouldDisplayPlayButton() const override { return true; }
    // ScheduleScrollCoordinatorDelegate
    double dateCellWidth() const override;
    double dateCollectionInset() const override;
    double dateCollectionContentX() const override { return m_stripX; }
    void handleAlphaUpdates() override { emit alphasChanged(); }
    void handleDateCollectionOffsetUpdate(bool animated) override;
    void handleScheduleTableOffsetUpdate(bool animated) override;
    void handleBothOffsetUpdates(bool animated) override;

signals:
    void stateChanged();
    void daysChanged();
    void layoutChanged();
    void alphasChanged();
    void stripScrollRequested(double x, bool animated);
    void bothScrollRequested(double tableY, double stripX);

private:
    void fetch();
    void daysMoved();

    ScheduleViewModel& m_model;
    ScheduleActions m_actions;
    std::unique_ptr<ScheduleTable> m_table;
    std::unique_ptr<ScheduleScrollCoordinator> m_coordinator;
    double m_stripWidth = 0;
    double m_stripX = 0;
    bool m_regularByRegular = false;
    bool m_landscape = false;
    bool m_didReloadData = false;
    std::uint64_t m_appliedRevision = 0;
};

} // namespace ostrel
