// What the app keeps between launches: the store in the data folder, the viewer's favourites and
// watches loaded for the user id in force.

#include "content/ContentRuntime.h"
#include "content/user/Favorites.h"
#include "content/user/UserMigrator.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "support/Journey.h"
#include "ui/modal/ModalStack.h"

#include <QDir>

#include <set>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

/// The journal's requests of the content API's user paths, as "METHOD path".
std::vector<std::string> userRequests(Journey& journey) {
    std::vector<std::string> found;
    // The text is looked for anywhere in the path, and duplicates stay in journal order. A GET of
    // /api/v4.0.0/users/abc/favorites becomes "GET /api/v4.0.0/users/abc/favorites".
    for (const JournalEntry& entry : journey.sandbox().journal())
        if (entry.path.find("/users/") != std::string::npos)
            found.push_back(entry.method + ' ' + entry.path);
    return found;
}

// Reads the journal anew on each poll and needs the whole "METHOD path" string to match. A request
// that came in before the call counts too, so this cannot tell a repeated request from the first
// one.
bool heard(Journey& journey, const std::string& request) {
    return journey.waitFor([&] {
        const auto requests = userRequests(journey);
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    });
}

// An empty string stands for "no user state yet", so callers must rule it out before they compare
// ids.
std::string currentUser(Journey& journey) {
    auto state = journey.app().context().content().userIds().currentUserIDState();
    return state ? state->currentID : std::string();
}

TEST(StoreJourney, LaunchLoadsTheViewersCollectionsIntoAStoreInTheDataFolder) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    // The install's own id at first, then the analytics identity once its backend has one.
    const std::string fallback = currentUser(journey);
    // With an empty id here, the later wait for a different one would end as soon as the first id
    // appeared.
    ASSERT_FALSE(fallback.empty());
    EXPECT_TRUE(heard(journey, "GET /api/v4.0.0/users/" + fallback + "/favorites"));
    // The checks below rest on a changed id: if it were still the same, the favourites request
    // already heard above would satisfy them again.
    ASSERT_TRUE(journey.waitFor([&] { return currentUser(journey) != fallback; }));
    const std::string user = currentUser(journey);
    EXPECT_TRUE(heard(journey, "GET /api/v4.0.0/users/" + user + "/favorites"));
    EXPECT_TRUE(heard(journey, "GET /api/v4.0.0/users/" + user + "/watches"));
    const QString store = journey.app().context().content().store()->path();
    // Only the beginning of the path is compared, which leaves the rest of the store's name open.
    EXPECT_TRUE(store.startsWith(QDir(journey.dataDir()).filePath(QStringLiteral("store"))))
        << store.toStdString();
    EXPECT_TRUE(QFileInfo::exists(store));

    // The next launch starts with the identity of the last and the same store.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    // Read straight after the relaunch, without waiting: a launch that began with the install's id
    // and changed over later must not pass.
    EXPECT_EQ(currentUser(journey), user);
    EXPECT_EQ(journey.app().context().content().store()->path(), store);
}

// A migration of the viewer's favourites that failed is tried again at the next launch, the
// launch being the first activation, without the window having to be hidden and shown again.
TEST(StoreJourney, AMigrationThatFailedResumesAtTheNextLaunch) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    // The rule has to stand before the migration is asked for below, or its request could succeed
    // and leave nothing to resume. The pattern has no leading ^, so it fits a path with /migrate/
    // in the middle.
    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults",
                                          R"({"path": "/migrate/", "action": "fail", "status": 503})"));
    // Counts attempts, not successes: requests answered by the fault rule are in the journal as
    // well. Each comparison adds 0 or 1 to the sum.
    const auto migrations = [&] {
        int n = 0;
        for (const JournalEntry& entry : journey.sandbox().journal())
            n += entry.path.find("/migrate/") != std::string::npos;
        return n;
    };
    ASSERT_TRUE(journey.waitUntilLaunched());
    // The viewer's favourites were to move from an earlier id to this one; the move fails.
    journey.app().context().content().migrator().performRemoteMigration("viewer-before", "viewer-after");
    ASSERT_TRUE(journey.waitFor([&] { return migrations() > 0; }, 20'000));
    // The request reaches the journal before the app has dealt with the answer. Waiting for the
    // recorded failure makes sure the relaunch starts from a failed migration, not from one still
    // under way.
    ASSERT_TRUE(journey.waitFor([&] {
        return journey.app().context().content().migrator().migrationStatus(
                   "viewer-before", "viewer-after") == MigrationStatus::Failed;
    }));
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
    // The journal runs on across launches, so the next launch is measured against this count and
    // not against zero. If one attempt failed, it takes a second entry to pass.
    const int failed = migrations();
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_TRUE(journey.waitFor([&] { return migrations() > failed; }, 20'000))
        << "the failed migration waits for the window to be hidden and shown again";
    // A new request shows only that the app tried again; the status shows that the retry went
    // through and was recorded.
    EXPECT_TRUE(journey.waitFor([&] {
        return journey.app().context().content().migrator().migrationStatus(
                   "viewer-before", "viewer-after") == MigrationStatus::Completed;
    }));
}

/// The session ids of the requests the content service itself answered (not a fault rule). Each
/// launch sends its own, so an answer to an earlier launch that arrives late is told apart.
std::set<std::string> answeredContentSessions(Journey& journey) {
    // As a set, it does not grow when a launch already in it gets further answers. Requests
    // without a sid header all fall together under the empty string.
    std::set<std::string> sessions;
    for (const JournalEntry& entry : journey.sandbox().journal())
        if (entry.path.starts_with("/api/") && entry.service != "faults")
            sessions.insert(entry.header("sid").value_or(""));
    return sessions;
}

TEST(StoreJourney, HomeIsDrawnFromTheStoreWhileTheContentServiceIsDown) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // Seeing the shelves and the carousel while the service still answers ensures there was
    // content to keep for the second launch.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeRow_0")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeCarousel")));

    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults",
                                          R"({"path": "^/api/", "action": "fail", "status": 503})"));
    // Taken once the fault rule is in force and before the relaunch, so that a session added later
    // can only come from an answer that got past the rule.
    const std::set<std::string> answered = answeredContentSessions(journey);
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // The shelves are drawn only in the ready state, never over the failed one.
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("homeRow_0")));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("homeCarousel")));
    journey.screenshot(QStringLiteral("journey-phone-home-from-store"));
    // If the first launch had session A, the set must still be {A}; an answer to the new launch
    // would make it {A, B}.
    EXPECT_EQ(answeredContentSessions(journey), answered) << "the content service answered nothing this time";
}

TEST(StoreJourney, AShowPageSeenOnceIsDrawnFromTheStoreWhileTheContentServiceIsDown) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("season_2")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    // Looks the item up on every call and uses it without a null check, so the page must be on
    // screen before this is called.
    auto title = [&] { return journey.find(QStringLiteral("showTitle"))->property("text").toString(); };
    const QString seen = title();
    ASSERT_FALSE(seen.isEmpty());
    // The address may be filled in after the title. Without this wait, the comparison after the
    // relaunch could hold between two empty addresses.
    ASSERT_TRUE(journey.waitFor(
        [&] { return !journey.find(QStringLiteral("showKeyArt"))->property("url").toUrl().isEmpty(); }));
    const QUrl keyArt = journey.find(QStringLiteral("showKeyArt"))->property("url").toUrl();

    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults",
                                          R"({"path": "^/api/", "action": "fail", "status": 503})"));
    const std::set<std::string> answered = answeredContentSessions(journey);
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // The same link opens the same page: title, key art, seasons and the stored episodes.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("showPage")));
    EXPECT_TRUE(journey.waitFor([&] { return title() == seen; })) << title().toStdString();
    EXPECT_EQ(journey.find(QStringLiteral("showKeyArt"))->property("url").toUrl(), keyArt);
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("season_2")));
    // The link ends in /2, so season 2 must be the selected one and not merely listed.
    EXPECT_TRUE(journey.find(QStringLiteral("season_2"))->property("checked").toBool());
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    journey.screenshot(QStringLiteral("journey-tablet-show-from-store"));
    EXPECT_EQ(answeredContentSessions(journey), answered) << "the content service answered nothing this time";
}

// Goes from the row's item to its parent, whose "row" property holds the object with the title. If
// any step is missing the result is an empty string, so it can be polled while the page is still
// being built.
QString shelfTitle(Journey& journey, int index) {
    auto* row = journey.find(QStringLiteral("homeRow_%1").arg(index));
    auto* shelf = row && row->parentItem() ? row->parentItem()->property("row").value<QObject*>() : nullptr;
    return shelf ? shelf->property("title").toString() : QString();
}

TEST(StoreJourney, AFavouriteLeadsTheHomePageAndOutlivesARelaunchWithoutTheService) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeRow_0")));
    ContentRuntime& content = journey.app().context().content();
    // Takes whichever stored show has a short title. The wait for the first home row comes before
    // it because the records are read from the store, not requested.
    auto show = content.environment().records().readFirst<Show>(Filter::of<Show>().notNull("shortTitle"));
    ASSERT_TRUE(show);
    int stored = 0;
    // The success callback runs twice for one favourite, first when it is stored and again when it
    // is uploaded, so the counter goes from 0 to 2.
    content.favorites().addFavorite(
        content.userIds().currentUserIDState(), *show, [&](const Favorite&) { ++stored; },
        [](const AppError& error) { ADD_FAILURE() << error.description(); });
    // The upload must be finished before the rule below makes requests under /api/ fail.
    ASSERT_TRUE(journey.waitFor([&] { return stored == 2; })) << "stored, then uploaded";

    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults",
                                          R"({"path": "^/api/", "action": "fail", "status": 503})"));
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitFor([&] { return shelfTitle(journey, 0) == QStringLiteral("Favorites"); }))
        << shelfTitle(journey, 0).toStdString();
    // The shelf's title alone would not show that there is anything on the shelf.
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("homeShow_0_0")));
    journey.screenshot(QStringLiteral("journey-phone-home-favourites"));
}

/// The alert of that title on the modal stack, as its id and its buttons' titles.
std::optional<std::pair<int, QStringList>> alertTitled(ModalStack& modals, const QString& title) {
    // The first entry with exactly this title wins. The buttons keep the order of the alert's
    // actions, so a title's position in the list is also the index to answer the alert with.
    for (int row = 0; row < modals.rowCount(); ++row) {
        const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
        if (entry.value(QStringLiteral("title")).toString() != title)
            continue;
        QStringList buttons;
        for (const QVariant& action : entry.value(QStringLiteral("actions")).toList())
            buttons << action.toMap().value(QStringLiteral("title")).toString();
        return std::pair{entry.value(QStringLiteral("id")).toInt(), buttons};
    }
    return std::nullopt;
}

TEST(StoreJourney, AStoreThatCannotBeWrittenLeavesTheAppRunningInMemoryWithTheLowDiskAlert) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // Nothing can be created where the stores live: every numbered store fails.
    const QString stores = QDir(journey.dataDir()).filePath(QStringLiteral("store"));
    ASSERT_TRUE(QDir(stores).removeRecursively());
    // A plain file takes the folder's name, so neither a folder nor a file can be created beneath
    // that path. Removing the folder alone would not do, since the next launch could simply create
    // it again.
    QFile blocker(stores);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_EQ(journey.app().context().content().store()->kind(), DataStore::Kind::memory);
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("homeRow_0")))
        << "the app goes on without a store on disk";
    // Looked up once, without waiting: the alert has to be on the stack by the time the home row
    // is visible.
    auto alert = alertTitled(journey.modals(), QStringLiteral("Low Disk Space"));
    ASSERT_TRUE(alert);
    // The order matters as well as the wording, because the answer below picks its button by
    // index.
    EXPECT_EQ(alert->second, (QStringList{QStringLiteral("OK"), QStringLiteral("More Info")}));
    journey.screenshot(QStringLiteral("journey-phone-low-disk-space"));

    // Index 1 is the second button, "More Info"; index 0 would be "OK".
    journey.modals().answerAlert(alert->first, 1);
    // The cast to a reference throws std::bad_cast if the platform holds another kind of opener,
    // so a wrong set-up ends the test here.
    auto& opener = dynamic_cast<RecordingUrlOpener&>(journey.app().context().platform().urlOpener());
    // Exactly one address must have been opened; the assertion also keeps front() from being
    // called on an empty list.
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened().front().scheme(), QStringLiteral("https"));
    // Answering the alert must also take it off the stack.
    EXPECT_FALSE(alertTitled(journey.modals(), QStringLiteral("Low Disk Space")));
}

} // namespace
} // namespace ostrel::testing
