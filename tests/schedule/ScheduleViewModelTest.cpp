/*
 * Feeds a ScheduleViewModel with hand-made listings under a clock the test sets, and checks the
 * sections, rows, time lookups and delegate updates that come out. The model lays out its sections
 * from the clock before any listing arrives. Answers then go in through updateSchedules, either
 * straight from a test or by way of fetchSchedule, whose lookups the fake source records until the
 * test answers them. The token of an answer decides whether its listings join the rows already
 * there or replace them. A test that moves the clock does so before it builds a model or sends the
 * next answer, because the window follows the clock's day.
 */
#include "ScheduleFixture.h"

#include "foundation/ErrorDefinitions.h"

#include <tuple>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using namespace testing;

/// Every listing row of the model, in table order.
std::vector<const ScheduleRow*> listingRows(const ScheduleViewModel& model) {
    // The pointers lead into the model's own rows and copy nothing, so take a new list after each
    // answer instead of keeping one across updateSchedules.
    std::vector<const ScheduleRow*> out;
    for (const auto& rows : model.tableRows())
        for (const auto& row : rows)
            if (row.isListing())
                out.push_back(&row);
    return out;
}

// The member order matters: the model is built from fake.source and holds a pointer to the
// delegate, so both are declared before it and destroyed after it.
class ScheduleModel : public ::testing::Test {
protected:
    FakeSchedule fake;
    RecordingDelegate delegate;
    ScheduleViewModel model{fake.source};
    void SetUp() override { model.setDelegate(&delegate); }
    void answer(std::vector<ScheduleListing> all, std::int64_t token, bool first = true, bool last = true,
                std::vector<ScheduleListing> updated = {}) {
        // The model takes the updated listings before the full ones, the reverse of this helper's
        // order. Both have the same type, so swapping them would still compile and quietly test
        // the wrong path.
        model.updateSchedules({std::move(updated), std::move(all), first, last, token});
    }
    int sectionOf(const QString& id) {
        // An id that was not placed gives -1, which is no section index. Callers use the result to
        // index the section table, so ask for an id that the test has just sent.
        for (const ScheduleRow* row : listingRows(model))
            if (row->scheduleID == id)
                return row->indexPath->section;
        return -1;
    }
};

TEST_F(ScheduleModel, PlacesListingsIntoDayPartsInOrder) {
    // The window runs from Monday noon to Thursday noon.
    ASSERT_FALSE(model.tableSections().empty());
    // The sections exist before the first answer, because they come from the clock alone. The
    // first one is named by its end, Monday 20:00, not by the noon it starts at.
    EXPECT_EQ(model.tableSections().front().cutoffDate, ny(1, 20));
    // 144 half hours are 72 hours, exactly Monday noon to Thursday noon. With the whole window
    // covered, a listing dropped or doubled at a section boundary changes the count below.
    answer(halfHours(ny(1, 12), 144), 7);
    const auto rows = listingRows(model);
    ASSERT_EQ(rows.size(), 144u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1]->startDate, rows[i]->startDate);
    // A listing starting at a cutoff belongs to the section that ends there.
    const int at20 = sectionOf(QString::number(ny(1, 20).toSecsSinceEpoch()));
    EXPECT_EQ(model.tableSections()[static_cast<std::size_t>(at20)].dayPart, ScheduleDayPart::day);
    EXPECT_EQ(model.state(), ContentState::Ready);
    ASSERT_EQ(delegate.updates.size(), 1u);
    EXPECT_TRUE(delegate.updates[0].replaced);
    // Headers only over late night and primetime.
    for (const auto& [index, text] : model.sectionHeaders()) {
        const auto part = model.tableSections()[static_cast<std::size_t>(index)].dayPart;
        EXPECT_TRUE(part == ScheduleDayPart::latenight || part == ScheduleDayPart::primetime);
    }
}

TEST_F(ScheduleModel, DaySeparatorsStartTheNewDay) {
    // Here b (23:30 to 0:30) runs across midnight and c starts after it, so the late section reads
    // b, separator for 0:00, c. The separator goes before the first listing that starts on the new
    // day, not at the end of the one that crosses midnight. The pair d and e tests the edge: d
    // ends at midnight and e starts at that same instant.
    answer({airing("a", ny(1, 22, 30), 60), airing("b", ny(1, 23, 30), 60), airing("c", ny(2, 0, 30), 60),
            airing("d", ny(2, 23, 30), 30), airing("e", ny(3, 0), 30)},
           1);
    const auto* late = model.rowViewModels(sectionOf("b"));
    ASSERT_TRUE(late);
    ASSERT_EQ(late->size(), 3u);
    EXPECT_FALSE((*late)[1].isListing());
    EXPECT_EQ((*late)[1].startDate, ny(2, 0));
    // The primetime section before it gets none.
    for (const auto& row : *model.rowViewModels(sectionOf("a")))
        EXPECT_TRUE(row.isListing());
    // A listing at exactly midnight: the separator is that midnight, not the one before.
    const auto* next = model.rowViewModels(sectionOf("e"));
    ASSERT_EQ(next->size(), 3u);
    EXPECT_EQ((*next)[1].startDate, ny(3, 0));
}

TEST_F(ScheduleModel, SameTokenAddsAndNewTokenReplaces) {
    answer({airing("a", ny(2, 9), 30)}, 5);
    // The second answer repeats a and brings b. The count of two shows that a is recognised and
    // not added again, and the delegate hears of one section to refresh instead of a full
    // replacement.
    answer({}, 5, false, false, {airing("a", ny(2, 9), 30), airing("b", ny(2, 9, 30), 30)});
    EXPECT_EQ(listingRows(model).size(), 2u);
    EXPECT_FALSE(delegate.updates.back().replaced);
    EXPECT_EQ(delegate.updates.back().sections, std::vector<int>{sectionOf("b")});
    answer({airing("c", ny(2, 10), 30)}, 6);
    ASSERT_EQ(listingRows(model).size(), 1u);
    EXPECT_TRUE(delegate.updates.back().replaced);
    // The replaced rows leave no trace in the lookups.
    EXPECT_EQ(model.programmeStartDate(ny(2, 9)), ny(2, 10));
}

TEST_F(ScheduleModel, ALaterAnswerOfTheSameSetWinsWhereItOverlaps) {
    // The film runs 20:00 to 21:00 and loses its second half to the special, so it must stay with
    // its end moved to 20:30. The news gives up its whole slot and disappears, while talk, which
    // nothing overlaps, keeps its times.
    answer({airing("film", ny(2, 20), 60), airing("news", ny(2, 21), 30), airing("talk", ny(2, 21, 30), 30)},
           5);
    // The same data set's next answer puts a special into the film and replaces the news.
    answer({}, 5, false, true, {airing("special", ny(2, 20, 30), 30), airing("update", ny(2, 21), 30)});
    std::vector<std::tuple<QString, QDateTime, QDateTime>> rows;
    for (const ScheduleRow* row : listingRows(model))
        rows.emplace_back(row->scheduleID, row->startDate, row->endDate);
    const std::vector<std::tuple<QString, QDateTime, QDateTime>> expected{
        {"film", ny(2, 20), ny(2, 20, 30)},
        {"special", ny(2, 20, 30), ny(2, 21)},
        {"update", ny(2, 21), ny(2, 21, 30)},
        {"talk", ny(2, 21, 30), ny(2, 22)}};
    EXPECT_EQ(rows, expected);
    // Shortening a row that was already shown counts as a change too, so the delegate must be
    // given sections to redraw.
    EXPECT_FALSE(delegate.updates.back().sections.empty());
    // The lookups follow the new ends: a quarter to nine is the special's.
    EXPECT_EQ(model.rowViewModel(*model.indexPath(ny(2, 20, 45)))->scheduleID, "special");
    EXPECT_EQ(model.programmeStartDate(ny(2, 20, 10)), ny(2, 20));
}

TEST_F(ScheduleModel, LookupsByTime) {
    answer({airing("a", ny(1, 22), 60), airing("b", ny(1, 23, 30), 60), airing("c", ny(2, 0, 30), 30)}, 1);
    // 23:50 lies in a listing that ends the next day.
    const auto path = model.indexPath(ny(1, 23, 50));
    ASSERT_TRUE(path);
    EXPECT_EQ(model.rowViewModel(*path)->scheduleID, "b");
    EXPECT_EQ(model.rowViewModel(*model.indexPath(ny(1, 22, 10)))->scheduleID, "a");
    // The two lookups differ in a gap. At 5:00 nothing is on, so indexPath finds no row, while
    // programmeStartDate falls back to the last listing that began before, c at 0:30.
    EXPECT_FALSE(model.indexPath(ny(2, 5)));
    EXPECT_EQ(model.programmeStartDate(ny(2, 5)), ny(2, 0, 30));
    EXPECT_EQ(model.programmeStartDate(ny(1, 23, 40)), ny(1, 23, 30));
}

TEST_F(ScheduleModel, FailureKeepsTheRowsAndEndsTheLoading) {
    answer({airing("a", ny(2, 9), 30)}, 5);
    // A failure after rows have arrived leaves the model Ready, since there is still something to
    // show. The model built below has no rows, so the same error makes it Failed.
    model.lookupFailed(AllErrorDefinitions::dataModelError.makeError("down"));
    EXPECT_EQ(listingRows(model).size(), 1u);
    EXPECT_EQ(model.state(), ContentState::Ready);
    EXPECT_TRUE(delegate.updates.back().animated);

    ScheduleViewModel fresh(fake.source);
    fresh.lookupFailed(AllErrorDefinitions::dataModelError.makeError("down"));
    EXPECT_EQ(fresh.state(), ContentState::Failed);
}

TEST_F(ScheduleModel, StatesSayWhyTheyAreEmpty) {
    int told = 0;
    QObject::connect(&model, &ScheduleViewModel::stateChanged, [&] { ++told; });
    EXPECT_EQ(model.state(), ContentState::Loading);
    {
        ScheduleViewModel rows(fake.source);
        int ready = 0;
        QObject::connect(&rows, &ScheduleViewModel::stateChanged, [&] { ++ready; });
        // Even an answer with both flags false makes the model Ready as soon as it brings a
        // listing, and the change is signalled once.
        rows.updateSchedules({{}, {airing("a", ny(2, 9), 30)}, false, false, 1});
        EXPECT_EQ(rows.state(), ContentState::Ready);
        EXPECT_EQ(ready, 1);
    }
    model.noStation();
    EXPECT_EQ(model.state(), ContentState::Empty);
    EXPECT_EQ(model.emptyReason(), ScheduleViewModel::EmptyReason::noStation);
    const QString noStation = model.emptyTitle();
    answer({}, 3);
    EXPECT_EQ(model.emptyReason(), ScheduleViewModel::EmptyReason::noListings);
    EXPECT_NE(model.emptyTitle(), noStation);
    // The first signal is Loading to Empty. The second comes although the model was Empty already:
    // the reason, and with it the title, went from no station to no listings, and a display that
    // listens to this signal has to reread both.
    EXPECT_EQ(told, 2);
}

TEST_F(ScheduleModel, DaysAndDateCells) {
    // No answer is sent here: days and date cells come from the sections alone. Tuesday is
    // represented by 2:00, its first cutoff, and not by midnight.
    const auto& days = model.scheduleDays();
    // Monday (first section), Tuesday, Wednesday and Thursday, each by its first cutoff.
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0], ny(1, 20));
    EXPECT_EQ(days[1], ny(2, 2));
    EXPECT_EQ(model.dateCells()[1].dayString, "TUE");
    EXPECT_EQ(model.dateCells()[1].dateString, "3/2");
}

TEST_F(ScheduleModel, AWindowOnNewDaysIsFormedAgainAndPlacedWhole) {
    answer({airing("a", ny(2, 9), 30)}, 5);
    int changes = 0;
    QObject::connect(&model, &ScheduleViewModel::daysChanged, [&] { ++changes; });
    // At noon on the 4th the window starts on the 3rd, so its first cutoff is the 3rd at 20:00.
    // Listing a, on the 2nd, now lies outside it.
    fake.clock.setNow(ny(4, 12));
    // The same token after the move: the answer is placed whole all the same.
    answer({airing("b", ny(5, 9), 30)}, 5, false, true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.tableSections().front().cutoffDate, ny(3, 20));
    ASSERT_EQ(listingRows(model).size(), 1u);
    EXPECT_EQ(listingRows(model)[0]->scheduleID, "b");
    EXPECT_TRUE(delegate.updates.back().replaced);
    EXPECT_EQ(model.scheduleDays().front(), ny(3, 20));
}

TEST_F(ScheduleModel, ClockChangeKeepsEveryListingOnceInOrder) {
    // 14 March 2027 loses 2:00-3:00 in New York; 7 November repeats 1:00-2:00.
    for (const QDate day : {QDate(2027, 3, 14), QDate(2027, 11, 7)}) {
        fake.clock.setNow(QDateTime(day, QTime(12, 0), newYork()));
        // The model is built after the clock is set, so that its window surrounds the day of the
        // change.
        ScheduleViewModel m(fake.source);
        // Starting at 20:00 on the eve puts the small hours, where the clock jumps, inside the 30
        // listings. In November two starts can read 1:30 and still be an hour apart, so the order
        // has to follow instants, not wall-clock times.
        const QDateTime start(day.addDays(-1), QTime(20, 0), newYork());
        auto listings = halfHours(start, 30);
        m.updateSchedules({{}, listings, true, true, 1});
        const auto rows = listingRows(m);
        ASSERT_EQ(rows.size(), listings.size()) << day.toString().toStdString();
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(rows[i - 1]->startDate, rows[i]->startDate);
    }
}

TEST_F(ScheduleModel, FetchPicksTheZoneAndWindow) {
    bool done = false;
    fetchSchedule(fake.source, &model, std::nullopt, [&] { done = true; });
    ASSERT_EQ(fake.lookups.size(), 1u);
    EXPECT_EQ(fake.lookups[0].callsign, "WVLN");
    EXPECT_EQ(fake.lookups[0].zone, newYork());
    EXPECT_EQ(fake.lookups[0].from, ny(1, 12));
    fake.lookups[0].answer({{}, {airing("a", ny(2, 9), 30)}, false, false, 1});
    EXPECT_FALSE(done); // a stored copy first
    fake.lookups[0].answer({{}, {airing("a", ny(2, 9), 30)}, true, true, 2});
    EXPECT_TRUE(done);

    // The fallback station without live rights prints in its own zone, whatever the letter case.
    fake.station = ScheduleStation{"kost", false};
    // The pair names a narrower window, and here it is used: the lookup starts at its noon on the
    // 2nd. In the next case the same pair is passed over and the lookup starts at the full
    // window's noon on the 1st.
    fetchSchedule(fake.source, &model, std::pair{ny(2, 12), ny(2, 12, 30)});
    EXPECT_EQ(fake.lookups.back().zone, QTimeZone("America/Los_Angeles"));
    EXPECT_EQ(fake.lookups.back().from, ny(2, 12));
    fake.station = ScheduleStation{"KOST", true};
    // The station's flag and this setting change together, so the case below shows their joint
    // effect, not that of either alone.
    fake.settings.liveHasFullSchedule = true;
    fetchSchedule(fake.source, &model, std::pair{ny(2, 12), ny(2, 12, 30)});
    EXPECT_EQ(fake.lookups.back().zone, newYork());
    EXPECT_EQ(fake.lookups.back().from, ny(1, 12));
}

TEST_F(ScheduleModel, FetchWithoutStationOrWithFailureEndsTheLoading) {
    fake.station.reset();
    bool done = false;
    // Without a station no lookup is made, so the completion has to run from within this call.
    // Otherwise a caller waiting on it would wait forever.
    fetchSchedule(fake.source, &model, std::nullopt, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(fake.lookups.empty());
    EXPECT_EQ(model.emptyReason(), ScheduleViewModel::EmptyReason::noStation);
    ASSERT_EQ(delegate.updates.size(), 1u);

    fake.station = ScheduleStation{"WVLN", true};
    done = false;
    fetchSchedule(fake.source, &model, std::nullopt, [&] { done = true; });
    fake.lookups.back().failed(AllErrorDefinitions::dataModelError.makeError("down"));
    EXPECT_TRUE(done);
    EXPECT_EQ(model.state(), ContentState::Failed);
}

TEST_F(ScheduleModel, AModelGoneBeforeTheAnswerHearsNothing) {
    // The gone model's display outlives it; the fixture's model, asked beside it, hears the same
    // answer, so that what the gone one does not hear was there to be heard.
    RecordingDelegate goneDelegate;
    auto gone = std::make_unique<ScheduleViewModel>(fake.source);
    gone->setDelegate(&goneDelegate);
    bool goneDone = false;
    fetchSchedule(fake.source, gone.get(), std::nullopt, [&] { goneDone = true; });
    bool liveDone = false;
    fetchSchedule(fake.source, &model, std::nullopt, [&] { liveDone = true; });
    ASSERT_EQ(fake.lookups.size(), 2u);
    // The first lookup still holds the handlers made for this model, and the loop below calls them
    // after its destruction.
    gone.reset();
    for (auto& lookup : fake.lookups)
        lookup.answer({{}, {airing("a", ny(2, 9), 30)}, true, true, 1});
    EXPECT_TRUE(goneDelegate.updates.empty());
    EXPECT_FALSE(goneDone) << "the gone model's completion ran";
    EXPECT_EQ(delegate.updates.size(), 1u);
    EXPECT_TRUE(liveDone);
}

} // namespace
} // namespace ostrel
