/*
 * Exercises the content API over HTTP, from keys and media types through documents, filters,
 * paging and links to compression and the journal. Each test starts its own ContentServer, so
 * requests and journal entries of one test don't reach another. server.get() sends the default key
 * and returns the parsed answer, while client(false) leaves the key to the test. Many checks first
 * fetch a broad answer and then hold narrower ones against it. In the query strings %3C, %3E and
 * %20 stand for <, > and a space.
 */
#include "sandbox_content/ContentServer.h"
#include "support/SandboxJournal.h"

#include <gtest/gtest.h>

#include <set>

using nlohmann::json;
using sandbox::content::testing::ContentServer;
using sandbox::content::testing::expectDecodable;

namespace {

// Twenty-five names, the number of attributes a video has when no field list is sent. A name the
// server doesn't know would turn the request into a 400.
const char* const kVideoFields = "internalId,guid,mediaId,description,runTime,entitlement,externalAdId,"
                                 "showNavigation,vChipRating,mediaUrl,"
                                 "embedUrl,permalink,updated,seasonNumber,episodeNumber,type,title,dayPart,"
                                 "genre,available,expiration,airdate,"
                                 "categories,ostrelAuthWindow,tveAuthWindow";
// Nine names joined by commas, the dots being part of each name. The spelling "fivefor" matters:
// RefusesMalformedQueries expects a 400 for "fivefour".
const char* const kDerivatives =
    "landscape.widescreen.size1920.x1,landscape.widescreen.size1024.x1,landscape.widescreen.size640.x1,"
    "landscape.widescreen.size640.x2,landscape.widescreen.size350.x2,landscape.fivefor.size1024.x1,"
    "landscape.fivefor.size750.x1,landscape.fivefor.size480.x2,portrait.square.size100.x2";

// Looks only in "included", not in the primary data. A document without that member gives an empty
// set, and since a set holds an id once, its size counts distinct resources.
std::set<std::string> idsOfType(const json& doc, const std::string& type) {
    std::set<std::string> out;
    for (const auto& r : doc.value("included", json::array()))
        if (r["type"] == type)
            out.insert(r["id"].get<std::string>());
    return out;
}

TEST(ContentApi, RefusesRequestsWithoutTheKeyOrTheMediaType) {
    ContentServer server;
    auto anonymous = server.client(false);
    // This client has no default key, so the requests differ in the key header alone: none gives
    // 401, an unknown one 403 and a brand's key 200.
    EXPECT_EQ(anonymous.Get("/api/v4.0.0/shows")->status, 401);
    EXPECT_EQ(anonymous.Get("/api/v4.0.0/shows", {{"api_key", "guessed"}})->status, 403);
    // Every brand has its own key.
    EXPECT_EQ(anonymous.Get("/api/v4.0.0/shows", {{"api_key", "sandbox-trelle-content-api-key"}})->status,
              200);
    auto keyed = server.client();
    auto res = keyed.Get("/api/v4.0.0/shows", {{"Accept", "text/html"}});
    EXPECT_EQ(res->status, 406);
    const auto error = json::parse(res->body);
    EXPECT_EQ(error["errors"][0]["status"], "406");
    // The reason is given twice, in the body's first error and in a header, and the two texts must
    // agree.
    EXPECT_EQ(res->get_header_value("X-Error-Detail-Header"), error["errors"][0]["detail"]);
    // The key is fine here; the body's Content-Type is what gets refused. ContentServer::send
    // labels its bodies application/vnd.api+json instead.
    EXPECT_EQ(keyed.Post("/api/v4.0.0/users/u1/favorites", "{}", "application/json")->status, 415);
    // The app's own Accept header, with the derivatives extension, is fine.
    EXPECT_EQ(
        keyed.Get("/api/v4.0.0/shows", {{"Accept", R"(application/vnd.api+json; ext="vorn/derivatives")"}})
            ->status,
        200);
}

TEST(ContentApi, EveryDocumentTheAppRequestsIsDecodable) {
    ContentServer server;
    // Starts with "&" so that it can follow a query already begun. It brings the derivatives
    // parameter along, so a request that adds this must not name derivatives itself: a parameter
    // given twice is answered with 400.
    const std::string images =
        std::string("&fields[images]=internalId,displayName,altText,caption,copyright,credit,"
                    "keywords,path,derivatives&derivatives=") +
        kDerivatives;
    const std::string showFields =
        "&fields[shows]=internalId,urlAlias,shortTitle,sortTitle,description,"
        "shortDescription,type,active,category,genre,tuneIn,frontends,social,appTuneIn,"
        "applyHighlight";
    // The order counts: the checks after the loop pick the home page as requests[6], the
    // television rows as requests[7] and the schedule as requests[9]. A new request belongs at the
    // end, or those indexes have to move with it.
    const std::vector<std::string> requests = {
        "shows?filter[urlAlias]=harbour-lights&filter[active]=1&fields[aggregatesShowProperties]="
        "videoSeasons&include="
        "image,showKeyart,iosProperties,iosProperties.image,iosProperties.compactImage,"
        "iosProperties.showCollection,aggregates" +
            showFields + "&derivatives=" + kDerivatives,
        "shows?filter[frontends]=tv&filter[active]=1&sort=sortTitle&page[number]=1&include=image" +
            showFields + images,
        "shows/show-3,show-12?include=aggregates&fields[aggregatesShowProperties]=videoSeasons" + showFields,
        std::string("videos?filter[show]=show-2&include=image&sort=-airdate&page[number]=1&page[size]=10&"
                    "fields[videos]=") +
            kVideoFields + images,
        "videos?filter[show][operator]=IN&filter[show][value][0]=show-1&filter[show][value][1]=show-4&"
        "include=image,"
        "show&page[size]=20&sort=-airdate" +
            showFields + images,
        "collections?filter[name]=home-carousel&page[size]=20&include=slides,slides.iosSlides,slides."
        "iosSlides."
        "image,slides.iosSlides.compactImage,slides.show&fields[collections]=name,title,displaySubTitle,"
        "tagLine,type" +
            showFields + images,
        std::string() +
            "collections?filter[name]=home-page&page[size]=20&include=collections.shows.iosProperties,"
            "collections."
            "shows.image,"
            "collections.shows.showKeyart,collections.shows.posterImage,collections.videos.image,collections."
            "videos.show."
            "iosProperties,collections.videos.show.image,collections.videos.show.showKeyart,collections."
            "slides,collections."
            "slides.iosSlides,collections.slides.iosSlides.image,collections.slides.iosSlides.compactImage,"
            "collections."
            "slides.show&derivatives=" +
            std::string(kDerivatives),
        "collections?filter[name][value]=tv-row-&filter[name][operator]=STARTS_WITH&page[size]=10&include="
        "collections."
        "shows.tvosProperties,collections.videos.show.posterImage,collections.images",
        "collections?filter[name]=available-shows&include=shows,shows.aggregates&fields["
        "aggregatesShowProperties]="
        "videoSeasons&fields[collections]=name,title,displaySubTitle,tagLine,type" +
            showFields,
        "schedules?fields[schedules]=startTime,endTime,label,new,audioDescription,rating&fields[programs]="
        "title,"
        "longDescription&sort=startTime&filter[startTime][operator]=BETWEEN&filter[startTime][value][0]="
        "1781481600&"
        "filter[startTime][value][1]=1781567999&filter[station.callSign]=KVRN-TV&include=series,program&page["
        "size]=200",
        "search?filter[query]=harbour&filter[clientType]=device&filter[allowedConsumers]=tv&filter[type]="
        "Full%20Episode"
        "&sort=-airdate&include=image,show&page[number]=1&page[size]=5" +
            images,
    };
    for (const auto& request : requests) {
        int status = 0;
        const auto doc = server.get(request, &status);
        EXPECT_EQ(status, 200) << request << "\n" << doc;
        // A failing ASSERT inside expectDecodable leaves that function only, so the loop goes on
        // to the remaining requests. The request text passed along tells which one failed.
        expectDecodable(doc, request);
    }
    // The names the packaged configuration uses, and the older ones, find collections.
    for (const char* name :
         {"home-recent-episodes", "home-recent-clips", "end-card-recommendations", "homepageCollection",
          "home", "ostrel-app-collection-of-end-card-recommendations", "show-7-page"}) {
        const auto doc = server.get(std::string("collections?filter[name]=") + name);
        ASSERT_EQ(doc["data"].size(), 1u) << name;
        // The collection answers under the name that was asked for; an older name must not come
        // back replaced by a newer one.
        EXPECT_EQ(doc["data"][0]["attributes"]["name"], name);
    }
    // The home page's rows arrive whole: every child collection, and the shows, videos and slides they name.
    const auto home = server.get(requests[6]);
    // The home page itself sits in "data", so the included collections are its children alone. A
    // child that is named but not included, or included but not named, would make the two counts
    // differ.
    EXPECT_EQ(home["data"][0]["relationships"]["collections"]["data"].size(),
              idsOfType(home, "collections").size());
    EXPECT_FALSE(idsOfType(home, "shows").empty());
    EXPECT_FALSE(idsOfType(home, "videos").empty());
    EXPECT_FALSE(idsOfType(home, "iosSlides").empty());
    EXPECT_FALSE(idsOfType(home, "iosProperties").empty());
    // Every television row brings its content collection and its picture collection.
    const auto rows = server.get(requests[7]);
    EXPECT_EQ(rows["data"].size(), 4u);
    // Four rows with two collections each make eight. The ids are distinct, so two rows sharing a
    // collection would give fewer.
    EXPECT_EQ(idsOfType(rows, "collections").size(), 8u);
    // The schedule covers the whole day without gaps.
    const auto day = server.get(requests[9]);
    // The request spans 86399 seconds, one day up to its last second. More than ten airings are
    // required so that the loop below has neighbours to compare.
    ASSERT_GT(day["data"].size(), 10u);
    for (std::size_t i = 1; i < day["data"].size(); ++i)
        EXPECT_EQ(day["data"][i]["attributes"]["startTime"], day["data"][i - 1]["attributes"]["endTime"]);
    // The set counts distinct ids. With one program to an airing, two airings sharing a program
    // would leave it smaller than the day's list.
    EXPECT_EQ(idsOfType(day, "programs").size() >= day["data"].size(), true);
}

TEST(ContentApi, SparseFieldsNarrowTheAttributesAndKeepRelationships) {
    ContentServer server;
    const auto doc = server.get("videos?filter[show]=show-1&fields[videos]=title,guid&page[size]=1");
    const auto& video = doc["data"][0];
    // The field list trims attributes only: "show" is not in it, yet the relationship still has to
    // be there.
    EXPECT_EQ(video["attributes"].size(), 2u);
    EXPECT_TRUE(video["attributes"].contains("title"));
    EXPECT_TRUE(video["relationships"].contains("show"));
    // Without a field list every attribute the decoders read is there, null where there is no value.
    const auto full = server.get("videos?filter[show]=show-1&page[size]=1");
    // The same 25 names that kVideoFields lists, so an attribute added to the API changes both
    // places.
    EXPECT_EQ(full["data"][0]["attributes"].size(), 25u);
}

TEST(ContentApi, LinksNameTheSiteOfTheBrandThatAsked) {
    ContentServer server;
    auto anonymous = server.client(false);
    // Host and path are the same for all brands; only the key tells the server which one is
    // asking. A failed connection gives a null document and an unreadable body a discarded one,
    // neither of which throws here.
    auto get = [&](const std::string& key, const std::string& pathAndQuery) {
        auto res = anonymous.Get(("/api/v4.0.0/" + pathAndQuery).c_str(), {{"api_key", key}});
        return res ? json::parse(res->body, nullptr, false) : json();
    };
    // Returns false for anything but a string, so a link that is null fails the check with its
    // value printed instead of throwing.
    auto startsWith = [](const json& text, const std::string& head) {
        return text.is_string() && text.get<std::string>().rfind(head, 0) == 0;
    };
    for (const auto brand : {"ostrel", "zintar", "mirenda", "pellam"}) {
        // Key and site are both built around the brand's name, so the loop needs nothing but the
        // name to know which links to expect.
        const std::string key = std::string("sandbox-") + brand + "-content-api-key";
        const std::string site = std::string("https://www.") + brand + ".example/";
        const auto videos = get(key, "videos?filter[show]=show-1&page[size]=1");
        ASSERT_EQ(videos["data"].size(), 1u) << brand;
        const auto& video = videos["data"][0]["attributes"];
        EXPECT_TRUE(startsWith(video["permalink"], site + "shows/")) << video["permalink"];
        EXPECT_TRUE(startsWith(video["embedUrl"], site + "embed/")) << video["embedUrl"];
        // The brand's own permalink finds the video; another brand's names another site.
        const std::string link = video["permalink"];
        // The link is itself a URL sent as a query value, so it is encoded to keep its own special
        // characters from being read as part of the query.
        EXPECT_EQ(get(key, "videos?filter[permalink]=" + sandbox::content::encodeQuery(link))["data"].size(),
                  1u)
            << brand;
        const auto carousel = get(key, "collections?filter[name]=home-carousel&include=slides");
        int slides = 0;
        for (const auto& r : carousel.value("included", json::array()))
            if (r["type"] == "slides") {
                // Counted because the link checks sit inside the loop: a carousel that brought no
                // slides would otherwise pass without checking anything.
                ++slides;
                const auto& cta = r["attributes"]["callToAction"][0]["ctaLink"];
                EXPECT_TRUE(startsWith(cta, site)) << cta;
            }
        EXPECT_GT(slides, 0) << brand;
    }
    // The first sandbox key, which names no brand, is the first brand's.
    const auto old = get("ostrel-sandbox-content-key", "videos?filter[show]=show-1&page[size]=1");
    ASSERT_EQ(old["data"].size(), 1u);
    EXPECT_TRUE(startsWith(old["data"][0]["attributes"]["permalink"], "https://www.ostrel.example/"));
}

TEST(ContentApi, VideoFiltersSelectWhatTheOperationsAskFor) {
    ContentServer server;
    // The page size is far above the other requests', so that one answer lists the show's videos.
    // Its count is what the split into episodes and clips and the number of pages are worked out
    // from.
    const auto all = server.get("videos?filter[show]=show-1&page[size]=1000");
    ASSERT_GT(all["data"].size(), 10u);
    const auto& first = all["data"][0]["attributes"];
    const std::string guid = first["guid"], permalink = first["permalink"];

    auto byGuid = server.get("videos?filter[guid]=" + guid);
    ASSERT_EQ(byGuid["data"].size(), 1u);
    EXPECT_EQ(byGuid["data"][0]["attributes"]["guid"], guid);

    std::string http = permalink;
    // Replaces the five letters of "https" with "http", which gives the same address under the
    // other scheme.
    http.replace(0, 5, "http");
    const auto byLink = server.get("videos?filter[permalink][operator]=IN&filter[permalink][value][0]=" +
                                   sandbox::content::encodeQuery(http) + "&filter[permalink][value][1]=" +
                                   sandbox::content::encodeQuery(permalink));
    // The list holds two spellings of one video's link, and the video must be listed once, not
    // once for each spelling.
    ASSERT_EQ(byLink["data"].size(), 1u);

    // Clips are "every type but the episode types"; the two sets part the show's videos.
    const auto episodes =
        server.get("videos?filter[show]=show-1&filter[type][value][0]=Full%20Episode&page[size]=1000");
    // The operator %3C%3E decodes to <>, "not equal", so this asks for the same type as the
    // request above with the sense reversed.
    const auto clips = server.get("videos?filter[show]=show-1&filter[type][value][0]=Full%20Episode&filter["
                                  "type][operator]=%3C%3E&page[size]=1000");
    // With 30 episodes and 12 clips the whole must be 42. A video that falls in both sets, or in
    // neither, breaks the sum.
    EXPECT_EQ(episodes["meta"]["count"].get<int>() + clips["meta"]["count"].get<int>(),
              all["meta"]["count"].get<int>());
    for (const auto& v : clips["data"])
        EXPECT_EQ(v["attributes"]["type"], "Clip");

    // The provider-window filter leaves out episodes that are still to come.
    const std::string window =
        "&filter[tveAuthWindow][value][start]=2026-06-15T12:00:00%2B00:00&filter[tveAuthWindow]"
        "[operator][start]=%3C&filter[tveAuthWindow][value][end]=2026-06-15T12:15:00%2B00:00&"
        "filter[tveAuthWindow][operator][end]=%3E";
    // Asks for windows that start before 12:00 and end after 12:15, so open throughout that
    // quarter of an hour. The plus sign of the offset is written %2B because a bare + in a query
    // can be read as a space.
    const auto open = server.get(
        "videos?filter[show]=show-1&filter[type][value][0]=Full%20Episode&page[size]=1000" + window);
    // Strictly fewer: the show must have at least one episode the window leaves out, or the filter
    // could be ignored unnoticed.
    ASSERT_LT(open["meta"]["count"].get<int>(), episodes["meta"]["count"].get<int>());
    bool provider = false, free = false;
    for (const auto& v : open["data"]) {
        // Comparing text is enough: these timestamps have a fixed width and the same offset, so
        // alphabetical order is order in time.
        EXPECT_LE(v["attributes"]["available"].get<std::string>(), std::string("2026-06-15T12:00:00+00:00"));
        provider = provider || v["attributes"]["entitlement"] == "auth";
        free = free || v["attributes"]["entitlement"] == "free";
    }
    EXPECT_TRUE(provider && free) << "a current show offers both free and provider-only episodes";

    // The first episode after a date, oldest first.
    const auto after =
        server.get("videos?filter[show]=show-1&filter[airdate][operator]=%3E&filter[airdate][value]=0&"
                   "sort=airdate&page[number]=1&page[size]=1&filter[type][value][0]=Full%20Episode");
    // An airdate above 0 lets through what aired after the epoch, and the ascending sort with a
    // page of one keeps the oldest of it. That has to be the first episode of the first season;
    // both numbers are sent as strings.
    ASSERT_EQ(after["data"].size(), 1u);
    EXPECT_EQ(after["data"][0]["attributes"]["seasonNumber"], "1");
    EXPECT_EQ(after["data"][0]["attributes"]["episodeNumber"], "1");

    // Newest first, paged with a next link until the last page.
    const auto page1 = server.get("videos?filter[show]=show-1&sort=-airdate&page[number]=1&page[size]=7");
    // Equal airdates are allowed next to each other; only a newer video after an older one is
    // wrong.
    for (std::size_t i = 1; i < page1["data"].size(); ++i)
        EXPECT_GE(page1["data"][i - 1]["attributes"]["airdate"], page1["data"][i]["attributes"]["airdate"]);
    EXPECT_TRUE(page1["links"].contains("next"));
    // Division rounded up. With 43 videos (43 + 6) / 7 is 7, the last page holding one video; with
    // 42 it is 48 / 7 = 6, and no empty page follows.
    const int last = (all["meta"]["count"].get<int>() + 6) / 7;
    const auto lastPage = server.get(
        "videos?filter[show]=show-1&sort=-airdate&page[number]=" + std::to_string(last) + "&page[size]=7");
    EXPECT_FALSE(lastPage["links"].contains("next"));

    // The videos of a list of watches, by id.
    const auto listed = server.get("videos/video-1-2,video-1-1,video-9-999");
    // The order asked for is kept, 1-2 before 1-1, and an id with no video is left out without
    // failing the rest. When the only id asked for is unknown the answer is a 404, as
    // RefusesMalformedQueries checks.
    ASSERT_EQ(listed["data"].size(), 2u);
    EXPECT_EQ(listed["data"][0]["id"], "video-1-2");
}

TEST(ContentApi, RefusesMalformedQueries) {
    ContentServer server;
    // Each request is paired with the status it must get. An unknown id in the path is a 404,
    // whereas a filter by an unknown name is a valid question with no match: status 200 and an
    // empty list.
    const std::vector<std::pair<std::string, int>> cases = {
        {"videos?filter[nonsense]=1", 400},
        {"videos?page[size]=0", 400},
        {"videos?page[number]=-2", 400},
        {"videos?page[number]=1.5", 400},
        {"videos?page[size]=abc", 400},
        {"videos?include=show.nowhere", 400},
        {"videos?fields[videos]=title,secretField", 400},
        {"videos?fields[unicorns]=title", 400},
        {"videos?sort=colour", 400},
        {"videos?derivatives=landscape.fivefour.size1024.x1", 400},
        {"videos?bogus=1", 400},
        {"videos?filter[airdate][operator]=~&filter[airdate][value]=5", 400},
        {"schedules?filter[station.callSign]=KVRN", 400},
        {"schedules?filter[station.callSign]=K%20V&filter[startTime][operator]=BETWEEN&filter[startTime]["
         "value][0]=1&"
         "filter[startTime][value][1]=2",
         400},
        {"collections?filter[name][operator]=STARTS_WITH", 400},
        {"schedules?filter[startTime][operator]=BETWEEN", 400},
        {"search?filter[query]=", 400},
        {"videos/video-1-99999", 404},
        {"nothing/here", 404},
        {"collections?filter[name]=no-such-collection", 200},
    };
    for (const auto& [request, expected] : cases) {
        int status = 0;
        const auto doc = server.get(request, &status);
        EXPECT_EQ(status, expected) << request;
        if (expected != 200) {
            ASSERT_TRUE(doc.contains("errors")) << request;
            // The error object carries its status as text, "404" and not 404, hence the
            // conversion.
            EXPECT_EQ(doc["errors"][0]["status"], std::to_string(expected));
        }
    }
    EXPECT_TRUE(server.get("collections?filter[name]=no-such-collection")["data"].empty());
    // A parameter given twice is ambiguous.
    auto res = server.client().Get("/api/v4.0.0/videos?page%5Bsize%5D=1&page%5Bsize%5D=2");
    EXPECT_EQ(res->status, 400);
}

TEST(ContentApi, AnswersTheSevenEndpointsAskedForBare) {
    ContentServer server;
    for (const std::string type :
         {"collections", "images", "schedules", "seasons", "shows", "clientProperties", "videos"}) {
        int status = 0;
        const auto doc = server.get(type, &status);
        ASSERT_EQ(status, 200) << type;
        ASSERT_TRUE(doc["data"].is_array()) << type;
        // The endpoint's name is also the type its resources must carry, so an endpoint answering
        // with another kind of resource fails here.
        for (const auto& resource : doc["data"])
            EXPECT_EQ(resource["type"], type);
    }
    const auto one = server.get("collections?filter[name]=home-latest-episodes");
    EXPECT_GT(server.get("collections")["data"].size(), one["data"].size());

    // A day of every station's airings, in order of their start, paged.
    const auto day = server.get("schedules");
    // No page size was asked for, so 100 is the default page, and the next link shows that the day
    // holds more.
    ASSERT_EQ(day["data"].size(), 100u);
    EXPECT_TRUE(day["links"].contains("next"));
    // Equal start times are fine, since airings of different stations may begin at the same
    // moment. The strings are compared as text, which for timestamps of one format is order in
    // time.
    for (std::size_t i = 1; i < day["data"].size(); ++i)
        EXPECT_LE(day["data"][i - 1]["attributes"]["startTime"].get<std::string>(),
                  day["data"][i]["attributes"]["startTime"].get<std::string>());
    const auto latestFirst = server.get("schedules?sort=-startTime&page[size]=1");
    // The latest start of all can't come before the hundredth earliest, which is the last entry of
    // the first page.
    EXPECT_GE(latestFirst["data"][0]["attributes"]["startTime"].get<std::string>(),
              day["data"][99]["attributes"]["startTime"].get<std::string>());
}

TEST(ContentApi, CompressesForClientsThatAcceptGzip) {
    ContentServer server;
    auto client = server.client();
    // Otherwise the client would unpack the body itself, and neither the first bytes nor the
    // compressed size could be checked.
    client.set_decompress(false);
    auto res = client.Get("/api/v4.0.0/shows", {{"Accept-Encoding", "gzip, deflate"}});
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), "gzip");
    ASSERT_GT(res->body.size(), 2u);
    // A gzip stream opens with the bytes 0x1f 0x8b. The cast matters for the second: where char is
    // signed, 0x8b reads as -117 and would not equal 139.
    EXPECT_EQ(static_cast<unsigned char>(res->body[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(res->body[1]), 0x8b);
    auto plain = client.Get("/api/v4.0.0/shows");
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    // Sizes on the wire: a plain answer of 90000 bytes has to shrink to less than 30000.
    EXPECT_LT(res->body.size(), plain->body.size() / 3);
}

TEST(ContentApi, JournalsEveryRequest) {
    ContentServer server;
    server.get("shows?filter[urlAlias]=verdict");
    // This path doesn't exist, and its 404 must be journalled just like a request that succeeds.
    server.get("nothing");
    // Read as the tests that drive the app read it.
    qint64 from = 0;
    const auto entries =
        ostrel::testing::readJournal(QString::fromStdString(server.dataDir() + "/journal.jsonl"), from);
    // Two requests, two entries: the server's start-up polls a flag in the process and sends no
    // request that would add a third.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].service, "content");
    EXPECT_EQ(entries[0].method, "GET");
    EXPECT_EQ(entries[0].path, "/api/v4.0.0/shows");
    EXPECT_EQ(entries[0].queryItem("filter[urlAlias]"), "verdict");
    EXPECT_EQ(entries[0].status, 200);
    EXPECT_EQ(entries[1].status, 404);
}

} // namespace

namespace {

TEST(ContentApi, TheFirstAddressStillAnswersWithItsOwnLinks) {
    ContentServer server;
    auto client = server.client(false);
    // One show to a page, so a next link has to be there to check.
    auto res = client.Get("/content/shows?page%5Bsize%5D=1", {{"api_key", "ostrel-sandbox-content-key"}});
    ASSERT_EQ(res->status, 200);
    const auto doc = json::parse(res->body);
    // The link must stay under the path the client used, /content here and /api/v4.0.0 below, or
    // paging would move it to the other address. rfind with position 0 tests for a prefix.
    EXPECT_EQ(doc["links"]["next"].get<std::string>().rfind(server.origin() + "/content/shows?", 0), 0u);
    EXPECT_EQ(server.get("shows?page[size]=1")["links"]["next"].get<std::string>().rfind(
                  server.origin() + "/api/v4.0.0/shows?", 0),
              0u);
}

} // namespace
