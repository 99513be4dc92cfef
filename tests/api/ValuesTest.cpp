/*
 * Exercises the value types around the API: paging arithmetic, plain document readers, model
 * builders, provider and user records, and small vocabularies. Many cases lie at the edge of a
 * range or type, where a number could overflow or a field has the wrong type, and pin whether the
 * result is clamped, left empty or an error. The builder tests go further and follow references
 * through a whole document, collecting an error per bad record while the good ones are returned.
 * Each test builds its own input, so none depends on another.
 */
#include "api/ContentApiAdapter.h"
#include "api/EventDTO.h"
#include "api/ModelBuilder.h"
#include "api/ProviderDTO.h"
#include "api/SocialUserDTO.h"
#include "api/VersionedApi.h"
#include "nimbrel/NimbrelProgramMetaData.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

QByteArray bytes(const Json& j) {
    return QByteArray::fromStdString(j.dump());
}

TEST(PageDescriptor, PagesUntilTheServersTotalAndNeverWraps) {
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    // The page values are offset, limit and total. The comparison includes equality: with 40, 20,
    // 60 the sum equals the total and another page is expected, while 60, 20, 60 ends the paging.
    // A limit of 0 gives page number 0 instead of a division by zero. In the last case offset plus
    // limit exceeds 64 bits; a wrapped sum would be 4 and would wrongly promise more pages.
    struct Case {
        PageDescriptor page;
        bool more;
        std::uint64_t number;
    } cases[] = {{{0, 20, 0}, false, 0},
                 {{0, 20, 57}, true, 0},
                 {{40, 20, 57}, false, 2},
                 {{40, 20, 60}, true, 2},
                 {{60, 20, 60}, false, 3},
                 {{0, 0, 100}, false, 0},
                 {{max - 5, 10, max}, false, (max - 5) / 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.page.hasMorePages(), c.more) << c.page.description();
        EXPECT_EQ(c.page.isLastPage(), !c.more);
        EXPECT_EQ(c.page.pageNumber(), c.number);
    }
    EXPECT_EQ(PageDescriptor{}.description(),
              "PageDescriptor: pageNumber=0, offset=0, limit=50, totalCount=0");
    // The next offset stops at the maximum instead of wrapping round to 4.
    EXPECT_EQ(PageDescriptor({max - 5, 10, 0}).nextPage().offset, max);
    PageServiceRequest request("search", {0, 20, 0},
                               SortDescriptor{"originalPublishDate", SortDirection::descending},
                               ServiceRequestCachePolicy::none);
    // The next request moves the offset by the limit, from 0 to 20, and keeps the cache policy. It
    // does so even though a total of 0 reports no more pages, so the caller has to ask
    // hasMorePages first.
    const PageServiceRequest next = request.nextPageRequest();
    EXPECT_EQ(next.page(), (PageDescriptor{20, 20, 0}));
    EXPECT_EQ(next.cachePolicy(), ServiceRequestCachePolicy::none);
    EXPECT_NE(request.description().find("sort=Optional(Sort: field=originalPublishDate, dir=descending)"),
              std::string::npos);
}

TEST(PlainDocuments, SearchCountsReadSafely) {
    // Search results count in pages, so the offset is the product: page 2 times 20 hits gives 40.
    AlgoliaDocument doc{Json{{"page", 2}, {"hitsPerPage", 20}, {"nbHits", 45}, {"hits", {{{"a", 1}}, 3}}}};
    EXPECT_EQ(doc.pageDescriptor(), (PageDescriptor{40, 20, 45}));
    EXPECT_TRUE(doc.hits().empty()); // one hit that is no object spoils the list
    // Unusable numbers are repaired, not refused: -3 becomes 0, 2.7 is cut to 2, and the text "45"
    // counts as 0.
    AlgoliaDocument odd{Json{{"page", -3}, {"hitsPerPage", 2.7}, {"nbHits", "45"}}};
    EXPECT_EQ(odd.pageDescriptor(), (PageDescriptor{0, 2, 0}));
    // 2^40 times 2^40 is 2^80, far beyond 64 bits, so the offset is held at the maximum and the
    // page counts as the last one.
    AlgoliaDocument huge{Json{{"page", std::uint64_t(1) << 40}, {"hitsPerPage", std::uint64_t(1) << 40}}};
    EXPECT_EQ(huge.pageDescriptor().offset, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(huge.pageDescriptor().isLastPage());

    auto notObject = PlainDocument::expectingRootObject(QByteArray("[1]"));
    ASSERT_FALSE(notObject);
    EXPECT_EQ(notObject.error().summary(), "Failed to parse JSONDocument");
    // The specific reason sits in the root cause, under a general summary; absent data has a
    // summary of its own.
    EXPECT_EQ(notObject.error().rootCauseError()->summary(), "Expecting a root object");
    EXPECT_EQ(PlainDocument::expectingRootObject(std::nullopt).error().summary(),
              "No data found.  Expecting a root object.");
    EXPECT_EQ(openIdmDocument(QByteArray("[1]")).error().code(), ErrorCode::idmServiceError);
    // A value of the wrong type is reported with the same words as a null one.
    EXPECT_EQ(getters::getStringRequired(Json{{"email", 3}}, "email").error().summary(),
              "Required value was null: email");
}

TEST(PlainDocuments, VersionedDocumentNeedsAVersionWithItsMeta) {
    // A single object in data becomes a list of one, and a negative count is raised to 0. The
    // version is text and has to accompany the meta object, as the refused cases below show.
    auto plain =
        JSONAPIDocument::parse(bytes({{"data", {{"id", "a"}}}, {"meta", {{"count", -4}, {"version", "4"}}}}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->resources.size(), 1u);
    EXPECT_EQ(plain->count, 0u);
    // A null data member counts as one resource, while a missing one gives none.
    EXPECT_EQ(JSONAPIDocument::parse(bytes({{"data", nullptr}}))->resources.size(), 1u);
    EXPECT_TRUE(JSONAPIDocument::parse(bytes(Json::object()))->resources.empty());
    for (const Json& bad :
         {Json{{"meta", {{"count", 3}}}}, Json{{"meta", nullptr}}, Json{{"included", Json::object()}}})
        EXPECT_FALSE(JSONAPIDocument::parse(bytes(bad))) << bad.dump();
}

TEST(ModelBuilder, ResolvesVideosThroughTheirIncludesOnce) {
    // The type "x" matches nothing in the document and the references still resolve, so the lookup
    // goes by id.
    auto rel = [](const char* id) { return Json{{"data", {{"type", "x"}, {"id", id}}}}; };
    Json show = {
        {"id", "sh"},
        {"type", "series"},
        {"attributes",
         {{"seriesName", "harbour"},
          {"sortTitle", "Harbour"},
          {"genres", nullptr},
          {"frontEnds", {"tv"}},
          {"colors", {{"background", {{"gradient_1", nullptr}, {"gradient_2", "#fff"}}}}},
          {"socialMedia", {{{"name", "Twitter"}, {"url", "a"}}, {{"name", "Twitter"}, {"url", "b"}}}}}},
        {"links",
         {{"aggregatesSeasonNumbersWithEpisodes", "/e"}, {"aggregatesSeasonNumbersWithSegments", "/s"}}}};
    Json season = {
        {"id", "se"}, {"attributes", {{"seasonNumber", 3}}}, {"relationships", {{"series", rel("sh")}}}};
    // Both episodes point to the same season, and through it to the same show, so one included
    // record serves several videos.
    auto episode = [&](const char* id) {
        return Json{{"id", id},
                    {"attributes", {{"airDate", "2026-11-01T20:00:00-05:00"}, {"episodeNumber", 4}}},
                    {"relationships", {{"season", rel("se")}}}};
    };
    auto video = [&](const char* id, const char* ep) {
        return Json{{"id", id},
                    {"attributes", {{"mpxGuid", std::string("g-") + id}, {"fullEpisode", true}}},
                    {"relationships", {{"episode", rel(ep)}}}};
    };
    // v3 refers to an episode that is not included, and one included entry has a numeric id.
    // Neither may stop v1 and v2 from being built.
    auto doc = JSONAPIDocument::parse(
        bytes({{"data", {video("v1", "e1"), video("v2", "e2"), video("v3", "gone")}},
               {"included", {show, season, episode("e1"), episode("e2"), {{"id", 7}}}}}));
    ASSERT_TRUE(doc);
    ModelBuilder builder(*doc);
    auto [videos, errors] = builder.videos();
    ASSERT_EQ(videos.size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].summary(), "The episode gone for video v3 was not present in the includes.");
    EXPECT_EQ(videos[1].season.seasonNumber, 3);
    EXPECT_EQ(videos[1].show.twitter->url, "b"); // the later entry of a name wins
    EXPECT_TRUE(videos[1].show.isFrontEndTV);
    EXPECT_FALSE(videos[1].show.gradientColorStart);
    // The included entry has the number 7 as its id, and asking for the text "7" does not find it.
    EXPECT_EQ(builder.includedShow("7").error().details(), "Show id: 7");

    // Seasons are looked up by show id and then by device, and only whole numbers are kept, so 1,
    // 2.5, "3", 4 becomes 1, 4. The segments document does not mention the show, which gives an
    // empty list.
    ShowQo merged = ShowQo::withSeasons(
        videos[0].show, Json{{"sh", {{"ConnectedTvDevice", {1, 2.5, "3", 4}}}}}, Json::object());
    EXPECT_EQ(merged.seasonNumbersWithEpisodes, (std::vector<std::int64_t>{1, 4}));
    EXPECT_EQ(merged.seasonNumbersWithSegments, std::vector<std::int64_t>{});
}

TEST(AlgoliaModelBuilder, BuildsShowsFromHitsAndOnlyWebImages) {
    // The second hit has no sortTitle and becomes an error, so index 1 of the result is the third
    // hit. Its file path costs it only the image, not the show.
    AlgoliaDocument doc{
        Json{{"hits",
              {{{"sortTitle", "A"}, {"urlAlias", "a"}, {"images", {{"path", "art/a.jpg"}}}},
               {{"urlAlias", "b"}},
               {{"sortTitle", "C"}, {"urlAlias", "c"}, {"images", {{"path", "file:///etc/passwd"}}}}}}}};
    // The trailing slash matters when relative paths are resolved: "art/a.jpg" lands below /base/,
    // whereas "/x.jpg" starts again at the root of the host. Without the slash the base segment
    // would be replaced.
    AlgoliaModelBuilder builder(doc, QUrl(QStringLiteral("https://img.example.test/base/")));
    auto [shows, errors] = builder.shows();
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(errors.front().summary(), "Required value was null: sortTitle");
    EXPECT_EQ(shows[0].wideScreenImageURL->toString().toStdString(),
              "https://img.example.test/base/art/a.jpg");
    EXPECT_FALSE(shows[1].wideScreenImageURL);
    EXPECT_EQ(builder.imageURL(std::string("/x.jpg"))->toString().toStdString(),
              "https://img.example.test/x.jpg");
    // A path with a space gives no URL; it is not encoded.
    EXPECT_FALSE(builder.imageURL(std::string("has space.jpg")));
}

TEST(ProviderRecords, DecodeTheProviderDocuments) {
    Json provider = {
        {"mvpd", "m"},
        {"mvpd_url", "u"},
        {"mvpd_display_name", "Cable Co"},
        {"tier", 1},
        {"apppickerImage", "p"},
        {"apppickerImage_2x", "p2"},
        {"apploggedInImage", "l"},
        {"apploggedInImage_2x", "l2"},
        {"adobePassErrorMappings",
         {{"noAuthz", {{"title", "t"}, {"body", "b"}, {"useAdobeDesc", 1}}}, {"broken", {{"title", "t"}}}}}};
    auto m = MVPDDTO::decode(provider);
    ASSERT_TRUE(m);
    // Of the two error mappings only noAuthz is complete; "broken" is skipped and the provider
    // still decodes. The number 1 is read as true for useAdobeDesc.
    ASSERT_EQ(m->errors->size(), 1u);
    EXPECT_TRUE(m->errors->front().useAdobeDesc);
    EXPECT_FALSE(m->activationloggedInImage);
    Json detail = {{"field_mvpd_ids", {{"x", "id-1"}}},
                   {"field_username_pw_recovery_url", "r"},
                   {"field_account_registration_url", "a"}};
    // The id is the value of the first entry in the object; the key "x" plays no part.
    EXPECT_EQ(MVPDDetailDTO::decode(detail)->id, "id-1");
    detail["field_mvpd_ids"] = Json::object();
    EXPECT_FALSE(MVPDDetailDTO::decode(detail)); // no first entry: a failure, not a crash
}

TEST(LiveEventAndSocialUser, FollowTheirSources) {
    NimbrelProgramMetaData meta;
    // Numbers become text in the event, sign included; the untouched episode number comes out as
    // "0".
    meta.eventId = -5;
    meta.genres = R"(["News","Talk"])";
    auto event = EventDTO::from(meta);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->eventId, "-5");
    EXPECT_EQ(event->episodeNumber, "0");
    EXPECT_EQ(event->genres, (std::vector<std::string>{"News", "Talk"}));
    // genres is a string that itself contains JSON. Text that cannot be parsed only leaves the
    // genres empty, whereas a valid JSON null fails the whole event.
    meta.genres = "not json";
    EXPECT_FALSE(EventDTO::from(meta)->genres);
    meta.genres = "null";
    EXPECT_FALSE(EventDTO::from(meta));

    // An empty email is accepted, since only its presence and type are checked here; a numeric age
    // fails the record.
    EXPECT_EQ(FBUserDataResponse::decode(Json{{"email", ""}})->email, "");
    EXPECT_EQ(FBUserDataResponse::decode(Json{{"email", "a@b.test"}, {"age", 3}}).error().code(),
              ErrorCode::dataModelError);
    EXPECT_EQ(FBUserDataResponse::decode(Json{{"name", "A"}}).error().summary(),
              "Required value was null: email");
}

TEST(SmallVocabularies, ReadTheirRawValues) {
    EXPECT_EQ(entityTypeFromRaw("images"), EntityType::images);
    // The raw value has to match exactly: other case, the singular and a leading space are all
    // refused.
    for (const char* bad : {"Shows", "show", " shows", "series"})
        EXPECT_FALSE(entityTypeFromRaw(bad));
    // The age is cut to whole seconds, so 2.9 gives 2, and a start later than now gives 0.
    EXPECT_EQ(pageAge(1000.0, 1002.9), 2);
    EXPECT_EQ(pageAge(1000.5, 1000.0), 0);
    EXPECT_FALSE(pageAge(std::nullopt, 5));
    // Converting NaN to an integer is undefined in C++, so it has to be caught first; it yields
    // the largest age, as if the page were as old as possible.
    EXPECT_EQ(pageAge(std::numeric_limits<double>::quiet_NaN(), 5), std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(V4ParameterBuilder::operatorFromRaw("IN"));
    // The two vocabularies disagree: here "series" means shows and "shows" is refused, the reverse
    // of entityTypeFromRaw above, so their raw values cannot be interchanged.
    EXPECT_EQ(VersionedConstants::entityTypeFromRaw("series"), VersionedConstants::EntityType::shows);
    EXPECT_FALSE(VersionedConstants::entityTypeFromRaw("shows"));
    EXPECT_EQ(nimbrelEnvironmentCode("dev"), 3);
    EXPECT_EQ(nimbrelEnvironmentCode("STAGE"), 2);
    V4ParameterBuilder p;
    // A filter with an empty list of values still writes two parameters rather than being left
    // out.
    p.filter("seasonsFilter", "episode.season.seasonNumber", V4ParameterBuilder::Operator::in,
             std::vector<std::string>{});
    EXPECT_EQ(p.params().size(), 2u);
    // Hyphen, colon and a dot between other characters are all accepted in a path segment.
    for (const char* id : {"abc-1", "user:2", "a.b"})
        EXPECT_TRUE(isSafePathSegment(id)) << id;
}

} // namespace
} // namespace ostrel
