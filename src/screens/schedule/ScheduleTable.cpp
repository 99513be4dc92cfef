/*
 * Turns the schedule model into one flat, top-to-bottom list of placed items and shows the part
 * near the viewport through a small set of recycled list slots. The view reports its offset
 * through setViewport, which moves the window and passes the scroll on to the coordinator; moves
 * in the other direction are requests sent by scrollRequested, and the view's answer comes back as
 * a new offset. Changes of rows, expansion, measured heights or text layout go through relayout
 * and then refreshWindow, in that order, because the window's bounds are indices into the list
 * that relayout rebuilds. Whether the viewer has scrolled or tapped yet decides if such a change
 * brings the programme on air to the top or keeps the viewer's place.
 */
#include "screens/schedule/ScheduleTable.h"

#include "platform/Clock.h"
#include "screens/schedule/ScheduleScrollCoordinator.h"
#include "ui/navigation/ViewAnimator.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {
// Used both to lay a spinner out and to shift the offset when the upper one goes, so the two
// amounts cancel exactly.
constexpr double kSpinnerHeight = 100.0;
/// Rows this far beyond the viewport are made before they come into view.
constexpr double kWindowMargin = 200.0;
constexpr int kLiveRefreshMsec = 30000;
} // namespace

// The first layout runs in here, so the owner must already be able to answer for its model, live
// video and collapsing when it constructs the table.
ScheduleTable::ScheduleTable(ScheduleTableOwner& owner, Clock& clock, Actions actions, QObject* parent)
    : QAbstractListModel(parent)
    , m_owner(owner)
    , m_clock(clock)
    , m_actions(std::move(actions)) {
    m_liveTimer = m_clock.every(kLiveRefreshMsec, this, [this] { refreshLiveStates(); });
    relayout();
}

// Defined here because the header only declares TimerHandle, and deleting one through unique_ptr
// needs the complete type.
ScheduleTable::~ScheduleTable() = default;

// Counts slots, not programmes: the list has as many rows as the largest window needed so far plus
// some spares, and data() finds the element behind each one.
int ScheduleTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_slots;
}

// Inverse of slotOf within the window. With 10 slots and a window of elements 23 to 29, slot 5
// gives 23 + (5 - 3) = 25, while slot 1 gives 23 + 8 = 31, which lies past the window, so the slot
// is unused. The second remainder is needed because % keeps the sign of a negative difference,
// here 1 - 3 = -2. The answer is unambiguous as long as the window holds no more elements than
// there are slots, which refreshWindow ensures.
int ScheduleTable::layoutIndexOfSlot(int slot) const {
    if (m_slots <= 0 || slot < 0 || slot >= m_slots || m_first >= m_last)
        return -1;
    // The one element of the window whose index leaves this remainder.
    const int at = m_first + ((slot - m_first % m_slots) % m_slots + m_slots) % m_slots;
    return at < m_last ? at : -1;
}

int ScheduleTable::slotOf(int layoutIndex) const {
    return m_slots > 0 ? layoutIndex % m_slots : -1;
}

// These names are what the QML delegate binds to, so renaming one breaks the view at run time and
// not at build time.
QHash<int, QByteArray> ScheduleTable::roleNames() const {
    return {{KindRole, "kind"},
            {YRole, "rowY"},
            {HeightRole, "rowHeight"},
            {TimeRole, "time"},
            {TitleRole, "title"},
            {VideoNameRole, "videoName"},
            {ShowsVideoNameRole, "showsVideoName"},
            {RatingRole, "rating"},
            {DescriptionRole, "rowDescription"},
            {AudioDescriptionRole, "audioDescription"},
            {LiveRole, "live"},
            {PlayButtonRole, "playButton"},
            {CollapsableRole, "collapsable"},
            {CollapsedRole, "collapsed"},
            {SeparatorRole, "separatorShown"},
            {HeaderTextRole, "headerText"},
            {MeasuredRole, "measured"},
            {RowsCollapseRole, "rowsCollapse"},
            {RowIdRole, "rowId"}};
}

// Null for spinners and headers, which have no row in the model; their item number is negative and
// must not reach the lookup.
const ScheduleRow* ScheduleTable::rowOf(const Item& item) const {
    if (item.kind != Listing && item.kind != Separator)
        return nullptr;
    return m_owner.scheduleTableViewModel().rowViewModel(IndexPath{item.section, item.item});
}

// The cast adds no access: the owner hands out its model as a non-const reference, and the const
// overload only narrows what it returns.
ScheduleRow* ScheduleTable::rowOf(const Item& item) {
    return const_cast<ScheduleRow*>(std::as_const(*this).rowOf(item));
}

QVariant ScheduleTable::data(const QModelIndex& index, int role) const {
    const int at = index.isValid() ? layoutIndexOfSlot(index.row()) : -1;
    if (at < 0) {
        // A slot the window does not use now.
        if (role == KindRole)
            return Unused;
        // Numbers and not an empty value, so that bindings to position and height still get a
        // number from a spare slot.
        if (role == HeightRole || role == YRole)
            return 0.0;
        return {};
    }
    const Item& item = m_layout[static_cast<std::size_t>(at)];
    switch (role) {
    case KindRole:
        return item.kind;
    case YRole:
        return item.y;
    case HeightRole:
        return item.height;
    case HeaderTextRole:
        if (item.kind == Header) {
            const auto& headers = m_owner.scheduleTableViewModel().sectionHeaders();
            const auto it = headers.find(item.section);
            return it == headers.end() ? QString() : it->second;
        }
        return QString();
    case RowsCollapseRole:
        return m_owner.cellsAreCollapsable();
    // Identifies the element and not the slot, so it changes when a slot takes another element.
    // The two spinners share section -1 and differ by item, -1 above and -2 below.
    case RowIdRole:
        return QStringLiteral("%1-%2-%3").arg(item.kind).arg(item.section).arg(item.item);
    default:
        break;
    }
    // The roles below describe a programme; day separators, headers and spinners answer them with
    // an empty value.
    const ScheduleRow* row = rowOf(item);
    if (!row || !row->isListing())
        return {};
    // A row without a description has nothing to unfold, and select() applies the same test.
    const bool collapsable = m_owner.cellsAreCollapsable() && !row->description.isEmpty();
    const bool hidesShowName = m_actions.hidesShowName;
    switch (role) {
    case TimeRole:
        return row->time;
    case TitleRole:
        return shownTitle(*row);
    case VideoNameRole:
        return row->videoTitle.value_or(QString());
    case ShowsVideoNameRole:
        // An airing of a series names the episode under it; a one-off programme shows its title once.
        return !hidesShowName && row->showTitle.has_value();
    case RatingRole:
        return row->rating;
    case DescriptionRole:
        return row->description;
    case AudioDescriptionRole:
        return row->isAudioDescriptionAvailable;
    case LiveRole:
        return row->shouldDisplayLiveTile;
    case PlayButtonRole:
        return row->shouldDisplayLiveTile && m_owner.shouldDisplayPlayButton();
    case CollapsableRole:
        return collapsable;
    case CollapsedRole:
        return m_owner.cellsAreCollapsable() && m_expanded != row->indexPath;
    case SeparatorRole:
        return row->shouldDisplaySeparator;
    // False in one case alone: the row is expanded and its real height has not been reported yet,
    // so it is still laid out at the collapsed height.
    case MeasuredRole:
        return !m_owner.cellsAreCollapsable() || row->expandedHeight.has_value() ||
               m_expanded != row->indexPath;
    default:
        return {};
    }
}

// Zero means the row gets no place at all: relayout skips it, which is how day separators
// disappear from a table that does not collapse. In a collapsing table an expanded row keeps the
// collapsed height until reportHeight supplies the real one.
double ScheduleTable::heightOf(const ScheduleRow& row, const IndexPath& path) const {
    const bool collapsable = m_owner.cellsAreCollapsable();
    if (!row.isListing())
        return collapsable ? ScheduleMetrics::daySeparatorHeight : 0.0;
    if (collapsable) {
        if (m_expanded != path || row.description.isEmpty())
            return ScheduleMetrics::collapsableHeight;
        return row.expandedHeight.value_or(ScheduleMetrics::collapsableHeight);
    }
    return wholeHeight(row);
}

// Both TitleRole and wholeHeight take the title from here, so the text that is measured is the
// text that is shown.
QString ScheduleTable::shownTitle(const ScheduleRow& row) const {
    // The series' name over the episode's, or the programme's title alone.
    return m_actions.hidesShowName ? row.title : row.showTitle.value_or(row.videoTitle.value_or(QString()));
}

// The cache is keyed by text alone, so each map must serve a single font, and both are emptied
// when the width or fonts change. The wrapped height divided by the line spacing is rounded to
// absorb small font differences: 61 over a spacing of 20 gives 3 lines. An empty text still counts
// as one line.
int ScheduleTable::linesOf(const QString& text, const QFont& font, std::map<QString, int>& counted) const {
    auto [it, made] = counted.try_emplace(text, 0);
    if (made) {
        const QFontMetricsF metrics(font);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, m_text.width, 1e6), Qt::TextWordWrap, text);
        it->second = std::max(1, static_cast<int>(std::lround(bounds.height() / metrics.lineSpacing())));
    }
    return it->second;
}

// Adds up the blocks of a row from top to bottom, each optional block bringing its own gap. The
// title is capped at its maximum number of lines, the description is not. The result is at least
// the collapsed height.
double ScheduleTable::wholeHeight(const ScheduleRow& row) const {
    // Until the view has told how it sets the texts, the height of a described row.
    if (m_text.width <= 0)
        return row.description.isEmpty() ? ScheduleMetrics::collapsableHeight
                                         : ScheduleMetrics::nonCollapsableHeight;
    // A line height of zero or less from the view means it gave none, and the font's own spacing
    // stands in.
    auto lineOf = [](double line, const QFont& font) {
        return line > 0 ? line : QFontMetricsF(font).lineSpacing();
    };
    const double titleLine = lineOf(m_text.titleLine, m_text.titleFont);
    const double bodyLine = lineOf(m_text.bodyLine, m_text.bodyFont);
    double h = ScheduleMetrics::textTop + std::min(linesOf(shownTitle(row), m_text.titleFont, m_titleLines),
                                                   ScheduleMetrics::titleLines) *
                                              titleLine;
    if (!m_actions.hidesShowName && row.showTitle && !row.videoTitle.value_or(QString()).isEmpty())
        h += ScheduleMetrics::textGap + bodyLine;
    if (!row.rating.isEmpty() || row.isAudioDescriptionAvailable)
        h += ScheduleMetrics::textGap + std::max(m_text.ratingLine, ScheduleMetrics::markHeight);
    if (!row.description.isEmpty())
        h += ScheduleMetrics::textGap +
             linesOf(row.description, m_text.bodyFont, m_descriptionLines) * bodyLine;
    // The play button hangs from a fixed top, so it sets a minimum for the content height and is
    // not added to it; a long description already covers it.
    if (row.shouldDisplayLiveTile && m_owner.shouldDisplayPlayButton())
        h = std::max(h, ScheduleMetrics::playButtonTop + ScheduleMetrics::playButtonHeight);
    return std::max(ScheduleMetrics::collapsableHeight, h + ScheduleMetrics::textBottom);
}

// An unchanged layout returns early, which spares a new layout when the view reports the same
// values again. Rows that collapse take no height from the text metrics, so for them the values
// are just stored.
void ScheduleTable::setTextLayout(double width, const QFont& titleFont, double titleLine,
                                  const QFont& bodyFont, double bodyLine, double ratingLine) {
    const TextLayout layout{width, titleFont, bodyFont, titleLine, bodyLine, ratingLine};
    if (layout == m_text)
        return;
    m_text = layout;
    m_titleLines.clear();
    m_descriptionLines.clear();
    if (!m_owner.cellsAreCollapsable())
        redisplayCells();
}

// Rebuilds the whole list and leaves m_first and m_last pointing into the old one. Each caller but
// the constructor therefore calls refreshWindow(true) next, and the constructor can omit it
// because its window is still empty. Items are contiguous and in ascending y, which the binary
// searches in refreshWindow, updateTopHeader and rowAt depend on.
void ScheduleTable::relayout() {
    ScheduleViewModel& model = m_owner.scheduleTableViewModel();
    const auto& headers = model.sectionHeaders();
    const bool live = m_owner.liveVideoAvailable();
    const QDateTime now = m_clock.now();
    m_layout.clear();
    double y = 0;
    // Whole points, as the view scrolls by whole pixels: a row then starts exactly where the view
    // stops on it.
    auto add = [&](Kind kind, int section, int item, double height) {
        // The 0.01 keeps rounding noise from costing a whole point: 72.005 becomes 72, while 72.3
        // becomes 73. refreshLiveStates compares against this same rounding, so change both
        // together.
        height = std::ceil(height - 0.01);
        m_layout.push_back({kind, section, item, y, height});
        y += height;
    };
    if (m_topSpinner)
        add(Spinner, -1, -1, kSpinnerHeight);
    const int sections = static_cast<int>(model.tableSections().size());
    for (int s = 0; s < sections; ++s) {
        const auto* rows = model.rowViewModels(s);
        // A section without rows adds nothing, its header included.
        if (!rows || rows->empty())
            continue;
        if (headers.contains(s))
            add(Header, s, -1, ScheduleMetrics::headerHeight);
        for (int i = 0; i < static_cast<int>(rows->size()); ++i) {
            ScheduleRow* row = model.rowViewModel(IndexPath{s, i});
            if (row->isListing()) {
                // Must come before heightOf, since a row laid out whole is taller when it shows
                // the play button.
                row->updateLiveState(live, now);
                // A row placed again by a new answer keeps the height it was measured at.
                if (!row->expandedHeight)
                    if (const auto it = m_measuredHeights.find(row->scheduleID);
                        it != m_measuredHeights.end())
                        row->expandedHeight = it->second;
                // No divider over the next section's header.
                if (i + 1 == static_cast<int>(rows->size()) && headers.contains(s + 1))
                    row->shouldDisplaySeparator = false;
            }
            const double h = heightOf(*row, IndexPath{s, i});
            if (h > 0)
                add(row->isListing() ? Listing : Separator, s, i, h);
        }
    }
    if (m_bottomSpinner)
        add(Spinner, -1, -2, kSpinnerHeight);
    m_contentHeight = y;
    emit contentHeightChanged();
}

// Finds the elements that touch the viewport widened by the margin and tells the view which slots
// to read again. At offset 1000 with a height of 600 that is everything between 800 and 1800. Pass
// true for reset after a relayout, when the same index may hold a different element; false is
// enough when just the offset or the viewport height moved.
void ScheduleTable::refreshWindow(bool reset) {
    const double top = m_contentY - kWindowMargin;
    const double bottom = m_contentY + std::max(m_viewportHeight, 1.0) + kWindowMargin;
    auto first = std::partition_point(m_layout.begin(), m_layout.end(),
                                      [top](const Item& i) { return i.y + i.height <= top; });
    auto last = std::partition_point(first, m_layout.end(), [bottom](const Item& i) { return i.y < bottom; });
    const int newFirst = static_cast<int>(first - m_layout.begin());
    const int newLast = static_cast<int>(last - m_layout.begin());
    // The views are kept and given new elements as the window moves: element i shows in slot
    // i modulo the number of slots, which only grows.
    if (newLast - newFirst > m_slots) {
        // Too few slots would map two elements to one slot, so the list grows through a model
        // reset. The 8 spare slots let a window of 12 elements, now with 20 slots, grow for a
        // while before the next reset.
        beginResetModel();
        m_slots = newLast - newFirst + 8;
        m_first = newFirst;
        m_last = newLast;
        endResetModel();
        updateTopHeader();
        return;
    }
    // The new bounds are stored before any signal goes out, because a view may call data() while
    // handling dataChanged and must find the new window.
    const int oldFirst = m_first, oldLast = m_last;
    m_first = newFirst;
    m_last = newLast;
    if (reset) {
        if (m_slots > 0)
            emit dataChanged(index(0), index(m_slots - 1));
    } else {
        // Only the slots whose element came or went change.
        auto changed = [&](int at) {
            const int slot = slotOf(at);
            emit dataChanged(index(slot), index(slot));
        };
        // Elements in both windows keep their slots and are not told. With 10 slots, going from
        // elements 20–27 to 22–29 tells slots 0 and 1, now unused, and slots 8 and 9, newly
        // filled.
        for (int at = oldFirst; at < oldLast; ++at)
            if (at < newFirst || at >= newLast)
                changed(at);
        for (int at = newFirst; at < newLast; ++at)
            if (at < oldFirst || at >= oldLast)
                changed(at);
    }
    updateTopHeader();
}

// Works out the section of the row at the top edge and signals only when its text changes, as this
// runs on every scroll step. The half point of tolerance lets a header count as in place at a
// fractional offset: one at 500 still does at 500.4.
void ScheduleTable::updateTopHeader() {
    QString text;
    const auto first = std::partition_point(m_layout.begin(), m_layout.end(),
                                            [this](const Item& i) { return i.y + i.height <= m_contentY; });
    // A section's own header standing whole at the top needs no copy in the band above it.
    const bool headerInPlace =
        first != m_layout.end() && first->kind == Header && first->y >= m_contentY - 0.5;
    if (const auto path = headerInPlace ? std::nullopt : rowAt(m_contentY)) {
        const auto& headers = m_owner.scheduleTableViewModel().sectionHeaders();
        if (const auto it = headers.find(path->section); it != headers.end())
            text = it->second;
    }
    if (text != m_topHeader) {
        m_topHeader = text;
        emit topHeaderChanged();
    }
}

void ScheduleTable::setViewport(double contentY, double height) {
    // A change of height is not a scroll, so the coordinator does not hear of it; that includes
    // the first report, when the stored height is still zero.
    const bool resized = height != m_viewportHeight;
    m_contentY = contentY;
    m_viewportHeight = height;
    refreshWindow(false);
    if (m_coordinator && !resized)
        m_coordinator->updateScheduleTableOffset(contentY, m_shouldUpdateBackgroundOnScroll);
}

// Marks the point from which the viewer is in charge. m_userDidScroll is not cleared again, so
// from here on partial updates and new layouts keep the viewer's row; a full reload still goes to
// the programme on air.
void ScheduleTable::willBeginDragging() {
    m_shouldUpdateBackgroundOnScroll = true;
    m_dragging = true;
    m_owner.didInteractWithTableView();
    m_userDidScroll = true;
    if (m_actions.appearance)
        m_actions.appearance->finishAnimations();
}

void ScheduleTable::didEndMoving() {
    m_dragging = false;
    m_shouldUpdateBackgroundOnScroll = false;
}

// The coordinator is told that the movement is over before it is asked for the alphas of the
// resting place. The pointer is a QPointer, so it reads null when no coordinator was set or it has
// been destroyed.
void ScheduleTable::scrollAnimationEnded() {
    if (!m_coordinator)
        return;
    m_coordinator->scheduleTableDidEndMoving();
    m_coordinator->updateAlphasForScheduleTable();
}

// Only asks: m_contentY stays as it is until the view reports back through setViewport. The target
// is held within the content, so with 900 of content in a viewport of 600 a request for 450
// becomes 300, and content shorter than the viewport stays at 0. A row near the end may thus stop
// below the top.
void ScheduleTable::moveTo(double y, bool animated) {
    const double bottom = std::max(0.0, m_contentHeight - m_viewportHeight);
    emit scrollRequested(std::clamp(y, 0.0, bottom), animated);
}

std::optional<IndexPath> ScheduleTable::rowAt(double y) const {
    auto it = std::partition_point(m_layout.begin(), m_layout.end(),
                                   [y](const Item& i) { return i.y + i.height <= y; });
    // A header or spinner at that point stands for the row below it.
    while (it != m_layout.end() && it->kind != Listing && it->kind != Separator)
        ++it;
    if (it == m_layout.end())
        return std::nullopt;
    return IndexPath{it->section, it->item};
}

// Walks the list since it is ordered by place and not searched by path here. Gives -1 for a row
// that got no place, such as a day separator of zero height.
int ScheduleTable::layoutIndexOf(const IndexPath& path) const {
    for (std::size_t i = 0; i < m_layout.size(); ++i)
        if ((m_layout[i].kind == Listing || m_layout[i].kind == Separator) &&
            m_layout[i].section == path.section && m_layout[i].item == path.item)
            return static_cast<int>(i);
    return -1;
}

std::optional<std::pair<double, double>> ScheduleTable::rectForRow(const IndexPath& path) const {
    const int at = layoutIndexOf(path);
    if (at < 0)
        return std::nullopt;
    const Item& item = m_layout[static_cast<std::size_t>(at)];
    return std::pair{item.y, item.height};
}

double ScheduleTable::topSpinnerHeight() const {
    return m_topSpinner ? kSpinnerHeight : 0.0;
}

// The list of sections is not used: both branches lay out everything. A full reload goes to the
// programme on air; a partial one does so only until the viewer has scrolled.
void ScheduleTable::updateTable(const std::vector<int>& sections, bool fullReload, bool animated) {
    Q_UNUSED(sections);
    if (fullReload) {
        if (!m_shown) {
            m_shown = true;
            emit shownChanged();
        }
        relayout();
        refreshWindow(true);
        m_shouldUpdateBackgroundOnScroll = true;
        scrollToCurrentListing();
    } else {
        // Taken before relayout, because afterwards the same offset may fall on another row.
        const auto remembered = rowAt(m_contentY);
        relayout();
        refreshWindow(true);
        // During a drag no move is requested, so that the table does not pull against the viewer's
        // finger.
        if (!m_userDidScroll)
            scrollToCurrentListing();
        else if (!m_dragging && remembered)
            if (const auto rect = rectForRow(*remembered))
                moveTo(rect->first, false);
    }
    removeLoadingIndicators(animated);
}

// A spinner goes when its end of the schedule has rows: the first section for the upper one, the
// last section for the lower one. With `all` both go regardless.
void ScheduleTable::removeLoadingIndicators(bool all) {
    ScheduleViewModel& model = m_owner.scheduleTableViewModel();
    const auto& rows = model.tableRows();
    const bool top = !(all || (!rows.empty() && !rows.front().empty()));
    const bool bottom = !(all || (!rows.empty() && !rows.back().empty()));
    if (top == m_topSpinner && bottom == m_bottomSpinner)
        return;
    // Taking the spinner above away keeps the rows where they stand on screen.
    const double shift = m_topSpinner && !top ? kSpinnerHeight : 0.0;
    // The flags can only go from true to false, so a spinner once removed does not return.
    m_topSpinner = m_topSpinner && top;
    m_bottomSpinner = m_bottomSpinner && bottom;
    relayout();
    // Set directly, ahead of the view's own report, so that the window is already chosen for the
    // place the view is about to be asked to take. An offset of 340 becomes 240 as the rows move
    // up by 100.
    m_contentY = std::max(0.0, m_contentY - shift);
    refreshWindow(true);
    if (shift > 0)
        moveTo(m_contentY, false);
}

// Does nothing when the model has no row for the present time or that row has no place in the
// layout. The coordinator gets the target at once, with alphas, without waiting for the view to
// report it.
void ScheduleTable::scrollToCurrentListing() {
    const auto path = m_owner.scheduleTableViewModel().indexPath(m_clock.now());
    if (!path)
        return;
    const auto rect = rectForRow(*path);
    if (!rect)
        return;
    const double y = rect->first;
    moveTo(y, false);
    if (m_coordinator)
        m_coordinator->updateScheduleTableOffset(y, true);
}

void ScheduleTable::redisplayCells() {
    // New heights keep the row at the top where it was: the programme on air until the viewer
    // has scrolled, else the one the viewer left there.
    const auto top = rowAt(m_contentY);
    relayout();
    refreshWindow(true);
    if (!m_userDidScroll)
        scrollToCurrentListing();
    else if (const auto rect = top ? rectForRow(*top) : std::nullopt)
        moveTo(rect->first, false);
}

// `row` is a slot number, resolved to an element first. One path holds the expansion, so opening a
// row closes the one open before, and tapping the open row closes it. Any tap counts as
// interaction and ends automatic scrolling, even on a row that cannot expand.
void ScheduleTable::select(int row) {
    const int at = layoutIndexOfSlot(row);
    if (at >= 0) {
        // A copy, because relayout below clears the vector the element lives in.
        const Item item = m_layout[static_cast<std::size_t>(at)];
        const ScheduleRow* r = rowOf(item);
        if (r && r->isListing() && m_owner.cellsAreCollapsable() && !r->description.isEmpty()) {
            const IndexPath path{item.section, item.item};
            m_expanded = m_expanded == path ? std::nullopt : std::optional(path);
            relayout();
            refreshWindow(true);
            // Until the row is measured its rectangle has the collapsed height, and scrolling by
            // that would leave the unfolded text out of view. reportHeight finishes the job.
            if (m_expanded && !r->expandedHeight)
                m_keepVisibleAfterMeasure = path; // once the row has its height
            else
                keepVisible(path);
        }
    }
    if (m_actions.appearance)
        m_actions.appearance->finishAnimations();
    m_owner.didInteractWithTableView();
    m_userDidScroll = true;
}

// Accepts a height for the expanded row alone. The half point of tolerance also ends the exchange
// with the view: with 212 stored, a report of 212.3 is dropped, while 236 replaces it and lays the
// table out again.
void ScheduleTable::reportHeight(int row, double height) {
    const int at = layoutIndexOfSlot(row);
    if (at < 0 || height <= 0)
        return;
    const Item item = m_layout[static_cast<std::size_t>(at)];
    ScheduleRow* r = rowOf(item);
    // The first report may come before the description has wrapped: a later one corrects it.
    if (!r || !r->isListing() || m_expanded != r->indexPath ||
        (r->expandedHeight && std::abs(*r->expandedHeight - height) < 0.5))
        return;
    r->expandedHeight = height;
    // Kept by listing as well as on the row, so that relayout can give it to a row object the
    // model has built anew.
    m_measuredHeights[r->scheduleID] = height;
    relayout();
    refreshWindow(true);
    if (m_keepVisibleAfterMeasure == r->indexPath) {
        m_keepVisibleAfterMeasure.reset();
        keepVisible(*r->indexPath);
    }
}

// Scrolls by the least amount that helps. At offset 1000 with a viewport of 600, a row from 1500
// to 1700 overhangs by 100, so the target is 1100; a row starting above the offset is brought to
// the top edge. A row already in view causes no move.
void ScheduleTable::keepVisible(const IndexPath& path) {
    const auto rect = rectForRow(path);
    if (!rect)
        return;
    const double bottom = rect->first + rect->second;
    const double visibleBottom = m_contentY + m_viewportHeight;
    if (visibleBottom < bottom)
        moveTo(m_contentY + bottom - visibleBottom, true);
    else if (rect->first < m_contentY)
        moveTo(rect->first, true);
}

void ScheduleTable::playLive() {
    if (m_actions.openLive)
        m_actions.openLive();
}

// Runs on the timer and visits the window's rows alone; relayout brings the others up to date
// whenever it runs.
void ScheduleTable::refreshLiveStates() {
    ScheduleViewModel& model = m_owner.scheduleTableViewModel();
    const bool live = m_owner.liveVideoAvailable();
    const QDateTime now = m_clock.now();
    bool heightsMoved = false;
    for (int at = m_first; at < m_last; ++at) {
        const Item& item = m_layout[static_cast<std::size_t>(at)];
        if (item.kind != Listing)
            continue;
        const IndexPath path{item.section, item.item};
        if (ScheduleRow* row = model.rowViewModel(path); row && row->updateLiveState(live, now)) {
            // A row laid out whole grows to hold the play button and shrinks once it goes.
            heightsMoved = heightsMoved || std::ceil(heightOf(*row, path) - 0.01) != item.height;
            // Naming the two roles lets the view refresh just the live mark and the play button.
            emit dataChanged(index(slotOf(at)), index(slotOf(at)), {LiveRole, PlayButtonRole});
        }
    }
    // Waits until the loop is over, because redisplayCells replaces the layout and the window the
    // loop is walking.
    if (heightsMoved)
        redisplayCells();
}

} // namespace ostrel
