/*
 * Checks the generated content catalogue directly, with no server in between: the tests build
 * Catalogue objects from a show count and a time, then look at shows, videos, provider windows,
 * schedules and id parsing. Expected dates are worked out from kToday or the catalogue's own
 * today(), so the results don't depend on when the tests run. The schedule test also uses the
 * insertions in sandbox::schedule, which live outside the catalogue and have to be cleared before
 * a listing is normal again.
 */
#include "content/Catalogue.h"
#include "sandbox_content/ContentServer.h"
#include "schedule/ScheduleChanges.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <set>

using namespace sandbox::content;
using sandbox::content::testing::kToday;

namespace {

TEST(Catalogue, IsTheSameForTheSameDayAndDatedRelativeToIt) {
    // One and two hours past kToday: the hour passed in must not show in titles, aliases, video
    // counts or guids.
    const Catalogue a(40, kToday + 3600), b(40, kToday + 7200);
    ASSERT_EQ(a.showCount(), 40);
    std::set<std::string> aliases;
    int classic = 0, current = 0;
    for (int i = 0; i < a.showCount(); ++i) {
        EXPECT_EQ(a.shows()[i].title, b.shows()[i].title);
        // insert().second is false for an alias already in the set, so two shows sharing one fail
        // here.
        EXPECT_TRUE(aliases.insert(a.shows()[i].alias).second) << a.shows()[i].alias;
        (a.shows()[i].category == "Classic" ? classic : current)++;
        const auto va = a.videos(i), vb = b.videos(i);
        ASSERT_EQ(va.size(), vb.size());
        EXPECT_EQ(va.back().guid, vb.back().guid);
    }
    EXPECT_GE(classic, 5);
    EXPECT_GE(current, 20);
    // A current show's newest episode aired in the last week; a classic one's years ago.
    const auto latestAired = [&](int index) {
        // Episodes dated after today() are passed over, so this ends as the newest one already
        // aired, or 0 when there is none.
        Seconds latest = 0;
        for (const auto& v : a.videos(index))
            if (v.isFullEpisode() && v.airdate <= a.today())
                latest = std::max(latest, v.airdate);
        return latest;
    };
    EXPECT_GT(latestAired(0), a.today() - 8 * 86400);
    EXPECT_LT(latestAired(26), a.today() - 5 * 365 * 86400) << a.shows()[26].title;
    const Catalogue later(40, kToday + 30 * 86400);
    EXPECT_EQ(latestAired(0) + 30 * 86400 >= a.today(), true);
    EXPECT_GT(later.videos(0).back().airdate, a.videos(0).back().airdate);
}

// Every free full episode that is out today has a provider window open today, as the
// continue-watching lookup's window filter asks: old seasons of current shows too.
TEST(Catalogue, EveryFreeEpisodeOutTodayHasAWindowOpenToday) {
    const Catalogue catalogue(40, kToday + 3600);
    const Seconds now = catalogue.today();
    int free = 0;
    for (int i = 0; i < catalogue.showCount(); ++i)
        for (const auto& v : catalogue.videos(i)) {
            // An episode that becomes available exactly at now still counts as out.
            if (!v.isFullEpisode() || v.entitlement != "free" || v.available > now)
                continue;
            ++free;
            // Both ends are strict: a window that starts or ends exactly at now is not open.
            const bool open = std::any_of(v.tveWindows.begin(), v.tveWindows.end(),
                                          [&](const AuthWindow& w) { return w.start < now && w.end > now; });
            EXPECT_TRUE(open) << catalogue.shows()[i].alias << " " << v.guid;
            EXPECT_GT(v.expiration, now) << catalogue.shows()[i].alias << " " << v.guid;
        }
    // Without this the test would pass if the filter above let nothing through.
    EXPECT_GT(free, 20);
}

TEST(Catalogue, FiveThousandShowsStayFast) {
    // The clock starts before the catalogue is built, so the 2000 ms cover construction, the alias
    // set, one show's videos and the lookups.
    const auto start = std::chrono::steady_clock::now();
    const Catalogue big(5000, kToday);
    std::set<std::string> aliases;
    for (const auto& s : big.shows())
        aliases.insert(s.alias);
    EXPECT_EQ(aliases.size(), 5000u);
    // Index 4999 is the last of the 5000 shows. Looking its last video up by id must give its
    // guid, and by guid its id.
    const auto last = big.videos(4999);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(big.videoById(last.back().id)->guid, last.back().guid);
    EXPECT_EQ(big.videoByGuid(last.back().guid)->id, last.back().id);
    EXPECT_EQ(big.collectionByName("available-shows")->members.size(), 4783u);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 2000);
}

// A station's airings follow one another without a gap, and only the weekend's late film runs on
// past the station's midnight; a test's insertion cuts short what was on and airs whole.
TEST(Catalogue, AStationsAiringsJoinUpAndAnInsertionTakesOver) {
    const Catalogue catalogue(40, kToday);
    // Dates and hours are read in the station's own zone, since its midnight ends its day, not
    // UTC's.
    const QTimeZone zone(QByteArray::fromStdString(sandbox::schedule::stationZone("KOST")));
    const auto localDate = [&](Seconds t) { return QDateTime::fromSecsSinceEpoch(t, zone).date(); };
    const auto week = catalogue.schedule("KOST", kToday, kToday + 7 * 86400);
    ASSERT_GT(week.size(), 100u);
    int films = 0;
    for (std::size_t i = 0; i < week.size(); ++i) {
        const auto& e = week[i];
        if (i > 0) {
            EXPECT_EQ(e.start, week[i - 1].end) << e.id;
        }
        // The end is exclusive. An airing that stops at 00:00 sharp belongs to the day before, so
        // a second is taken off before the dates are compared.
        if (localDate(e.start) != localDate(e.end - 1)) {
            ++films;
            EXPECT_EQ(e.title.rfind("Late Night Movie: ", 0), 0u) << e.id << " " << e.title;
            EXPECT_EQ(e.end - e.start, 150 * 60) << e.id;
        }
    }
    // Seven days hold one Friday and one Saturday, whichever weekday they start on.
    EXPECT_EQ(films, 2) << "a Friday's and a Saturday's";

    // A quarter of an hour into an airing of the evening.
    const auto evening = std::find_if(week.begin(), week.end(), [&](const ScheduleEntry& e) {
        return QDateTime::fromSecsSinceEpoch(e.start, zone).time().hour() == 20;
    });
    ASSERT_NE(evening, week.end());
    // If the airing starts at 20:00, the 45 minutes inserted run from 20:15 to 21:00: the airing
    // now ends at 20:15 and the third entry starts at 21:00.
    const Seconds start = evening->start + 15 * 60;
    sandbox::schedule::insert({"kost-tv", start, 45, "Breaking: Harbour Storm", "Live from the quay."});
    const auto changed = catalogue.schedule("KOST", evening->start, start + 3 * 3600);
    // Cleared before the checks, because a failing ASSERT leaves the test at once and the
    // insertion would stay for later tests.
    sandbox::schedule::clearInsertions();
    ASSERT_GE(changed.size(), 3u);
    EXPECT_EQ(changed[0].id, evening->id);
    EXPECT_EQ(changed[0].end, start) << "cut short where the insertion starts";
    const auto& inserted = changed[1];
    EXPECT_EQ(inserted.start, start);
    EXPECT_EQ(inserted.end, start + 45 * 60);
    EXPECT_EQ(inserted.title, "Breaking: Harbour Storm");
    EXPECT_EQ(inserted.id, "schedule-kost-" + std::to_string(start) + "-changed");
    EXPECT_EQ(inserted.programId, "program-kost-" + std::to_string(start));
    EXPECT_TRUE(inserted.isNew);
    EXPECT_EQ(changed[2].start, inserted.end);
    EXPECT_EQ(catalogue.schedule("KOST", evening->start, start + 3 * 3600).at(0).end, evening->end)
        << "cleared, the listing is as before";
}

TEST(Catalogue, IdsParseStrictly) {
    int a = 0, b = 0;
    EXPECT_TRUE(parseIdNumbers("video-12-3", "video", a, &b));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 3);
    // In turn: a missing number, a leading zero, trailing text, a minus sign, another prefix, a
    // third number and a value too large for an int.
    for (const char* bad : {"video-12", "video-012-3", "video-12-3x", "video--1-3", "videos-1-2",
                            "video-1-2-3", "video-99999999999-1"})
        EXPECT_FALSE(parseIdNumbers(bad, "video", a, &b)) << bad;
    // Show ids count from 1, so with three shows both show-0 and show-4 lie just outside.
    const Catalogue catalogue(3, kToday);
    EXPECT_EQ(catalogue.showById("show-4"), nullptr);
    EXPECT_EQ(catalogue.showById("show-0"), nullptr);
    EXPECT_FALSE(catalogue.videoByGuid("OST1-1-FFFF").has_value()) << "the check digits must match";
}

} // namespace
