// A paged refresh whose page or window fails to save never stores its list as complete, so the
// next read does not serve a list with a hole; and the refresh of a stale schedule reaches the
// caller that had the stored copy.

#include "content/ContentFixture.h"

#include "content/ContentEnvironment.h"
#include "content/load/ScheduleLists.h"
#include "content/load/ShowCollections.h"

#include <QElapsedTimer>

#include <sqlite3.h>

using namespace ostrel;

namespace {

/// Hands each page request to the test, which answers the pages itself.
class PagedServices : public ShowsService, public ScheduleService {
public:
    // Drops the completion without an answer, as do the other empty overrides here; code waiting
    // on one would get nothing.
    void getShow(const std::string&, Completion<ShowDetail>) override {}
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>&, Completion<FavoriteShows>) override {}
    void getAvailableShows(std::optional<std::string>, std::map<std::string, ShowFilterValue>,
                           PageHandler<AvailableShowsPage> onPage) override {
        showPages.push_back(std::move(onPage));
    }
    void getShowsFromCollectionByName(const std::string&, Completion<NamedCollectionShows>) override {}
    void getSchedule(const std::string&, std::vector<DateRange>,
                     PageHandler<ScheduleWindow> onWindow) override {
        windows.push_back(std::move(onWindow));
    }
    // Handlers stay here after use, so the size counts the requests made so far, and one handler
    // can be called once per page.
    std::vector<PageHandler<AvailableShowsPage>> showPages;
    std::vector<PageHandler<ScheduleWindow>> windows;
};

ShowDTO show(const std::string& id) {
    ShowDTO dto;
    dto.id = id;
    dto.urlAlias = id;
    dto.shortTitle = id;
    dto.sortTitle = id;
    return dto;
}

ScheduleDTO listing(const std::string& id, int hour) {
    ScheduleDTO dto;
    dto.id = id;
    dto.label = id;
    // On the same day as the fixture's clock, which stands at 06:00, so hours from 7 on lie inside
    // the requested day; hour must be below 24.
    dto.startTime = QDateTime(QDate(2026, 12, 28), QTime(hour, 0), Qt::UTC);
    dto.endTime = dto.startTime.addSecs(3600);
    return dto;
}

/// Lets the writer and the queued answers finish whatever else they would do.
void settle() {
    // Waits a fixed 200 ms because the tests use it to show that nothing more happens, and there
    // is no condition to wait for in that case.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class IncompleteRefreshTest : public test::ContentStoreTest {
protected:
    void SetUp() override {
        ContentStoreTest::SetUp();
        clock.setNow(QDateTime(QDate(2026, 12, 28), QTime(6, 0), Qt::UTC));
        slot = std::make_unique<StoreSlot>(store);
        ContentServices services;
        services.shows = &server;
        services.schedules = &server;
        env = std::make_unique<ContentEnvironment>(
            *slot, clock, services, [] { return ContentSettings{}; }, nullptr);
    }
    /// Every later write into `table` of a record with that id fails, as a full disk would.
    void failWritesOf(const char* table, const char* id) {
        sqlite3* db = nullptr;
        // A separate connection suffices because triggers belong to the database file and fire for
        // the store's writes as well.
        ASSERT_EQ(sqlite3_open(dir.filePath("content.sqlite").toUtf8().constData(), &db), SQLITE_OK);
        // A SQLite trigger here covers one operation, and saving may insert or update, so each
        // gets its own. Their names depend on the operation alone, so a second call on the same
        // store would clash.
        for (const char* operation : {"INSERT", "UPDATE"}) {
            const std::string sql = std::string("CREATE TRIGGER fails_") + operation + " BEFORE " +
                                    operation + " ON \"" + table + "\" WHEN NEW.id = '" + id +
                                    "' BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
            char* message = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
                << (message ? message : "");
            sqlite3_free(message);
        }
        sqlite3_close(db);
    }
    // Counts the rows of T whose column holds 1; a result of 0 means that no list was stored as
    // finished.
    template <typename T> std::int64_t completeLists(const char* column) {
        return main().count<T>(Filter::of<T>().eq(column, std::int64_t(1)));
    }

    ManualClock clock;
    PagedServices server;
    std::unique_ptr<StoreSlot> slot;
    std::unique_ptr<ContentEnvironment> env;
};

TEST_F(IncompleteRefreshTest, AvailableShowsAfterAFailedPageAreNeverStoredAsComplete) {
    // Installed before the first page arrives; shows with other ids still save.
    failWritesOf("Show", "broken");
    std::vector<std::string> errors;
    int deliveries = 0;
    auto read = [&] {
        ShowCollections::availableShows(
            *env, [&](std::vector<Show>, std::vector<Show>, bool, bool) { ++deliveries; },
            [&](const AppError& error) { errors.push_back(error.description()); });
    };
    read();
    ASSERT_TRUE(test::runUntil([&] { return server.showPages.size() == 1u; }));
    // All three pages are handed over without waiting, so the final one, flagged true, follows the
    // failed one directly. It must neither be saved nor close the list.
    server.showPages[0](AvailableShowsPage{{show("first")}, {}, {}, false});
    server.showPages[0](AvailableShowsPage{{show("broken")}, {}, {}, false});
    server.showPages[0](AvailableShowsPage{{show("last")}, {}, {}, true});
    ASSERT_TRUE(test::runUntil([&] { return !errors.empty(); }));
    // A second error or a late delivery would come after the first error, so the counts are taken
    // once things are quiet.
    settle();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(deliveries, 1) << "the first page only; nothing after the failed one";
    EXPECT_EQ(completeLists<ShowCollection>("isComplete"), 0);
    EXPECT_EQ(main().count<Show>(Filter::of<Show>().eq("id", std::string("last"))), 0);

    // The next read finds no stored copy and asks the content API again.
    read();
    EXPECT_TRUE(test::runUntil([&] { return server.showPages.size() == 2u; }));
}

TEST_F(IncompleteRefreshTest, AScheduleAfterAFailedWindowIsNeverStoredAsComplete) {
    failWritesOf("Schedule", "broken");
    std::vector<std::string> errors;
    std::vector<bool> lasts;
    const QDateTime from = clock.now(), to = from.addDays(1);
    auto read = [&] {
        ScheduleLists::schedulesFor(
            *env, "KOST", from, to, QTimeZone::utc(),
            [&](std::vector<Schedule>, std::vector<Schedule>, bool, bool last, std::int64_t) {
                lasts.push_back(last);
            },
            [&](const AppError& error) { errors.push_back(error.description()); });
    };
    read();
    ASSERT_TRUE(test::runUntil([&] { return server.windows.size() == 1u; }));
    server.windows[0](ScheduleWindow{{listing("morning", 7)}, {}, false});
    server.windows[0](ScheduleWindow{{listing("broken", 9)}, {}, false});
    // Carries the last flag, which on its own must not mark the list complete after the failure.
    server.windows[0](ScheduleWindow{{listing("evening", 20)}, {}, true});
    ASSERT_TRUE(test::runUntil([&] { return !errors.empty(); }));
    settle();
    EXPECT_EQ(errors.size(), 1u);
    // The single false is the morning window, which was saved and was not the last.
    EXPECT_EQ(lasts, (std::vector<bool>{false})) << "no window after the failed one is delivered";
    EXPECT_EQ(completeLists<ScheduleList>("complete"), 0);

    // A second request to the service shows that no stored list was found good enough to serve.
    read();
    EXPECT_TRUE(test::runUntil([&] { return server.windows.size() == 2u; }));
}

// An open schedule screen asked once: the stored copy answers at once, and once the copy is
// stale the refresh behind it answers the same caller with the new listings.
TEST_F(IncompleteRefreshTest, AStaleScheduleAnswersItsCallerAgainOnceRefreshed) {
    std::vector<std::vector<std::string>> answers;
    const QDateTime from = clock.now(), to = from.addDays(1);
    auto read = [&] {
        ScheduleLists::schedulesFor(
            *env, "KOST", from, to, QTimeZone::utc(),
            [&](std::vector<Schedule>, std::vector<Schedule> all, bool, bool, std::int64_t) {
                std::vector<std::string> ids;
                ids.reserve(all.size());
                for (const auto& listing : all)
                    ids.push_back(listing.id.value_or(""));
                answers.push_back(ids);
            },
            [](const AppError& error) { ADD_FAILURE() << error.description(); });
    };
    read();
    ASSERT_TRUE(test::runUntil([&] { return server.windows.size() == 1u; }));
    // A single window flagged last completes the list, so the next read can be served from the
    // store.
    server.windows[0](ScheduleWindow{{listing("old", 7)}, {}, true});
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 1u; }));

    // Within the refresh age the stored copy alone answers.
    read();
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 2u; }));
    // Gives an unwanted refresh time to show up before the request count is checked.
    settle();
    EXPECT_EQ(server.windows.size(), 1u);

    // An age of exactly cacheRefreshSeconds already counts as stale. from and to were fixed
    // earlier, so the read still asks for the same range.
    clock.setNow(clock.now().addSecs(ContentSettings{}.cacheRefreshSeconds));
    // Drops the two answers from before, so the wait for 2 below counts the third read alone.
    answers.clear();
    read();
    ASSERT_TRUE(test::runUntil([&] { return server.windows.size() == 2u; }));
    server.windows[1](ScheduleWindow{{listing("new", 7)}, {}, true});
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 2u; }));
    settle();
    // The stored copy comes first and the refreshed list second; "new" stands alone there because
    // the refresh replaces the old listing.
    EXPECT_EQ(answers, (std::vector<std::vector<std::string>>{{"old"}, {"new"}}));
}

} // namespace
