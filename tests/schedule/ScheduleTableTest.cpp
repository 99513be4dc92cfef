#include "ScheduleFixture.h"

#include "screens/schedule/ScheduleDateStrip.h"
#include "screens/schedule/ScheduleScrollCoordinator.h"
#include "screens/schedule/ScheduleTable.h"

#include "foundation/ErrorDefinitions.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using namespace testing;

/// The screen around the table and the strip: it applies what the table and the coordinator ask.
struct FakeScreen : ScheduleTableOwner, ScheduleScrollCoordinatorDelegate {
    explicit FakeScreen(ScheduleViewModel& m)
        : model(m) {}
    ScheduleViewModel& model;
    bool collapsable = true;
    double stripWidth = 375, stripX = 0;
    int bothMoves = 0, tableMoves = 0, alphaUpdates = 0;
    ScheduleTable* table = nullptr;
    ScheduleScrollCoordinator* coordinator = nullptr;

    ScheduleViewModel& scheduleTableViewModel() override { return model; }
    bool liveVideoAvailable() const override { return true; }
    bool cellsAreCollapsable() const override { return collapsable; }
    bool shouldDisplayPlayButton() const override { return true; }
    double dateCellWidth() const override { return ScheduleDateStrip::pageWidth(stripWidth, false); }
    double dateCollectionInset() const override { return (stripWidth - dateCellWidth()) / 2; }
    double dateCollectionContentX() const override { return stripX; }
    void handleAlphaUpdates() override { ++alphaUpdates; }
    void handleDateCollectionOffsetUpdate(bool) override { stripX = coordinator->dateCollectionOffset(); }
    void handleScheduleTableOffsetUpdate(bool) override {
        ++tableMoves;
        table->setViewport(coordinator->scheduleTableOffset(), table->viewportHeight());
        table->scrollAnimationEnded();
    }
    void handleBothOffsetUpdates(bool) override {
        ++bothMoves;
        stripX = coordinator->dateCollectionOffset();
        table->setViewport(coordinator->scheduleTableOffset(), table->viewportHeight());
        coordinator->dateCollectionDidEndMoving();
        coordinator->scheduleTableDidEndMoving();
    }
};

class ScheduleTableFixture : public ::testing::Test {
protected:
    FakeSchedule fake;
    ScheduleViewModel model{fake.source};
    FakeScreen screen{model};
    ScheduleTable table{screen, fake.clock, {}};
    ScheduleScrollCoordinator coordinator{table, model, screen};
    void SetUp() override {
        screen.table = &table;
        screen.coordinator = &coordinator;
        table.setScrollCoordinator(&coordinator);
        // Follows the table's scroll requests as the view would.
        QObject::connect(&table, &ScheduleTable::scrollRequested,
                         [this](double y, bool) { table.setViewport(y, table.viewportHeight()); });
        table.setViewport(0, 600);
    }
    void load(std::vector<ScheduleListing> listings, bool last = true) {
        model.updateSchedules({{}, std::move(listings), true, last, 1});
        table.updateTable({}, true, last);
    }
    const ScheduleRow* top() {
        const auto path = table.rowAt(table.contentY());
        return path ? model.rowViewModel(*path) : nullptr;
    }
};

TEST_F(ScheduleTableFixture, BringsTheProgrammeOnAirToTheTopAndKeepsExactPlaces) {
    // Two days of half hours from Monday noon; it is ten past noon on Tuesday.
    fake.clock.setNow(ny(2, 12, 10));
    load(halfHours(ny(1, 12), 96));
    ASSERT_TRUE(table.shown());
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->startDate, ny(2, 12));
    EXPECT_TRUE(top()->shouldDisplayLiveTile);
    // Every element lies where the one before ends, and the table is exactly as tall as them.
    double y = 0;
    for (int s = 0; s < static_cast<int>(model.tableSections().size()); ++s)
        for (int i = 0; i < static_cast<int>(model.rowViewModels(s)->size()); ++i)
            if (const auto rect = table.rectForRow({s, i})) {
                EXPECT_GE(rect->first, y);
                y = rect->first + rect->second;
            }
    EXPECT_LE(y, table.contentHeight());
    // The last delivery took both spinners away: the rows start at the top.
    EXPECT_EQ(table.topSpinnerHeight(), 0.0);
}

TEST_F(ScheduleTableFixture, SpinnersStayUntilRowsReachTheirEnd) {
    load({airing("a", ny(2, 12), 30)}, false);
    // The window starts on Monday: its first section holds no rows yet.
    EXPECT_GT(table.topSpinnerHeight(), 0.0);
    table.updateTable({}, false, true);
    EXPECT_EQ(table.topSpinnerHeight(), 0.0);
}

TEST_F(ScheduleTableFixture, TheBandAboveHoldsAHeaderOnceItHasScrolledUnder) {
    fake.clock.setNow(ny(2, 20, 40));
    load(halfHours(ny(2, 20, 30), 4));
    table.setViewport(0, 600);
    // The primetime header stands at the top of the rows: the band stays empty.
    EXPECT_EQ(table.topHeaderText(), QString());
    table.setViewport(ScheduleMetrics::headerHeight + 10, 600);
    EXPECT_EQ(table.topHeaderText(), sectionHeaderText(ScheduleDayPart::primetime));
}

TEST_F(ScheduleTableFixture, OneRowExpandsAtATime) {
    load(halfHours(ny(2, 9), 8));
    ASSERT_GT(table.rowCount(), 2);
    // Rows of the list are the elements near the viewport; find two listings.
    std::vector<int> listings;
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.data(table.index(r), ScheduleTable::KindRole).toInt() == ScheduleTable::Listing)
            listings.push_back(r);
    ASSERT_GE(listings.size(), 2u);
    table.select(listings[0]);
    ASSERT_TRUE(table.expandedIndexPath());
    const IndexPath first = *table.expandedIndexPath();
    EXPECT_FALSE(table.data(table.index(listings[0]), ScheduleTable::MeasuredRole).toBool());
    table.reportHeight(listings[0], 179.6);
    EXPECT_EQ(table.rectForRow(first)->second, 180.0);
    table.select(listings[1]);
    EXPECT_NE(table.expandedIndexPath(), first);
    EXPECT_EQ(table.rectForRow(first)->second, 75.0);
    // Selecting the expanded row again collapses it.
    const int again = listings[1];
    table.select(again);
    EXPECT_FALSE(table.expandedIndexPath());
    EXPECT_TRUE(table.userDidScroll());
}

TEST_F(ScheduleTableFixture, RowsThatNeverCollapseAreAsTallAsAllTheirTexts) {
    screen.collapsable = false;
    auto listings = halfHours(ny(2, 9), 3);
    listings[0].programmeDescription = QStringLiteral("One.\nTwo.\nThree.\nFour.\nFive.");
    listings[1].programmeDescription.clear();
    listings[2].programTitle = QStringLiteral("A title of many words that cannot fit on one line or on two");
    listings[2].programmeDescription = QStringLiteral("One.\nTwo.\nThree.");
    listings[2].rating = QStringLiteral("TVPG");
    load(listings);
    const auto heightAt = [&](const QDateTime& t) { return table.rectForRow(*model.indexPath(t))->second; };
    // Before the view tells how it sets the texts.
    EXPECT_EQ(heightAt(ny(2, 9)), ScheduleMetrics::nonCollapsableHeight);
    EXPECT_EQ(heightAt(ny(2, 9, 40)), ScheduleMetrics::collapsableHeight);
    constexpr double title = 24, body = 40, rating = 18;
    const double top = ScheduleMetrics::textTop, gap = ScheduleMetrics::textGap,
                 bottom = ScheduleMetrics::textBottom;
    table.setTextLayout(160, QFont(), title, QFont(), body, rating);
    // Every line of the description, however many; a title takes at most two lines above them.
    EXPECT_EQ(heightAt(ny(2, 9)), top + title + gap + 5 * body + bottom);
    EXPECT_EQ(heightAt(ny(2, 9, 40)), ScheduleMetrics::collapsableHeight);
    EXPECT_EQ(heightAt(ny(2, 10, 10)), top + 2 * title + gap + rating + gap + 3 * body + bottom);
}

TEST_F(ScheduleTableFixture, TheRowOnAirHoldsItsPlayButtonClearOfTheDivider) {
    screen.collapsable = false;
    // Two rows of one title line and nothing more, the first on air at noon.
    load({airing(QStringLiteral("now"), ny(2, 11, 45), 30),
          airing(QStringLiteral("next"), ny(2, 12, 15), 30)});
    table.setTextLayout(400, QFont(), 24, QFont(), 20, 18);
    const auto heightAt = [&](const QDateTime& t) { return table.rectForRow(*model.indexPath(t))->second; };
    const double onAir =
        ScheduleMetrics::playButtonTop + ScheduleMetrics::playButtonHeight + ScheduleMetrics::textBottom;
    ASSERT_GT(onAir, ScheduleMetrics::collapsableHeight);
    EXPECT_EQ(heightAt(ny(2, 12)), onAir);
    EXPECT_EQ(heightAt(ny(2, 12, 20)), ScheduleMetrics::collapsableHeight);
    // Once the next airing is on, the room moves with the button.
    fake.clock.advance(20 * 60 * 1000);
    EXPECT_EQ(heightAt(ny(2, 12)), ScheduleMetrics::collapsableHeight);
    EXPECT_EQ(heightAt(ny(2, 12, 20)), onAir);
}

TEST_F(ScheduleTableFixture, TitlesFollowTheStyle) {
    ScheduleListing episode = airing("episode", ny(2, 9), 30);
    episode.seriesTitle = QStringLiteral("Harbor Lights");
    episode.programmeTitle = QStringLiteral("The Long Tide");
    episode.programTitle = *episode.programmeTitle;
    ScheduleListing film = airing("film", ny(2, 9, 30), 30);
    ScheduleListing series = airing("series", ny(2, 10), 30);
    series.seriesTitle = QStringLiteral("Night Desk");
    series.programmeTitle.reset();
    series.programTitle = *series.seriesTitle;
    ScheduleListing none = airing("none", ny(2, 10, 30), 30);
    none.programmeTitle.reset();
    none.programTitle = QStringLiteral("Placeholder");
    load({episode, film, series, none});
    ScheduleTable::Actions showing;
    showing.hidesShowName = false;
    ScheduleTable named(screen, fake.clock, showing);
    named.updateTable({}, true, true);
    named.setViewport(0, 2000);
    table.setViewport(0, 2000);
    auto cellOf = [](ScheduleTable& t, const QString& time) {
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.data(t.index(r), ScheduleTable::TimeRole).toString() == time)
                return t.index(r);
        return QModelIndex();
    };
    struct Case {
        const char* time;
        QString title;
        bool showsVideoName;
        QString videoName;
    };
    const Case cases[] = {{"9:00am", "Harbor Lights", true, "The Long Tide"},
                          {"9:30am", "Listing film", false, "Listing film"},
                          {"10:00am", "Night Desk", true, ""},
                          {"10:30am", "", false, ""}};
    for (const auto& c : cases) {
        const QModelIndex cell = cellOf(named, QString::fromLatin1(c.time));
        ASSERT_TRUE(cell.isValid()) << c.time;
        EXPECT_EQ(named.data(cell, ScheduleTable::TitleRole).toString(), c.title) << c.time;
        EXPECT_EQ(named.data(cell, ScheduleTable::ShowsVideoNameRole).toBool(), c.showsVideoName) << c.time;
        EXPECT_EQ(named.data(cell, ScheduleTable::VideoNameRole).toString(), c.videoName) << c.time;
        // By default the programme's title stands alone.
        const QModelIndex plain = cellOf(table, QString::fromLatin1(c.time));
        EXPECT_FALSE(table.data(plain, ScheduleTable::ShowsVideoNameRole).toBool()) << c.time;
    }
    EXPECT_EQ(table.data(cellOf(table, "9:00am"), ScheduleTable::TitleRole).toString(), "The Long Tide");
    EXPECT_EQ(table.data(cellOf(table, "10:30am"), ScheduleTable::TitleRole).toString(), "Placeholder");
}

TEST_F(ScheduleTableFixture, AFailureKeepsThePlaceAndEndsTheSpinners) {
    load(halfHours(ny(1, 12), 96));
    table.setViewport(table.rectForRow(*model.indexPath(ny(2, 15)))->first, 600);
    table.willBeginDragging();
    table.didEndMoving();
    const auto before = table.rowAt(table.contentY());
    model.lookupFailed(AllErrorDefinitions::dataModelError.makeError("down"));
    table.updateTable({}, false, true);
    EXPECT_EQ(table.rowAt(table.contentY()), before);
    EXPECT_EQ(table.topSpinnerHeight(), 0.0);
}

TEST_F(ScheduleTableFixture, TheStripMovesTheTableToTheSameTimeOnTheChosenDay) {
    load(halfHours(ny(1, 12), 144));
    ASSERT_EQ(top()->startDate, ny(2, 12));
    // Tuesday is the second day; Wednesday the third.
    const double w = screen.dateCellWidth();
    coordinator.updateDateCollectionOffset(2 * w - screen.dateCollectionInset(), true, false);
    EXPECT_EQ(screen.bothMoves, 1);
    EXPECT_EQ(top()->startDate, ny(3, 12));
    EXPECT_FALSE(coordinator.shouldIgnoreScheduleTableOffsetChange());
    // A drag of the strip that comes to rest where it was still ends its movement.
    coordinator.dateCollectionWillBeginDragging();
    EXPECT_TRUE(coordinator.shouldIgnoreScheduleTableOffsetChange());
    coordinator.updateDateCollectionOffset(screen.stripX, false, false);
    coordinator.dateCollectionDidEndMoving();
    EXPECT_FALSE(coordinator.shouldIgnoreScheduleTableOffsetChange());
}

TEST_F(ScheduleTableFixture, ScrollingTheTableFadesTheDayPartsAndSlidesTheStripAcrossMidnight) {
    load(halfHours(ny(1, 12), 144));
    // The last dawn listing (08:00 to 08:30: a listing at a cutoff belongs to the part that ends
    // there) a quarter scrolled out: dawn fades into day.
    const auto dawn = *model.indexPath(ny(2, 8, 15));
    const auto rect = *table.rectForRow(dawn);
    coordinator.updateScheduleTableOffset(rect.first, true);
    table.setViewport(rect.first + rect.second / 4, 600);
    EXPECT_NEAR(coordinator.alpha(ScheduleDayPart::dawn), 0.75, 1e-9);
    EXPECT_NEAR(coordinator.alpha(ScheduleDayPart::day), 0.25, 1e-9);
    EXPECT_EQ(coordinator.nextDayPart(), ScheduleDayPart::day);
    EXPECT_GT(screen.alphaUpdates, 0);
    // The last listing of Tuesday 40 % out: the strip is 40 % of a cell towards Wednesday.
    const auto last = *model.indexPath(ny(2, 23, 45));
    const auto lastRect = *table.rectForRow(last);
    table.setViewport(lastRect.first, 600);
    const int tuesday = coordinator.currentDateCollectionIndex();
    table.setViewport(lastRect.first + 0.4 * lastRect.second, 600);
    const double w = screen.dateCellWidth();
    EXPECT_NEAR(screen.stripX, (tuesday + 0.4) * w - screen.dateCollectionInset(), 1e-6);
}

TEST_F(ScheduleTableFixture, AlphasByTimeOfDay) {
    const std::pair<QDateTime, ScheduleDayPart> cases[] = {{ny(2, 1, 59), ScheduleDayPart::latenight},
                                                           {ny(2, 2), ScheduleDayPart::dawn},
                                                           {ny(2, 8), ScheduleDayPart::day},
                                                           {ny(2, 20), ScheduleDayPart::primetime},
                                                           {ny(2, 23), ScheduleDayPart::latenight}};
    for (const auto& [date, part] : cases) {
        coordinator.updateAlphasFor(date);
        EXPECT_EQ(coordinator.alpha(part), 1.0) << date.toString().toStdString();
    }
}

TEST_F(ScheduleTableFixture, DayCellUnderTheMiddle) {
    load(halfHours(ny(1, 12), 144));
    // A 375-point strip: 75-point cells, the inset 150.
    const std::pair<double, int> cases[] = {{-150, 0}, {0, 2}, {37.4, 2}, {37.5, 3}, {600, 3}, {-200, 0}};
    for (const auto& [x, cell] : cases)
        EXPECT_EQ(coordinator.dateCellIndex(x), cell) << x;
    // Far before the first cell the last good index stands, and it stays within the days.
    coordinator.dateCellIndex(150);
    EXPECT_EQ(coordinator.dateCellIndex(-300), 3);
    fake.clock.setNow(ny(4, 12));
    model.updateSchedules({{}, halfHours(ny(3, 12), 10), true, true, 2});
    coordinator.daysChanged();
    EXPECT_LT(coordinator.dateCellIndex(-300), static_cast<int>(model.dateCells().size()));
}

// Fewer days than the strip has room for share it out, so the last day ends at its right edge:
// nine days on a tablet on its side, whose strip would hold ten 105-point cells.
TEST(ScheduleDateStrip, FewDaysFillTheStrip) {
    struct Case {
        double strip;
        bool regularByRegular;
        int days;
        double page;
    };
    const Case cases[] = {
        {1058, true, 9, 1058.0 / 9}, // ten cells' room, nine days
        {1058, true, 10, 105.8},     // as many days as cells
        {1058, true, 14, 105.8},     // more days than cells: they scroll
        {375, false, 3, 125},        // a phone's five cells, three days
        {375, false, 1, 375},        // one day fills the strip
        {375, false, 0, 75},         // no days yet: the strip's own cells
        {0, true, 9, 105},           // no width yet: the base width
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ScheduleDateStrip::pageWidth(c.strip, c.regularByRegular, c.days), c.page, 1e-9)
            << c.strip << " " << c.days;
}

TEST(ScheduleDateStrip, PageWidthsAndResting) {
    EXPECT_EQ(ScheduleDateStrip::pageWidth(375, false), 75.0);
    EXPECT_EQ(ScheduleDateStrip::pageWidth(320, false), 80.0);
    EXPECT_NEAR(ScheduleDateStrip::pageWidth(1024, true), 102.4, 1e-9);
    EXPECT_EQ(ScheduleDateStrip::pageWidth(0, false), 80.0);
    EXPECT_EQ(ScheduleDateStrip::pageWidth(0, true), 105.0);
    // Narrower than half a cell: still one cell.
    EXPECT_EQ(ScheduleDateStrip::pageWidth(30, false), 30.0);
    const double w = 75, strip = 375;
    const double inset = ScheduleDateStrip::loupeInset(strip, w, 3);
    const double atTwo = ScheduleDateStrip::restingOffset(2, inset, w);
    EXPECT_EQ(atTwo, 0.0) << "day 2 in the middle of five";
    EXPECT_EQ(ScheduleDateStrip::restingDay(atTwo + 20, 0, inset, w, 7), 2);
    EXPECT_EQ(ScheduleDateStrip::restingDay(atTwo + 20, 0.3, inset, w, 7), 2); // exactly 0.3 is no flick
    EXPECT_EQ(ScheduleDateStrip::restingDay(atTwo + 20, 0.31, inset, w, 7), 3);
    EXPECT_EQ(ScheduleDateStrip::restingDay(atTwo + 20, -0.31, inset, w, 7), 2);
    EXPECT_EQ(ScheduleDateStrip::restingDay(atTwo + 40, 0, inset, w, 7), 3);
    EXPECT_EQ(ScheduleDateStrip::restingDay(-1000, -2, inset, w, 7), 0);
    EXPECT_EQ(ScheduleDateStrip::restingDay(9000, 2, inset, w, 7), 6);
}

TEST(ScheduleDateStrip, TodayUnderTheLoupeLeavesNoRoomBeforeTheFirstDay) {
    struct Case {
        double strip, page;
        int daysBefore;
        double inset;
    };
    for (const Case& c : {Case{375, 75, 1, 75}, Case{375, 75, 2, 150}, Case{375, 75, 6, 150},
                          Case{1050, 105, 1, 105}, Case{1050, 105, 0, 0}, Case{75, 75, 1, 0}}) {
        const double inset = ScheduleDateStrip::loupeInset(c.strip, c.page, c.daysBefore);
        EXPECT_EQ(inset, c.inset) << c.strip << " " << c.daysBefore;
        EXPECT_GE(ScheduleDateStrip::restingOffset(c.daysBefore, inset, c.page), 0.0)
            << "the first day starts at the strip's edge or further left";
    }
}

} // namespace
} // namespace ostrel
