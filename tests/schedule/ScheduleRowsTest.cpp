/*
 * Checks how listings become row texts, live state and heights, how a list of listings is cleaned
 * up, and how date cells are labelled. Listings are built with airing() from New York times, then
 * go through ScheduleRow::listing() or sanitizedListings(), and the plain results are compared.
 * The current time and the zone are passed in as arguments, so no clock, model or table takes
 * part. The tests share only the constant zone and can run in any order.
 */
#include "screens/schedule/ScheduleRows.h"
#include "screens/schedule/ScheduleZone.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

const QTimeZone newYork("America/New_York");

// The March days used here fall before the 14th, when New York moves its clocks forward, so every
// hour exists exactly once.
QDateTime local(int d, int h, int mi = 0) {
    return QDateTime(QDate(2027, 3, d), QTime(h, mi), newYork);
}

// Only programTitle is filled among the texts; the tests for missing texts rely on the rest
// staying unset. The times are not checked, which lets a test build a listing that ends before it
// starts.
ScheduleListing airing(QString id, QDateTime start, QDateTime end) {
    ScheduleListing l;
    l.id = std::move(id);
    l.startDate = std::move(start);
    l.endDate = std::move(end);
    l.programTitle = QStringLiteral("Harbour Lights");
    return l;
}

TEST(ScheduleRows, Ratings) {
    // A hyphen is added only where a TV rating lacks one; an empty rating and one of another
    // system pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {{"TVPG", "TV-PG"},  {"TV14", "TV-14"},
                                                         {"TV-PG", "TV-PG"}, {"TV-MA", "TV-MA"},
                                                         {"", ""},           {"PG-13", "PG-13"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(hyphenatedRating(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ScheduleRows, StartTimes) {
    // Hour 0 and hour 12 both print as 12, told apart only by am and pm.
    const std::pair<QDateTime, const char*> cases[] = {
        {local(2, 21, 30), "9:30pm"}, {local(2, 0, 5), "12:05am"}, {local(2, 10), "10:00am"},
        {local(2, 8), "8:00am"},      {local(2, 0), "12:00am"},    {local(2, 12), "12:00pm"}};
    for (const auto& [time, text] : cases)
        EXPECT_EQ(listingTime(time, newYork), QString::fromLatin1(text));
    // The same instant printed in another zone.
    EXPECT_EQ(listingTime(local(2, 21, 30), QTimeZone("America/Los_Angeles")), "6:30pm");
}

TEST(ScheduleRows, TitlesAndDescriptions) {
    ScheduleListing l = airing("a", local(2, 20), local(2, 21));
    l.seriesTitle = QStringLiteral("Harbour Lights");
    l.programmeTitle = QStringLiteral("The Long Tide");
    l.seriesDescription = QStringLiteral("A town by the sea.");
    l.rating = QStringLiteral("TVPG");
    const ScheduleRow row = ScheduleRow::listing(ScheduleDayPart::primetime, l, newYork, true);
    EXPECT_EQ(row.description, "A town by the sea."); // the programme has none of its own
    EXPECT_EQ(row.rating, "TV-PG");
    EXPECT_EQ(row.time, "8:00pm");
    const ScheduleRow bare =
        ScheduleRow::listing(ScheduleDayPart::day, airing("b", local(2, 9), local(2, 10)), newYork, true);
    EXPECT_FALSE(bare.showTitle);
    EXPECT_FALSE(bare.videoTitle);
    EXPECT_TRUE(bare.description.isEmpty());
    EXPECT_TRUE(bare.rating.isEmpty());
}

// updateLiveState() returns whether the marker changed, not whether the row is live, so repeating
// a call with the same arguments gives false.
TEST(ScheduleRows, LiveStateIsStrictAndReportsChanges) {
    ScheduleRow row =
        ScheduleRow::listing(ScheduleDayPart::day, airing("a", local(2, 9), local(2, 10)), newYork, true);
    EXPECT_FALSE(row.updateLiveState(true, local(2, 9))); // at the start: not yet
    EXPECT_TRUE(row.updateLiveState(true, local(2, 9, 30)));
    EXPECT_FALSE(row.updateLiveState(true, local(2, 9, 30)));
    EXPECT_TRUE(row.updateLiveState(false, local(2, 9, 30))); // the marker goes
    // The marker was already taken away by the call before, so false here means that it did not
    // come back at exactly 10:00.
    EXPECT_FALSE(row.updateLiveState(true, local(2, 10)));    // at the end: over
    // With the last argument false the row never takes the marker, even halfway through its
    // airing.
    ScheduleRow off =
        ScheduleRow::listing(ScheduleDayPart::day, airing("b", local(2, 9), local(2, 10)), newYork, false);
    EXPECT_FALSE(off.updateLiveState(true, local(2, 9, 30)));
    EXPECT_FALSE(off.shouldDisplayLiveTile);
}

TEST(ScheduleRows, Heights) {
    ScheduleRow row =
        ScheduleRow::listing(ScheduleDayPart::day, airing("a", local(2, 9), local(2, 10)), newYork, true);
    // A collapsable row is 75 high unless the expanded path equals its own; then its measured
    // height counts, here 140.
    row.indexPath = IndexPath{1, 2};
    row.expandedHeight = 140;
    EXPECT_EQ(row.rowHeight(std::nullopt, true), 75.0);
    EXPECT_EQ(row.rowHeight(IndexPath{1, 3}, true), 75.0);
    EXPECT_EQ(row.rowHeight(IndexPath{1, 2}, true), 140.0);
    row.expandedHeight.reset();
    // Expanded but not yet measured, the row has no height to give, and it does not fall back to
    // 75.
    EXPECT_FALSE(row.rowHeight(IndexPath{1, 2}, true));
    EXPECT_FALSE(row.rowHeight(std::nullopt, false));
    EXPECT_EQ(ScheduleRow::daySeparator(local(3, 0)).rowHeight(IndexPath{0, 0}, false), 5.0);
}

TEST(ScheduleRows, Headers) {
    EXPECT_EQ(sectionHeaderText(ScheduleDayPart::dawn), "INVALID SECTION");
    EXPECT_EQ(sectionHeaderText(ScheduleDayPart::day), "INVALID SECTION");
    EXPECT_FALSE(sectionHeaderText(ScheduleDayPart::primetime).isEmpty());
}

// Of six listings three stay: the one without times and the backwards one go, and "long" loses
// 10:00 to "same-time". "ok" then ends at 9:30 and "overlap" at 10:00, where their successors
// start.
TEST(ScheduleRows, BadListingsAreDroppedOrCut) {
    std::vector<ScheduleListing> in;
    in.push_back(airing("no-times", QDateTime(), QDateTime()));
    in.push_back(airing("ok", local(2, 9), local(2, 10)));
    in.push_back(airing("backwards", local(2, 11), local(2, 10, 30)));
    in.push_back(airing("overlap", local(2, 9, 30), local(2, 10, 30)));
    ScheduleListing longName = airing("long", local(2, 10), local(2, 11));
    longName.programTitle = QString(5000, QLatin1Char('x'));
    longName.programmeDescription = QString(5000, QLatin1Char('y'));
    in.push_back(longName);
    in.push_back(airing("same-time", local(2, 10), local(2, 11)));
    const auto kept = sanitizedListings(in);
    // Stops the test here on a wrong count, since the lines below index up to kept[2].
    ASSERT_EQ(kept.size(), 3u);
    // Each airing that starts inside the one before cuts it short; of two at one time the later stays.
    EXPECT_EQ(kept[0].id, "ok");
    EXPECT_EQ(kept[0].endDate, local(2, 9, 30));
    EXPECT_EQ(kept[1].id, "overlap");
    EXPECT_EQ(kept[1].endDate, local(2, 10));
    EXPECT_EQ(kept[2].id, "same-time");
    // "long" was displaced above, so its texts can only be examined in a list of its own.
    std::vector<ScheduleListing> longOne{longName};
    const auto cut = sanitizedListings(longOne);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_LE(cut[0].programTitle.size(), ScheduleMetrics::longestText);
    EXPECT_LE(cut[0].programmeDescription.size(), ScheduleMetrics::longestText);
}

TEST(ScheduleDateCells, LabelsInTheChosenZone) {
    ScheduleZone zone(newYork, QStringLiteral("PT"));
    // Sunday 7 March 2027, 01:30 in New York: still Saturday the 6th on the Pacific coast.
    const QDateTime early(QDate(2027, 3, 7), QTime(1, 30), newYork);
    const auto device = ScheduleDateCellViewModel::make(early, false, zone);
    EXPECT_EQ(device.dayString, "SUN");
    EXPECT_EQ(device.dateString, "3/7");
    // 01:30 in New York is 22:30 the evening before in the Pacific zone, so both the weekday and
    // the date step back.
    const auto fallback = ScheduleDateCellViewModel::make(early, true, zone);
    EXPECT_EQ(fallback.dayString, "SAT");
    EXPECT_EQ(fallback.dateString, "3/6");
    EXPECT_EQ(
        ScheduleDateCellViewModel::make(QDateTime(QDate(2027, 12, 25), QTime(12, 0), newYork), false, zone)
            .dateString,
        "12/25");
    EXPECT_EQ(ScheduleDateCellViewModel::weekdayLabel(8), "UNKNOWN: 8");
    // Without a zone of that name the device's decides.
    ScheduleZone unknown(newYork, QStringLiteral("XYZ"));
    EXPECT_EQ(ScheduleDateCellViewModel::make(early, true, unknown).dayString, "SUN");
    // make() is told about the fallback by its argument, whereas scheduleTimeZone() takes it from
    // this flag, so the flag must be set first.
    unknown.setUsesFallbackStation(true);
    EXPECT_EQ(unknown.scheduleTimeZone(), newYork);
}

} // namespace
} // namespace ostrel
