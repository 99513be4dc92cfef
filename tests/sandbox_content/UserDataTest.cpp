/*
 * Checks how favourites and watches are written, listed, moved between users, stored and refused,
 * through the same JSON:API requests an app would send. Two helpers build valid documents, and the
 * tests send them as they are or spoil them in one place. Within a test the steps build on each
 * other, since ids and times left by one request are what a later one looks for. Restarting the
 * server on its data folder shows what was really stored.
 */
#include "sandbox_content/ContentServer.h"

#include <gtest/gtest.h>

using nlohmann::json;
using sandbox::content::testing::ContentServer;

namespace {

// The user stands in the body as well as in the address, and the two must agree: a body that names
// someone else is answered with 409.
json favoriteDocument(const std::string& user, const std::string& show) {
    return {{"data",
             {{"type", "favorites"},
              {"attributes", {{"userId", user}, {"device", "IOS"}, {"favoriteType", "shows"}}},
              {"relationships", {{"show", {{"data", {{"type", "shows"}, {"id", show}}}}}}}}}};
}

// percent is a fraction such as 0.25, and a negative one is refused. The time watched is fixed at
// 20:00 UTC on 14 June 2026, four hours before the day the catalogue is made for, and the time
// filter further down relies on that.
json watchDocument(const std::string& user, const std::string& video, double percent) {
    return {{"data",
             {{"type", "watches"},
              {"attributes",
               {{"userId", user},
                {"device", "IOS"},
                {"platform", "IOS"},
                {"created", "2026-06-14T20:00:00+00:00"},
                {"updated", "2026-06-14T20:00:00+00:00"},
                {"dateTimeWatched", "2026-06-14T20:00:00+00:00"},
                {"percentViewed", percent},
                {"watchDuration", 600},
                {"onContinueWatchingList", true},
                {"mpxGUID", "OST1-1-0000"},
                {"showName", "Harbour Lights"},
                {"seasonNumber", 1}}},
              {"relationships",
               {{"videos", {{"data", {{"type", "videos"}, {"id", video}}}}},
                {"shows", {{"data", {{"type", "shows"}, {"id", "show-1"}}}}}}}}}};
}

// Follows one favourite through a repeated create, a migration, a restart and its deletion.
TEST(UserData, FavouritesAreKeptPerUserMigratedAndSurviveARestart) {
    ContentServer server;
    int status = 0;
    const auto added =
        server.send("POST", "users/device-a/favorites", favoriteDocument("device-a", "show-3"), &status);
    EXPECT_EQ(status, 201);
    // Kept to the end: the repeat must give the same id, and the delete uses it under profile-b,
    // so it has to outlive both the migration and the restart.
    const std::string id = added["data"]["id"];
    EXPECT_EQ(added["data"]["relationships"]["show"]["data"]["id"], "show-3");
    EXPECT_TRUE(added["data"]["attributes"]["updated"].is_string());
    // The same show again is the same favourite.
    const auto again =
        server.send("POST", "users/device-a/favorites", favoriteDocument("device-a", "show-3"), &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(again["data"]["id"], id);
    server.send("POST", "users/device-a/favorites", favoriteDocument("device-a", "show-5"));
    // show-5 now stands under both users, so the migration meets a duplicate: show-3 and show-5
    // joined with show-5 must give two favourites, not three.
    server.send("POST", "users/profile-b/favorites", favoriteDocument("profile-b", "show-5"));
    EXPECT_EQ(server.get("users/device-a/favorites")["data"].size(), 2u);
    EXPECT_TRUE(server.get("users/nobody/favorites")["data"].empty());

    // Two per page: the next link is there exactly while another page follows.
    const auto page = server.get("users/device-a/favorites?page[number]=1&page[size]=1");
    // With a page size of 1 the two favourites fill two pages, so page 1 has a next link and page
    // 2 has none.
    EXPECT_TRUE(page["links"].contains("next"));
    EXPECT_FALSE(
        server.get("users/device-a/favorites?page[number]=2&page[size]=1")["links"].contains("next"));

    // Migration moves and does not copy: device-a is left with nothing.
    server.send("POST", "users/device-a/migrate/profile-b", "", &status);
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(server.get("users/device-a/favorites")["data"].empty());

    server.restart();
    const auto moved = server.get("users/profile-b/favorites");
    ASSERT_EQ(moved["data"].size(), 2u) << "show-5 favoured under both ids stays once";
    // A set makes the comparison independent of the order in which the favourites are listed.
    std::set<std::string> shows;
    for (const auto& f : moved["data"])
        shows.insert(f["relationships"]["show"]["data"]["id"].get<std::string>());
    EXPECT_EQ(shows, (std::set<std::string>{"show-3", "show-5"}));

    server.send("DELETE", "users/profile-b/favorites/" + id, "", &status);
    EXPECT_EQ(status, 200);
    // The first delete removed the favourite, so the second finds none. What remains is show-5,
    // because the id belonged to show-3.
    server.send("DELETE", "users/profile-b/favorites/" + id, "", &status);
    EXPECT_EQ(status, 404);
    EXPECT_EQ(server.get("users/profile-b/favorites")["data"].size(), 1u);
}

// A user has one watch per video, so a create can turn into an update. The order of the writes
// matters, as the last one decides the time and percentage read after the restart.
TEST(UserData, WatchesAreCreatedOncePerVideoAndUpdatedWithTheOverride) {
    ContentServer server;
    int status = 0;
    const auto created =
        server.send("POST", "users/u1/watches", watchDocument("u1", "video-1-2", 0.25), &status);
    ASSERT_EQ(status, 201) << created;
    const std::string id = created["data"]["id"];
    // The name is sent as "showName" but comes back as "show", so request and answer cannot be
    // compared key by key.
    EXPECT_EQ(created["data"]["attributes"]["show"], "Harbour Lights");
    EXPECT_EQ(created["data"]["relationships"]["videos"]["data"]["id"], "video-1-2");

    const json update = {{"data",
                          {{"type", "watches"},
                           {"id", id},
                           {"attributes",
                            {{"percentViewed", 1},
                             {"watchDuration", 1320.5},
                             {"dateTimeWatched", "2026-06-15T08:00:00+00:00"},
                             {"onContinueWatchingList", false},
                             {"updated", "2026-06-15T08:00:00+00:00"}}}}}};
    // The address of a single watch takes no plain POST. The same body goes through once the
    // header names PATCH.
    server.send("POST", "users/u1/watches/" + id, update, &status);
    EXPECT_EQ(status, 405) << "an update without the override header";
    const auto updated =
        server.send("POST", "users/u1/watches/" + id, update, &status, {{"X-HTTP-Method-Override", "PATCH"}});
    EXPECT_EQ(status, 200);
    // The update sent the integer 1. nlohmann::json compares numbers by value, so it equals 1.0
    // here.
    EXPECT_EQ(updated["data"]["attributes"]["percentViewed"], 1.0);
    EXPECT_EQ(updated["data"]["attributes"]["onContinueWatchingList"], false);
    // The id exists, but under u1. The user in the path decides, so for u2 there is no such watch.
    server.send("POST", "users/u2/watches/" + id, update, &status, {{"X-HTTP-Method-Override", "PATCH"}});
    EXPECT_EQ(status, 404) << "another user's watch";

    // A second create for the same video updates the first watch.
    const auto second =
        server.send("POST", "users/u1/watches", watchDocument("u1", "video-1-2", 0.5), &status);
    // The repeat overwrites what the update had set: percentViewed goes from 1 to 0.5, and the
    // time watched from 08:00 on the 15th back to 20:00 on the 14th.
    EXPECT_EQ(status, 200);
    EXPECT_EQ(second["data"]["id"], id);
    server.send("POST", "users/u1/watches", watchDocument("u1", "video-2-1", 0.1));

    server.restart();
    // 2026-06-15T00:00:00Z: only the watch updated this morning is newer.
    const auto recent = server.get(
        "users/u1/watches?filter[dateTimeWatched][value]=1781481600&filter[dateTimeWatched][operator]=%3E&"
        "sort=dateTimeWatched&page[number]=1&page[size]=20");
    // "%3E" is ">", and both watches lie 14400 seconds before the given 1781481600, so neither
    // passes.
    ASSERT_EQ(recent["data"].size(), 0u) << "the second create set the time back to the 14th";
    const auto all = server.get("users/u1/watches?sort=dateTimeWatched");
    ASSERT_EQ(all["data"].size(), 2u);
    // Both watches have the same time, so sorting by it cannot part them. The one created first is
    // expected in front, with 0.5 and not 0.1.
    EXPECT_EQ(all["data"][0]["attributes"]["percentViewed"], 0.5);
}

// The status tells the kinds of refusal apart: 400 for a malformed document or user id, 409 for
// one that contradicts its address, 404 for a well-formed one whose show or video does not exist.
TEST(UserData, RefusesMalformedWrites) {
    ContentServer server;
    auto wrongType = favoriteDocument("u1", "show-1");
    wrongType["data"]["type"] = "watches";
    auto noShow = favoriteDocument("u1", "show-1");
    noShow["data"].erase("relationships");
    auto otherUser = favoriteDocument("someone-else", "show-1");
    auto badKind = watchDocument("u1", "video-1-1", 0.5);
    badKind["data"]["attributes"]["percentViewed"] = "half";
    auto badDate = watchDocument("u1", "video-1-1", 0.5);
    badDate["data"]["attributes"]["dateTimeWatched"] = "2026-06-14";
    // An attribute the server does not know is refused, not silently dropped.
    auto unknownAttribute = watchDocument("u1", "video-1-1", 0.5);
    unknownAttribute["data"]["attributes"]["isAdmin"] = true;
    auto negative = watchDocument("u1", "video-1-1", -1);
    // "u%20u" decodes to the very user named in the body, so its 400 comes from the space in the
    // id. A mismatch would give 409.
    const std::vector<std::tuple<std::string, json, int>> cases = {
        {"users/u1/favorites", "not json", 400},
        {"users/u1/favorites", json::array(), 400},
        {"users/u1/favorites", wrongType, 409},
        {"users/u1/favorites", noShow, 400},
        {"users/u1/favorites", otherUser, 409},
        {"users/u1/favorites", favoriteDocument("u1", "show-99999"), 404},
        {"users/u%20u/favorites", favoriteDocument("u u", "show-1"), 400},
        {"users/u1/watches", badKind, 400},
        {"users/u1/watches", badDate, 400},
        {"users/u1/watches", unknownAttribute, 400},
        {"users/u1/watches", negative, 400},
        {"users/u1/watches", watchDocument("u1", "video-1-99999", 0.5), 404},
    };
    for (const auto& [path, body, expected] : cases) {
        int status = 0;
        const auto doc = server.send("POST", path, body, &status);
        EXPECT_EQ(status, expected) << path << " " << body;
        EXPECT_TRUE(doc.contains("errors")) << path;
    }
    // A refused write must leave nothing behind, not even a part of the document.
    EXPECT_TRUE(server.get("users/u1/favorites")["data"].empty());
    EXPECT_TRUE(server.get("users/u1/watches")["data"].empty());
}

} // namespace

namespace {

TEST(UserData, AnUnreadableStoreStartsEmptyAndIsWrittenAnew) {
    QTemporaryDir folder;
    {
        // The inner block closes the file before the server starts. Otherwise the text could still
        // sit in QFile's buffer when the store is read.
        QFile file(folder.filePath("content-users.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The JSON breaks off inside the first favourite, as after a write that was interrupted.
        file.write("{\"favorites\": [ {\"id\": ");
    }
    ContentServer server(40, folder.path().toStdString());
    EXPECT_TRUE(server.get("users/u1/favorites")["data"].empty());
    int status = 0;
    server.send("POST", "users/u1/favorites", favoriteDocument("u1", "show-2"), &status);
    EXPECT_EQ(status, 201);
    // Had the broken text stayed in the file, the list would be empty again after this.
    server.restart();
    EXPECT_EQ(server.get("users/u1/favorites")["data"].size(), 1u);
}

} // namespace
