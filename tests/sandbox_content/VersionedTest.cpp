/*
 * Checks the "series" and "videos" endpoints, which filter by named conditions and page by offset
 * and limit. One test walks the whole list of shows and follows the links it is given, the other
 * follows relationships from each video up to its show. Both first pass the documents to
 * expectDecodable, whose rules the later lookups build on.
 */
#include "sandbox_content/ContentServer.h"

#include <gtest/gtest.h>

#include <map>

using nlohmann::json;
using sandbox::content::testing::ContentServer;
using sandbox::content::testing::expectDecodable;

namespace {

// A filter is spelled as a path, an operator and a value under one name, here frontEnds "=" tv,
// with "%3D" for the sign. Paging is left out, so that each request can append its own.
const std::string kTvShows =
    "series?include=images,keyArt,origins,clientProperties&sort=sortTitle&"
    "filter[isFrontEndTV][condition][path]=frontEnds&filter[isFrontEndTV][condition][operator]=%3D&"
    "filter[isFrontEndTV][condition][value]=tv";

TEST(VersionedContent, PagesThroughTheShowsWithOffsetAndLimit) {
    ContentServer server(12);
    // The client asks for the next window while the count reaches past the current one.
    std::vector<std::string> ids;
    for (long offset = 0;; offset += 5) {
        int status = 0;
        const auto doc =
            server.get(kTvShows + "&page[offset]=" + std::to_string(offset) + "&page[limit]=5", &status);
        ASSERT_EQ(status, 200) << doc;
        expectDecodable(doc, "series at " + std::to_string(offset));
        for (const auto& s : doc["data"])
            ids.push_back(s["id"]);
        // With 12 shows the windows start at 0, 5 and 10: 12 is not below 5 or 10 but is below 15,
        // so the third window, with two shows, is the last. A count of exactly 10 would lead to
        // one more request, past the end.
        if (doc["meta"]["count"].get<long>() < offset + 5)
            break;
        // Ends the loop if the count never falls behind the window.
        ASSERT_LT(offset, 100);
    }
    EXPECT_EQ(ids.size(), 12u);
    const auto first = server.get(kTvShows + "&page[offset]=0&page[limit]=5");
    const std::string next = first["links"]["next"];
    // The link carries its brackets percent-encoded, though the request sent them plain. The
    // offset is 0 plus the limit of 5.
    EXPECT_NE(next.find("page%5Boffset%5D=5"), std::string::npos) << next;
    EXPECT_NE(next.find("isFrontEndTV"), std::string::npos) << "the next link keeps the filters";
    for (const auto& s : first["data"]) {
        EXPECT_TRUE(s["attributes"]["seriesName"].is_string());
        EXPECT_EQ(s["attributes"]["socialMedia"][0]["name"], "Twitter");
    }

    const auto byName = server.get(
        "series?include=images,keyArt,origins,clientProperties&filter[byName][condition][path]=seriesName&"
        "filter[byName][condition][operator]=%3D&filter[byName][condition][value]=harbour-lights");
    ASSERT_EQ(byName["data"].size(), 1u);
    const auto& show = byName["data"][0];
    // The season aggregates are plain JSON keyed by the show's id.
    const std::string link = show["links"]["aggregatesSeasonNumbersWithEpisodes"];
    // The link is absolute while get adds the origin and "/api/v4.0.0/" itself, so both are cut
    // off by their length.
    const auto seasons = server.get(link.substr(server.origin().size() + std::string("/api/v4.0.0/").size()));
    EXPECT_TRUE(seasons[show["id"].get<std::string>()]["ConnectedTvDevice"].is_array());
    EXPECT_FALSE(seasons[show["id"].get<std::string>()]["ConnectedTvDevice"].empty());
}

TEST(VersionedContent, VideosOfSeasonsIncludeTheirEpisodeSeasonAndShow) {
    ContentServer server(12);
    // The part's name is spliced into the filter paths and the include, so one query serves both
    // kinds. Only the sort key differs.
    for (const std::string part : {"episode", "segment"}) {
        const auto doc = server.get("videos?filter[seriesIdFilter][condition][path]=" + part +
                                    ".season.series.id&filter[seriesIdFilter][condition][operator]=%3D&"
                                    "filter[seriesIdFilter][condition][value]="
                                    "show-1&filter[seasonsFilter][condition][path]=" +
                                    part +
                                    ".season.seasonNumber&filter[seasonsFilter][condition][operator]=in&"
                                    "filter[seasonsFilter][condition][value][0]"
                                    "=2&filter[seasonsFilter][condition][value][1]=1&include=" +
                                    part +
                                    ".season.series&page[offset]=0&page[limit]="
                                    "50&sort=-" +
                                    (part == "episode" ? "episode.airDate" : "originalPublishDate"));
        expectDecodable(doc, part);
        ASSERT_FALSE(doc["data"].empty()) << part;
        // Indexing by id alone works because expectDecodable has checked that ids are unique
        // across the document.
        std::map<std::string, json> included;
        for (const auto& r : doc["included"])
            included[r["id"]] = r;
        for (const auto& v : doc["data"]) {
            EXPECT_EQ(v["attributes"]["fullEpisode"], part == "episode");
            // at() throws when a resource is not included, so a gap anywhere between video and
            // series fails the test.
            const auto& p = included.at(v["relationships"][part]["data"]["id"]);
            const auto& season = included.at(p["relationships"]["season"]["data"]["id"]);
            EXPECT_LE(season["attributes"]["seasonNumber"].get<int>(), 2);
            EXPECT_EQ(included.at(season["relationships"]["series"]["data"]["id"])["type"], "series");
        }
    }
    int status = 0;
    server.get("videos?page[offset]=0&page[limit]=5", &status);
    EXPECT_EQ(status, 400) << "videos need a show";
    // The same filters were answered with 200 when paged by offset, so the page number is what
    // gets refused.
    server.get(kTvShows + "&page[number]=2", &status);
    EXPECT_EQ(status, 400) << "the versioned endpoints page by offset";
}

} // namespace
