/*
 * Parses small JSON:API bodies and checks how their resources are handed out by type. A parser
 * keeps the data and included resources in two separate lists, and a successful extraction removes
 * the entries of the requested type from one of them. Calls on one parser therefore depend on
 * those before them, and the order of the checks matters. A failed extraction is expected to leave
 * its list unchanged, so it can be repeated under more tolerant rules.
 */
#include "api/JsonApiParser.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

QByteArray body(const Json& document) {
    return QByteArray::fromStdString(document.dump());
}

// The default attributes hold internalId because a show does not decode without it; tests replace
// them to create a bad or a distinguishable show.
Json show(const std::string& id, Json attributes = {{"internalId", 1}}) {
    return {{"id", id}, {"type", "shows"}, {"attributes", attributes}};
}

TEST(JsonApiParser, RefusesBodiesThatAreNoDocument) {
    // A hundred thousand unclosed brackets have to come back as a parse error; a reader that
    // recursed once per bracket could run out of stack.
    const std::string deep(100'000, '[');
    // The counterpart to the refused bodies: two million spaces inside an empty array are still
    // valid JSON, so size alone is no reason to refuse.
    const std::string huge = "{\"data\":[" + std::string(2'000'000, ' ') + "]}";
    for (const std::string& text :
         {std::string(), std::string("{\"data\":[{\"id\":\"a\""), std::string("[]"),
          std::string("{\"data\":null}"), std::string("{}"), std::string("\"text\""),
          std::string("{\"data\":[],\"included\":null}"), std::string("{\"data\":[],\"links\":[]}"),
          std::string("{\"data\":[],\"meta\":3}"), deep, std::string("{\"data\":") + deep}) {
        auto parsed = JsonApiParser::parse(QByteArray::fromStdString(text));
        ASSERT_FALSE(parsed) << text.substr(0, 40);
        EXPECT_EQ(parsed.error().code(), ErrorCode::serviceJSONParseError);
    }
    auto spaced = JsonApiParser::parse(QByteArray::fromStdString(huge));
    ASSERT_TRUE(spaced);
    EXPECT_TRUE(spaced->parseShows()->empty());
}

TEST(JsonApiParser, ExtractionConsumesOneTypeAndKeepsTheRest) {
    // Two shows are mixed with an image and an entry without a type, so the test can see what
    // stays behind. The included list repeats the id s3 with different internalId values, 1 and
    // then 2.
    auto parser = JsonApiParser::parse(
        body({{"data", {show("s1"), {{"id", "i1"}, {"type", "images"}}, show("s2"), {{"id", "x"}}}},
              {"included", {show("s3"), show("s3", {{"internalId", 2}})}}}));
    ASSERT_TRUE(parser);
    auto shows = parser->parseShows();
    ASSERT_TRUE(shows);
    ASSERT_EQ(shows->size(), 2u);
    EXPECT_EQ((*shows)[1].id, "s2");
    EXPECT_EQ(parser->unparsedParents().size(), 2u); // the image and the resource without a type
    // The first call consumed both shows, so asking again succeeds with an empty list. The
    // included shows are untouched by it and are still there for the next call.
    EXPECT_TRUE(parser->parseShows()->empty());
    auto included = parser->parseIncludedShows();
    ASSERT_EQ(included->size(), 1u);
    EXPECT_EQ(included->at("s3").internalId, 2); // the later one wins
}

TEST(JsonApiParser, FailuresLeaveTheListAsItWas) {
    const Json bad = show("s2", {{"internalId", "two"}});
    auto parser =
        JsonApiParser::parse(body({{"data", Json::array()}, {"included", {show("s1"), bad, show("s3")}}}));
    // s1 is readable and comes before the bad entry, yet it must not be consumed: all three
    // entries remain, which lets the tolerant call below start from the full list.
    auto strict = parser->parseIncludedShows();
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().summary(), "JSON Parsing Error");
    ASSERT_NE(strict.error().rootCauseError(), nullptr);
    EXPECT_EQ(parser->unparsedIncludes().size(), 3u);

    // With the flag set to true the bad show is skipped, leaving two results. It is removed from
    // the list too, so skipped entries do not turn up again.
    auto tolerant =
        parser->parseIncludes<ShowDTO>("shows", true, [](const Json& j) { return ShowDTO::decode(j); });
    ASSERT_TRUE(tolerant);
    EXPECT_EQ(tolerant->size(), 2u);
    EXPECT_TRUE(parser->unparsedIncludes().empty());

    // Tolerance does not extend to the id. The decode function here succeeds for any input, so the
    // failure can only come from the numeric id.
    Json idless = show("x");
    idless["id"] = 5;
    auto noId = JsonApiParser::parse(body({{"data", {idless}}}));
    EXPECT_FALSE(noId->parseParentEntities<int>("shows", true, [](const Json&) { return Result<int>(1); }));
    EXPECT_EQ(noId->unparsedParents().size(), 1u);
}

TEST(JsonApiParser, SingleRecordOperationsCountWhatTheyFind) {
    auto two = JsonApiParser::parse(body({{"data", {show("a"), show("b")}}}));
    EXPECT_EQ(two->parseShow().error().summary(), "Expected to find 1 show, instead found 2");
    // data is a single object here rather than an array, and it is treated as a list of one.
    auto single = JsonApiParser::parse(
        body({{"data",
               {{"id", "c"}, {"type", "collections"}, {"attributes", {{"name", "n"}, {"type", "shows"}}}}}}));
    EXPECT_EQ(single->parseCollection()->id, "c");
    auto none = JsonApiParser::parse(body({{"data", Json::array()}}));
    EXPECT_EQ(none->parseWatch().error().code(), ErrorCode::serviceJSONParseError);
    EXPECT_EQ(none->parseFavorite().error().code(), ErrorCode::serviceJSONParseError);
    // parseFavorite takes the first of two records, while parseShow refuses two; both fail on
    // none.
    auto favourites = JsonApiParser::parse(
        body({{"data", {{{"id", "f1"}, {"type", "favorites"}}, {{"id", "f2"}, {"type", "favorites"}}}}}));
    EXPECT_EQ(favourites->parseFavorite()->id, "f1");
}

TEST(JsonApiParser, LinksCountAndAggregates) {
    // The second argument names the attribute from which the show aggregates read their seasons.
    // The link is expected back exactly as sent, brackets included.
    auto p = JsonApiParser::parse(
        body({{"data", Json::array()},
              {"links", {{"next", "/content/shows?page[number]=2"}}},
              {"meta", {{"count", 41}, {"version", "v4"}}},
              {"included",
               {{{"id", "ag"},
                 {"type", "aggregatesShowProperties"},
                 {"attributes", {{"clipSeasons", {1, "2", 4, 2.5}}}}},
                {{"id", "ag2"}, {"type", "aggregatesShowProperties"}, {"attributes", Json::object()}}}}}),
        {{}, "clipSeasons"});
    EXPECT_EQ(p->parseNextLink().value(), "/content/shows?page[number]=2");
    EXPECT_EQ(p->parseCount().value(), 41);
    auto aggregates = p->parseIncludedShowAggregates();
    // Only whole numbers are kept from the mixed list: the text "2" and the fraction 2.5 are
    // dropped without failing the aggregate. ag2 lacks the attribute and so has no list, not an
    // empty one.
    EXPECT_EQ(aggregates->at("ag").seasons, (std::vector<std::int64_t>{1, 4}));
    EXPECT_FALSE(aggregates->at("ag2").seasons);

    // A null next link yields no value, just as the missing meta yields no count.
    auto bare = JsonApiParser::parse(body({{"data", Json::array()}, {"links", {{"next", nullptr}}}}));
    EXPECT_FALSE(bare->parseNextLink());
    EXPECT_EQ(bare->parseCount().error().summary(), "Did not find expected 'count' metadata");
}

} // namespace
} // namespace ostrel
