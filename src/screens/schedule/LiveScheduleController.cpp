#include "screens/schedule/LiveScheduleController.h"

#include "ui/kit/ContentState.h"

namespace ostrel {

LiveScheduleController::LiveScheduleController(ScheduleSource& source, LiveScheduleActions actions,
                                               QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_model(source) {
    ScheduleTable::Actions tableActions;
    tableActions.hidesShowName = m_actions.hidesShowName;
    // Never run here, so the rows show at once.
    tableActions.appearance = nullptr;
    m_table = std::make_unique<ScheduleTable>(*this, *source.clock, std::move(tableActions));
    m_model.setDelegate(this);
    connect(&m_model, &ScheduleViewModel::stateChanged, this, &LiveScheduleController::stateChanged);
}

LiveScheduleController::~LiveScheduleController() {
    m_model.setDelegate(nullptr);
}

ContentState::Value LiveScheduleController::state() const {
    switch (m_model.state()) {
    case ScheduleViewModel::State::ready:
        return ContentState::Ready;
    case ScheduleViewModel::State::empty:
        return ContentState::Empty;
    case ScheduleViewModel::State::failed:
        return ContentState::Failed;
    case ScheduleViewModel::State::loading:
        break;
    }
    return ContentState::Loading;
}

void LiveScheduleController::refreshSchedule() {
    fetchSchedule(m_model.source(), &m_model, currentWindow(m_model.source()));
    m_liveVideoAvailable = m_model.source().liveVideoAvailable();
    if (m_actions.trackPageView)
        m_actions.trackPageView();
}

void LiveScheduleController::setRegularByRegular(bool regular) {
    if (regular == m_regularByRegular)
        return;
    m_regularByRegular = regular;
    emit layoutChanged();
    m_table->redisplayCells();
}

void LiveScheduleController::close() {
    if (m_actions.close)
        m_actions.close();
}

void LiveScheduleController::scheduleDidUpdate(ScheduleViewModel&, const std::vector<int>& sections,
                                               bool first, bool animated, bool replacedAll) {
    m_table->updateTable(sections, first || replacedAll, animated);
    if (!m_updated) {
        m_updated = true;
        emit updatedChanged();
    }
}

} // namespace ostrel
