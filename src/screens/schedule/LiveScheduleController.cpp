#include "screens/schedule/LiveScheduleController.h"

namespace ostrel {

namespace {
constexpr qint64 kLongestAiringSecs = 6 * 3600;
} // namespace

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
    return m_model.state();
}

void LiveScheduleController::refreshSchedule() {
    // Listings are looked up by their start, and the programme on air may have begun before the
    // time step: the lookup reaches back far enough to hold the start of a long one, and what
    // ended before the step is not shown.
    const auto [start, end] = currentWindow(m_model.source());
    m_model.setShownFrom(start);
    fetchSchedule(m_model.source(), &m_model, std::pair{start.addSecs(-kLongestAiringSecs), end});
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
