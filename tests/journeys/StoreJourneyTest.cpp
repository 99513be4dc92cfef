// What the app keeps between launches: the store in the data folder, the viewer's favourites and
// watches loaded for the user id in force.

#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "support/Journey.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

/// The journal's requests of the content API's user paths, as "METHOD path".
std::vector<std::string> userRequests(Journey& journey) {
    std::vector<std::string> found;
    for (const auto& line : journey.sandbox().journal()) {
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (path.contains(QStringLiteral("/users/")))
            found.push_back(
                (entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + path).toStdString());
    }
    return found;
}

bool heard(Journey& journey, const std::string& request) {
    return journey.waitFor([&] {
        const auto requests = userRequests(journey);
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    });
}

std::string currentUser(Journey& journey) {
    auto state = journey.app().context().content().userIds().currentUserIDState();
    return state ? state->currentID : std::string();
}

TEST(StoreJourney, LaunchLoadsTheViewersCollectionsIntoAStoreInTheDataFolder) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    // The install's own id at first, then the analytics identity once its backend has one.
    const std::string fallback = currentUser(journey);
    ASSERT_FALSE(fallback.empty());
    EXPECT_TRUE(heard(journey, "GET /api/v4.0.0/users/" + fallback + "/favorites"));
    ASSERT_TRUE(journey.waitFor([&] { return currentUser(journey) != fallback; }));
    const std::string user = currentUser(journey);
    EXPECT_TRUE(heard(journey, "GET /api/v4.0.0/users/" + user + "/favorites"));
    EXPECT_TRUE(heard(journey, "GET /api/v4.0.0/users/" + user + "/watches"));
    const QString store = journey.app().context().content().store()->path();
    EXPECT_TRUE(store.startsWith(QDir(journey.dataDir()).filePath(QStringLiteral("store"))))
        << store.toStdString();
    EXPECT_TRUE(QFileInfo::exists(store));

    // The next launch starts with the identity of the last and the same store.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    EXPECT_EQ(currentUser(journey), user);
    EXPECT_EQ(journey.app().context().content().store()->path(), store);
}

} // namespace
} // namespace ostrel::testing
