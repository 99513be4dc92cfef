#pragma once

#include "screens/schedule/ScheduleTable.h"
#include "screens/schedule/ScheduleViewModel.h"
#include "ui/kit/ContentState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

/// What the schedule beside the live player asks of the rest of the app.
struct LiveScheduleActions {
    std::function<void()> trackPageView;
    /// Closes the panel; none for the schedule embedded under the picture.
    std::function<void()> close;
    bool hidesShowName = true;
};

/// The schedule that goes with the live player: the panel over it, or the table under its
/// picture. It loads the current time step's window into a model of its own each time it shows;
/// live rows carry the live marker but no play button, as the stream already plays.
class LiveScheduleController : public QObject, public ScheduleViewModelDelegate, public ScheduleTableOwner {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live player's schedule factory")
    Q_PROPERTY(ostrel::ScheduleTable* table READ table CONSTANT FINAL)
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool updated READ updated NOTIFY updatedChanged FINAL)
    Q_PROPERTY(bool collapsable READ cellsAreCollapsable NOTIFY layoutChanged FINAL)

public:
    LiveScheduleController(ScheduleSource& source, LiveScheduleActions actions, QObject* parent = nullptr);
    ~LiveScheduleController() override;

    ScheduleTable* table() { return m_table.get(); }
    ScheduleViewModel& model() { return m_model; }
    ContentState::Value state() const;
    QString emptyTitle() const { return m_model.emptyTitle(); }
    QString emptyMessage() const { return m_model.emptyMessage(); }
    /// A schedule answer has arrived: the embedded table fades in.
    bool updated() const { return m_updated; }

    /// Loads the current window again and reads live availability; on every appearance.
    Q_INVOKABLE void refreshSchedule();
    Q_INVOKABLE void setRegularByRegular(bool regular);
    Q_INVOKABLE void close();

    bool cellsAreCollapsable() const override { return !m_regularByRegular; }
    std::optional<IndexPath> expandedIndexPath() const override { return m_table->expandedIndexPath(); }
    void scheduleDidUpdate(ScheduleViewModel& model, const std::vector<int>& sections, bool first,
                           bool animated, bool replacedAll) override;
    ScheduleViewModel& scheduleTableViewModel() override { return m_model; }
    bool liveVideoAvailable() const override { return m_liveVideoAvailable; }
    bool shouldDisplayPlayButton() const override { return false; }

signals:
    void stateChanged();
    void updatedChanged();
    void layoutChanged();

private:
    LiveScheduleActions m_actions;
    ScheduleViewModel m_model;
    std::unique_ptr<ScheduleTable> m_table;
    bool m_liveVideoAvailable = false;
    bool m_regularByRegular = false;
    bool m_updated = false;
};

} // namespace ostrel
