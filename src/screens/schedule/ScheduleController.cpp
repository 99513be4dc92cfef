/*
 * Drives the schedule screen, keeping a horizontal strip of days and a vertical table of
 * programmes in step. The view reports drags, taps and layout changes here; they pass to the
 * scroll coordinator, which answers through the handle...Update methods, and these record the
 * strip's offset and signal the view to scroll. Schedule answers take another path: the model
 * calls its delegate, which recounts the days and then updates the table. The model can be shared
 * with other screens but has one delegate at a time, so a screen claims it again in appeared().
 */
#include "screens/schedule/ScheduleController.h"

#include "screens/schedule/ScheduleDateStrip.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/text/Strings.h"

#include <cmath>

namespace ostrel {

ScheduleController::ScheduleController(ScheduleViewModel& model, Clock& clock, ScheduleActions actions,
                                       QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_actions(std::move(actions)) {
    // These are copied out of m_actions, not moved, because the drag and appearance handlers below
    // still use it.
    ScheduleTable::Actions tableActions;
    tableActions.openLive = m_actions.openLive;
    tableActions.appearance = m_actions.appearance;
    tableActions.gradientHeaders = true;
    tableActions.hidesShowName = m_actions.hidesShowName;
    m_table = std::make_unique<ScheduleTable>(*this, clock, std::move(tableActions));
    // The coordinator holds references to the table and the model, so the table has to exist
    // first; the table then gets a plain pointer back.
    m_coordinator = std::make_unique<ScheduleScrollCoordinator>(*m_table, m_model, *this);
    m_table->setScrollCoordinator(m_coordinator.get());
    m_coordinator->updateAlphasForCurrentTime();
    m_model.setDelegate(this);
    connect(&m_model, &ScheduleViewModel::stateChanged, this, &ScheduleController::stateChanged);
    connect(&m_model, &ScheduleViewModel::daysChanged, this, &ScheduleController::daysMoved);
    // A schedule already placed by an earlier screen shows at once.
    if (m_model.hasRows())
        scheduleDidUpdate(m_model, {}, true, true, true);
    // Marks what the model holds now as seen, even when it has no rows, so that appeared() reloads
    // only for later answers.
    m_appliedRevision = m_model.revision();
    fetch();
}

ScheduleController::~ScheduleController() {
    // Another screen may have become the delegate since, and clearing it then would cut that
    // screen off from its answers.
    if (m_model.delegate() == this)
        m_model.setDelegate(nullptr);
}

void ScheduleController::fetch() {
    // A screen under another one fetches for the shared model, but the delegate stays with the
    // screen on top: this one takes it back when it shows again.
    fetchSchedule(m_model.source(), &m_model);
}

void ScheduleController::refreshScheduleData() {
    fetch();
}

void ScheduleController::retry() {
    fetch();
}

ContentState::Value ScheduleController::state() const {
    return m_model.state();
}

QString ScheduleController::emptyTitle() const {
    return m_model.emptyTitle();
}

QString ScheduleController::emptyMessage() const {
    return m_model.emptyMessage();
}

QVariantList ScheduleController::days() const {
    QVariantList out;
    if (!m_model.hasRows())
        return out;
    for (const auto& cell : m_model.dateCells())
        out.push_back(
            QVariantMap{{QStringLiteral("day"), cell.dayString}, {QStringLiteral("date"), cell.dateString}});
    return out;
}

QString ScheduleController::backgroundImage() const {
    // The name is joined from a prefix, the day part and a layout suffix: primetime without wide
    // backgrounds gives "ScheduleBackgroundPrimetimeIPadLandscape".
    return QStringLiteral("ScheduleBackground") + [this] {
        switch (m_coordinator->nextDayPart()) {
        case ScheduleDayPart::dawn:
            return QStringLiteral("Dawn");
        case ScheduleDayPart::day:
            return QStringLiteral("Daytime");
        case ScheduleDayPart::primetime:
            return QStringLiteral("Primetime");
        case ScheduleDayPart::latenight:
            break;
        }
        return QStringLiteral("Latenight");
    }() + (wideBackgrounds() ? QString() : QStringLiteral("IPadLandscape"));
}

void ScheduleController::setLayout(double stripWidth, bool regularByRegular, bool landscape) {
    if (stripWidth == m_stripWidth && regularByRegular == m_regularByRegular && landscape == m_landscape)
        return;
    // The day under the loupe stays under it.
    const double oldStrip = m_stripWidth;
    // Both values are computed from the layout members, so they must be read before those are
    // overwritten.
    const double oldWidth = dateCellWidth();
    const double oldInset = dateCollectionInset();
    const bool collapsing = regularByRegular != m_regularByRegular;
    m_stripWidth = stripWidth;
    m_regularByRegular = regularByRegular;
    m_landscape = landscape;
    emit layoutChanged();
    emit alphasChanged();
    if (!m_didReloadData)
        return;
    if (collapsing)
        m_table->redisplayCells();
    // The first real layout has no earlier strip to convert from, and a change that leaves the
    // cell width alone keeps the offset.
    if (oldStrip > 0 && oldWidth != dateCellWidth()) {
        // With old cells 100 wide, an inset of 200 and an offset of 300, day 5 is under the loupe;
        // new cells of 120 with an inset of 240 put it at 5 * 120 - 240 = 360.
        const int day = static_cast<int>(std::round((m_stripX + oldInset) / oldWidth));
        m_coordinator->updateDateCollectionOffset(day * dateCellWidth() - dateCollectionInset(), true, false);
    }
}

double ScheduleController::dateCellWidth() const {
    return ScheduleDateStrip::pageWidth(m_stripWidth, m_regularByRegular,
                                        static_cast<int>(m_model.dateCells().size()));
}

double ScheduleController::dateCollectionInset() const {
    return ScheduleDateStrip::loupeInset(m_stripWidth, dateCellWidth(), m_model.daysBeforeToday());
}

bool ScheduleController::liveVideoAvailable() const {
    return m_model.source().liveVideoAvailable();
}

void ScheduleController::stripWillBeginDragging() {
    if (m_actions.appearance)
        m_actions.appearance->finishAnimations();
    m_coordinator->dateCollectionWillBeginDragging();
}

// Only computes where a released drag should settle, first picking the day and then its offset;
// nothing is recorded until stripDidRest().
double ScheduleController::stripRestingOffset(double x, double velocity) const {
    const int day = ScheduleDateStrip::restingDay(x, velocity, dateCollectionInset(), dateCellWidth(),
                                                  static_cast<int>(m_model.dateCells().size()));
    return ScheduleDateStrip::restingOffset(day, dateCollectionInset(), dateCellWidth());
}

void ScheduleController::stripDidRest(double x) {
    // Stored before the coordinator is told, so if it reports the same offset back,
    // handleDateCollectionOffsetUpdate() sees no change and asks for no scroll.
    m_stripX = x;
    m_coordinator->updateDateCollectionOffset(x, false, false);
    m_coordinator->dateCollectionDidEndMoving();
}

void ScheduleController::selectDay(int index) {
    if (m_actions.appearance)
        m_actions.appearance->finishAnimations();
    const int last = static_cast<int>(m_model.dateCells().size()) - 1;
    // Without cells the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With 14 cells, an index of 20 selects day 13.
    if (last < 0)
        return;
    const int day = std::clamp(index, 0, last);
    m_coordinator->updateDateCollectionOffset(
        ScheduleDateStrip::restingOffset(day, dateCollectionInset(), dateCellWidth()), true, false);
}

// Closes a joint scroll: both movements are ended before the alphas are worked out from the table.
void ScheduleController::bothMovementsEnded() {
    m_coordinator->dateCollectionDidEndMoving();
    m_coordinator->scheduleTableDidEndMoving();
    m_coordinator->updateAlphasForScheduleTable();
}

void ScheduleController::appeared() {
    if (m_model.delegate() != this) {
        m_model.setDelegate(this);
        // Answers placed while another screen was the delegate: the table loads whole.
        if (m_model.revision() != m_appliedRevision)
            scheduleDidUpdate(m_model, {}, true, true, true);
    }
    if (m_actions.trackPageView)
        m_actions.trackPageView();
}

void ScheduleController::disappeared() {
    if (m_actions.appearance)
        m_actions.appearance->finishAnimations();
}

std::optional<QString> ScheduleController::screenTitle() const {
    return Strings::text(QStringLiteral("Schedule-Header-Label-Title"), QStringLiteral("SCHEDULE"));
}

void ScheduleController::scheduleDidUpdate(ScheduleViewModel&, const std::vector<int>& sections, bool,
                                           bool animated, bool replacedAll) {
    // The model's own "first" flag is ignored, because a shared model may have had its first
    // answer before this screen existed. What counts is whether this table has ever loaded.
    const bool first = !m_didReloadData;
    // The days are recounted before the table updates, so the coordinator does not work from the
    // old days during a full reload. An update of a few sections skips this.
    if (first || replacedAll)
        daysMoved();
    m_didReloadData = true;
    m_appliedRevision = m_model.revision();
    // A full reload brings the programme on air to the top, and the strip follows it to its day.
    m_table->updateTable(sections, first || replacedAll, animated);
}

void ScheduleController::daysMoved() {
    m_coordinator->daysChanged();
    emit daysChanged();
    // The loupe's place counts the days before today.
    emit layoutChanged();
}

void ScheduleController::handleDateCollectionOffsetUpdate(bool animated) {
    // An unchanged offset sends no request, which stops the strip and the coordinator from echoing
    // each other.
    if (m_coordinator->dateCollectionOffset() == m_stripX)
        return;
    m_stripX = m_coordinator->dateCollectionOffset();
    emit stripScrollRequested(m_stripX, animated);
}

void ScheduleController::handleScheduleTableOffsetUpdate(bool animated) {
    const double y = m_coordinator->scheduleTableOffset();
    // A table already where it should be has nothing to animate: its movement is over.
    if (std::abs(y - m_table->contentY()) < 0.5) {
        m_table->scrollAnimationEnded();
        return;
    }
    emit m_table->scrollRequested(y, animated);
}

// Unlike the two single updates, this one signals even when neither offset has changed, and
// ignores the animated flag. One signal carries both offsets, so the view can move table and strip
// together.
void ScheduleController::handleBothOffsetUpdates(bool) {
    m_stripX = m_coordinator->dateCollectionOffset();
    emit bothScrollRequested(m_coordinator->scheduleTableOffset(), m_stripX);
}

} // namespace ostrel
