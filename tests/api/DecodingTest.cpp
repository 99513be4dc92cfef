/*
 * Feeds hand-built JSON resources to the DTO decoders and pins how each defect is treated: some
 * fail the whole decode, some leave a single field empty, and some are also reported through a
 * callback. Tests typically start from a base object that decodes, then override or erase one key,
 * so that a changed outcome can be traced to that key. Absent, null and wrongly typed are three
 * different inputs here and often have different outcomes. The tests share the two builders below
 * but no mutable state, so they can run in any order.
 */
#include "api/CollectionDTO.h"
#include "api/FavoriteDTO.h"
#include "api/ImageDTO.h"
#include "api/PlatformPropertiesDTO.h"
#include "api/ScheduleDTO.h"
#include "api/ShowDTO.h"
#include "api/SlideDTO.h"
#include "api/VideoDTO.h"
#include "api/WatchDTO.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

// The smallest video resource that decodes. Overrides are merged in last, so a caller's value
// replaces the default of the same name. The argument has to be a JSON object, because nlohmann's
// update throws on anything else, null included.
Json video(Json attributes = Json::object()) {
    Json a = {{"internalId", 7},
              {"guid", "g-1"},
              {"mediaId", "m-1"},
              {"available", "2017-05-01T00:00:00-04:00"},
              {"expiration", "2030-01-01T00:00:00+00:00"},
              {"ostrelAuthWindow", Json::array()},
              {"tveAuthWindow", Json::array()}};
    // These keys are present with a null value on purpose: the decoder accepts null for them, but
    // a missing description fails the decode.
    for (const char* key : {"description", "runTime", "entitlement", "externalAdId", "showNavigation",
                            "vChipRating", "mediaUrl", "embedUrl", "permalink", "updated", "seasonNumber",
                            "episodeNumber", "type", "title", "dayPart", "genre"})
        a[key] = nullptr;
    // The merge is shallow: an override for a window list replaces the whole list instead of
    // adding to it.
    a.update(attributes);
    return {{"id", "v1"}, {"type", "videos"}, {"attributes", a}};
}

// The default end is a valid date, so the start argument alone decides whether the window can be
// read.
Json window(const char* start, const char* end = "2030-01-01T00:00:00+00:00") {
    return {{"label", "auth"}, {"type", "tve"}, {"start", start}, {"end", end}};
}

TEST(VideoDecoding, AcceptsTheMinimalResourceAndReadsTextNumbers) {
    std::vector<AppError> reported;
    auto decoded = VideoDTO::decode(video(), [&](const AppError& e) { reported.push_back(e); });
    ASSERT_TRUE(decoded) << decoded.error().description();
    EXPECT_FALSE(decoded->description);
    // Neither airdate nor categories is in the base resource at all, so this shows that both may
    // be absent, not merely null.
    EXPECT_FALSE(decoded->airdate);
    EXPECT_FALSE(decoded->categories);
    EXPECT_TRUE(decoded->ostrelAuthWindows.empty());
    // Midnight at offset -04:00 is 04:00 UTC, so the expected value is 1493596800 plus 14400
    // seconds.
    EXPECT_EQ(decoded->available.toSecsSinceEpoch(), 1493611200);
    EXPECT_TRUE(reported.empty());

    // runTime arrives as text and must be a signed decimal from the first to the last character:
    // "12a", " 1" and "1.5" are not read in part. The twenty nines exceed the 64-bit maximum of
    // 9223372036854775807 and give no value rather than a clamped one.
    struct Case {
        const char* text;
        std::optional<std::int64_t> runTime;
    } cases[] = {{"1320", 1320},
                 {"+5", 5},
                 {"-3", -3},
                 {"12a", std::nullopt},
                 {"", std::nullopt},
                 {" 1", std::nullopt},
                 {"1.5", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    // The result is dereferenced without a check, so each case also relies on the decode
    // succeeding: unreadable text empties runTime but does not fail the video. An empty callback
    // is accepted.
    for (const auto& c : cases)
        EXPECT_EQ(VideoDTO::decode(video({{"runTime", c.text}}), {})->runTime, c.runTime) << c.text;
}

TEST(VideoDecoding, StrictAboutIdentityAndAvailability) {
    Json missing = video();
    missing["attributes"].erase("description");
    EXPECT_FALSE(VideoDTO::decode(missing, {}));
    // The JSON type matters in both directions: runTime has to be text and internalId has to be a
    // number, and the wrong type fails the video, unlike unreadable text in runTime.
    EXPECT_FALSE(VideoDTO::decode(video({{"runTime", 1320}}), {}));
    EXPECT_FALSE(VideoDTO::decode(video({{"internalId", "7"}}), {}));

    int reports = 0;
    // Both dates are unreadable, yet one report is expected and the returned error is the one
    // about available. Reporting expiration as well would break the count.
    auto bad = VideoDTO::decode(video({{"available", "2017-05-01"}, {"expiration", "soon"}}),
                                [&](const AppError&) { ++reports; });
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code(), ErrorCode::serviceJSONParseError);
    EXPECT_EQ(bad.error().summary(), "video guid: g-1 available date was not in the expected format. Was: "
                                     "2017-05-01, expected: yyyy-MM-dd'T'HH:mm:ssxxx");
    EXPECT_EQ(reports, 1);
}

TEST(VideoDecoding, LenientAboutWhatOnlyEnrichesIt) {
    int reports = 0;
    auto count = [&](const AppError&) { ++reports; };
    // Two defects but one report: the bad airdate is reported, while the list holding a non-string
    // is dropped as a whole without a report, "Drama" included.
    auto v = VideoDTO::decode(video({{"airdate", "yesterday"}, {"categories", {"Drama", 3}}}), count);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->airdate);
    EXPECT_FALSE(v->categories);
    EXPECT_EQ(reports, 1);
    // 19:00 at offset -05:00 on the last day of 1969 is 00:00 UTC on 1 January 1970, that is
    // second 0.
    EXPECT_FALSE(VideoDTO::decode(video({{"airdate", "1969-12-31T19:00:00-05:00"}}), count)->airdate);
    EXPECT_EQ(reports, 1); // the epoch means "no air date" and is no error

    // A missing window list reads as an empty one, in contrast to a missing description.
    Json noWindows = video();
    noWindows["attributes"].erase("tveAuthWindow");
    EXPECT_TRUE(VideoDTO::decode(noWindows, count)->tveAuthWindows.empty());
}

TEST(VideoDecoding, AnUnreadableWindowIsSkippedAndTheOthersKept) {
    int reports = 0;
    Json labelless = window("2017-01-01T00:00:00+00:00");
    labelless.erase("label");
    // Four windows go in and two come out. The survivors keep their order, so the 2018 window
    // moves from index 3 to index 1.
    auto v = VideoDTO::decode(video({{"ostrelAuthWindow",
                                      {window("2017-01-01T00:00:00+00:00"), window("not a date"), labelless,
                                       window("2018-01-01T00:00:00+00:00")}},
                                     {"tveAuthWindow", {window("2019-01-01T00:00:00+00:00")}}}),
                              [&](const AppError&) { ++reports; });
    ASSERT_TRUE(v);
    ASSERT_EQ(v->ostrelAuthWindows.size(), 2u);
    EXPECT_EQ(v->ostrelAuthWindows[1].start.date().year(), 2018);
    EXPECT_EQ(v->tveAuthWindows.size(), 1u);
    EXPECT_EQ(reports, 1); // the bad date; a missing key is only logged
}

// The whole text is compared without regard to case, so the extra "s" in "Full Episodes" is enough
// to say no. A null type also means no.
TEST(VideoDecoding, FullEpisodeIgnoresCaseOnly) {
    for (auto [type, full] : std::vector<std::pair<Json, bool>>{{"Full Episode", true},
                                                                {"FULL EPISODE", true},
                                                                {"Full Episodes", false},
                                                                {"Clip", false},
                                                                {nullptr, false}})
        EXPECT_EQ(VideoDTO::decode(video({{"type", type}}), {})->isFullEpisode(), full) << type;
}

TEST(RelationshipDecoding, DropsOnlyTheUnreadableRelationship) {
    // Two of the five entries can be read. "show" goes because its data is null, "nolink" because
    // it has no links, and "badid" because its id is a number.
    Json resource = {{"id", "s1"},
                     {"relationships",
                      {{"image", {{"links", {{"self", "/i"}}}, {"data", {{"type", "images"}, {"id", "i1"}}}}},
                       {"videos",
                        {{"links", {{"self", "/v"}}},
                         {"data", {{{"type", "videos"}, {"id", "a"}}, {{"type", "videos"}, {"id", "b"}}}}}},
                       {"show", {{"links", {{"self", "/s"}}}, {"data", nullptr}}},
                       {"nolink", {{"data", Json::array()}}},
                       {"badid", {{"links", {{"self", "/x"}}}, {"data", {{"type", "x"}, {"id", 4}}}}}}}};
    auto decoded = decodeRelationships(resource);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->has_value());
    // The first star unwraps the result, the second the optional inside it; the two layers
    // separate a failed read from a resource without relationships.
    const Relationships& r = **decoded;
    EXPECT_EQ(r.size(), 2u);
    // A single object in data is stored as a list of one, so callers handle "image" and "videos"
    // alike.
    EXPECT_EQ(r.at("image").data.front().id, "i1");
    EXPECT_EQ(r.at("videos").data.size(), 2u);
    // Without a relationships member the read succeeds and holds nothing; with a null one it
    // fails.
    EXPECT_FALSE(decodeRelationships(Json{{"id", "x"}})->has_value());
    EXPECT_FALSE(decodeRelationships(Json{{"relationships", nullptr}}));
}

TEST(ShowDecoding, RequiredLenientAndDroppedReads) {
    const Json base = {{"id", "s1"}, {"attributes", {{"internalId", 4}}}};
    auto plain = ShowDTO::decode(base);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->urlAlias);
    EXPECT_FALSE(plain->relationships);

    // Copies the base for each call, so overrides do not leak from one check into the next.
    auto with = [&](Json attributes) {
        Json j = base;
        j["attributes"].update(attributes);
        return ShowDTO::decode(j);
    };
    // urlAlias is strict about type only: a number fails the show, while the null given further
    // down is accepted. internalId refuses null as well.
    EXPECT_FALSE(with({{"urlAlias", 3}}));
    EXPECT_FALSE(with({{"internalId", nullptr}}));
    // A wrongly typed genre and a mixed frontends list just empty those fields; the show itself
    // survives.
    auto lenient = with({{"genre", 3}, {"active", false}, {"frontends", {"tv", 1}}, {"urlAlias", nullptr}});
    ASSERT_TRUE(lenient);
    EXPECT_FALSE(lenient->genre);
    EXPECT_EQ(lenient->active, false);
    EXPECT_FALSE(lenient->frontends);
    // Inside social, an absent youtube is fine but a null one discards the whole object, twitter
    // included. The show still decodes in both cases.
    EXPECT_EQ(with({{"social", {{"twitter", "@x"}}}})->social->twitter, "@x");
    EXPECT_FALSE(with({{"social", {{"twitter", "@x"}, {"youtube", nullptr}}}})->social);
    // Pins only the length of the field list, so an edit that alters the length has to update this
    // number, and one that keeps it passes unnoticed.
    EXPECT_EQ(std::string(ShowDTO::fields).size(), 145u);
}

TEST(ShowDecoding, TakesTheTvPropertiesItsRelationshipNames) {
    // The ids are listed as t2 and then t1, the reverse of their sorted order, so the test can
    // tell the first id named from the smallest key.
    Json j = {
        {"id", "s1"},
        {"attributes", {{"internalId", 4}}},
        {"relationships",
         {{"tvosProperties",
           {{"links", {{"self", "/t"}}},
            {"data",
             {{{"type", "tvosProperties"}, {"id", "t2"}}, {{"type", "tvosProperties"}, {"id", "t1"}}}}}}}}};
    ShowDTO show = ShowDTO::decode(j).value();
    // Resolving against an empty map leaves the properties unset, and a later call with the right
    // entries still works.
    show.resolveTVOSProperties({});
    EXPECT_FALSE(show.tvOSPropertiesDTO);
    auto props = TVOSPropertiesDTO::decode(
        {{"id", "t2"},
         {"attributes", {{"colors", {{"background", {{"gradient_1", nullptr}, {"gradient_2", "#123"}}}}}}}});
    ASSERT_TRUE(props);
    EXPECT_FALSE(props->gradientStart);
    // Both ids can be resolved and t2 is taken because it is named first. Choosing t1, which has
    // no colours, would leave gradientEnd empty.
    show.resolveTVOSProperties({{"t1", TVOSPropertiesDTO{"t1", {}, {}, {}}}, {"t2", *props}});
    EXPECT_EQ(show.tvOSPropertiesDTO->gradientEnd, "#123");
    // The colors key has to be there, but its value may be null.
    EXPECT_FALSE(TVOSPropertiesDTO::decode({{"id", "t"}, {"attributes", Json::object()}}));
    EXPECT_TRUE(TVOSPropertiesDTO::decode({{"id", "t"}, {"attributes", {{"colors", nullptr}}}}));
}

TEST(ImageDecoding, ReadsTheNineDerivatives) {
    Json attributes = {{"internalId", 1}};
    for (const char* key : {"displayName", "altText", "caption", "copyright", "credit", "keywords"})
        attributes[key] = nullptr;
    auto image = [&](Json extra) {
        Json a = attributes;
        a.update(extra);
        return ImageDTO::decode({{"id", "i1"}, {"attributes", a}});
    };
    // Three outcomes to keep apart: absent derivatives give no map, an empty object gives an empty
    // map, and null fails the image.
    EXPECT_FALSE(image(Json::object())->derivatives);
    EXPECT_TRUE(image({{"derivatives", Json::object()}})->derivatives->empty());
    EXPECT_FALSE(image({{"derivatives", nullptr}}));
    // The nesting spells the derivative's name: landscape, widescreen, size640, x2 leads to
    // SixteenNine640x2, and the uri below it becomes the map's value.
    auto one =
        image({{"derivatives", {{"landscape", {{"widescreen", {{"size640", {{"x2", {{"uri", "u"}}}}}}}}}}}});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->derivatives->at(Derivative::SixteenNine640x2), "u");
    // A null uri fails the whole image instead of dropping the one entry.
    EXPECT_FALSE(
        image({{"derivatives", {{"portrait", {{"square", {{"size100", {{"x2", {{"uri", nullptr}}}}}}}}}}}}));
    Json noName = attributes;
    noName.erase("displayName");
    EXPECT_FALSE(ImageDTO::decode({{"id", "i1"}, {"attributes", noName}}));

    // The lookup key is spelled "fivefor", and "fivefour" finds nothing, so the spelling is part
    // of the contract.
    EXPECT_EQ(derivativeFromRaw("landscape.fivefor.size1024.x1"), Derivative::FiveFour1024x1);
    EXPECT_FALSE(derivativeFromRaw("landscape.fivefour.size1024.x1"));
    const std::string all = ImageDTO::derivativesParameter();
    EXPECT_EQ(all.rfind("landscape.widescreen.size1920.x1,", 0), 0u);
    // Eight commas separate nine names.
    EXPECT_EQ(std::count(all.begin(), all.end(), ','), 8);
}

TEST(CollectionDecoding, NeedsItsElementType) {
    // The numeric title is a tolerated defect: it only leaves displayTitle empty.
    Json j = {{"id", "c1"}, {"attributes", {{"name", "home"}, {"type", "shows"}, {"title", 4}}}};
    auto c = CollectionDTO::decode(j);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->displayTitle);
    EXPECT_EQ(c->showIds(), std::vector<std::string>{}); // no relationships member: empty, not none
    // A collection built directly, not decoded, has no id list at all, which differs from the
    // empty list above.
    EXPECT_FALSE(CollectionDTO("n", "n", "shows").showIds());
    // Unlike the title, a null type fails the collection, and the message carries its id and name
    // so that the faulty record can be found.
    j["attributes"]["type"] = nullptr;
    auto untyped = CollectionDTO::decode(j);
    ASSERT_FALSE(untyped);
    EXPECT_EQ(untyped.error().summary(),
              "Error parsing collection id: c1 name: home.  Collection key attributes.type is null.");
}

TEST(SlideDecoding, CallToActionIsOptionalAndNeverFailsTheSlide) {
    Json attributes = {{"internalId", 2}};
    for (const char* key : {"label", "isTVESlide", "isCustomColor", "showName", "showColor", "tuneIn",
                            "tuneInColor", "headline", "headlineColor", "description", "descriptionColor"})
        attributes[key] = nullptr;
    auto slide = [&](Json extra) {
        Json a = attributes;
        a.update(extra);
        return SlideDTO::decode({{"id", "sl"}, {"attributes", a}});
    };
    EXPECT_FALSE(slide(Json::object())->callToAction);
    // callToAction arrives as a list, here with one entry, and becomes a single optional value.
    // The destination is kept as raw text and translated by a separate call.
    auto cta = slide({{"callToAction",
                       {{{"ctaTitle", "Watch"},
                         {"ctaLink", nullptr},
                         {"ctaColor", nullptr},
                         {"destinationType", "node:tv_show"}}}}});
    ASSERT_TRUE(cta->callToAction);
    EXPECT_EQ(callToActionDestinationFromRaw(*cta->callToAction->destinationType),
              CallToActionDestinationType::Show);
    // An entry with just a title is incomplete, so the call to action is dropped while the slide
    // is kept.
    EXPECT_FALSE(slide({{"callToAction", {{{"ctaTitle", "x"}}}}})->callToAction);
    Json noLabel = attributes;
    noLabel.erase("label");
    EXPECT_FALSE(SlideDTO::decode({{"id", "sl"}, {"attributes", noLabel}}));
    // Raw values are not trimmed: with a leading space no destination is found.
    EXPECT_FALSE(callToActionDestinationFromRaw(" trial"));
}

TEST(ScheduleDecoding, ReadsTimesWithTheirOffset) {
    // The end lies an hour before the start and the record still decodes, so code that uses these
    // times cannot assume they are in order.
    Json j = {{"id", "a1"},
              {"attributes",
               {{"label", "Evening"},
                {"audioDescription", false},
                {"new", true},
                {"rating", nullptr},
                {"startTime", "2017-06-01T20:00:00-04:00"},
                {"endTime", "2017-06-01T19:00:00-04:00"}}}};
    auto s = ScheduleDTO::decode(j);
    ASSERT_TRUE(s);
    // 20:00 at offset -04:00 is midnight UTC, which moves the date to 2 June.
    EXPECT_EQ(s->startTime.toUTC().toString(Qt::ISODate).toStdString(), "2017-06-02T00:00:00Z");
    EXPECT_EQ(s->rating, "");
    j["attributes"]["startTime"] = "2017-06-01 20:00";
    EXPECT_EQ(ScheduleDTO::decode(j).error().summary(),
              "startTime was not in the expected format. Was: 2017-06-01 20:00, expected: "
              "yyyy-MM-dd'T'HH:mm:ssxxx");
    // As with rating above, null text becomes an empty string here, not a missing value or a
    // failure.
    EXPECT_EQ(
        ProgramDTO::decode({{"id", "p"}, {"attributes", {{"title", nullptr}, {"longDescription", nullptr}}}})
            ->title,
        "");
}

TEST(UserItemDecoding, WatchesAndFavouritesFallBackToDefaults) {
    // With no attributes at all the watch still decodes; the id is the one thing it needs, as the
    // null id below shows.
    auto bare = WatchDTO::decode({{"id", "w1"}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->percentViewed, 0);
    EXPECT_TRUE(bare->onContinueWatchingList);
    EXPECT_FALSE(bare->videoId);
    // The videos relationship has no links here and its id is still read, whereas
    // decodeRelationships would drop such an entry.
    auto full = WatchDTO::decode(
        {{"id", "w1"},
         {"attributes",
          {{"percentViewed", 1}, {"show", "Harbor"}, {"seasonNumber", 2}, {"onContinueWatchingList", false}}},
         {"relationships", {{"videos", {{"data", {{"type", "videos"}, {"id", "v9"}}}}}}}});
    EXPECT_EQ(full->percentViewed, 1.0); // an integer is a number too
    EXPECT_EQ(full->showName, "Harbor");
    EXPECT_EQ(full->videoId, "v9");
    EXPECT_FALSE(full->onContinueWatchingList);
    EXPECT_FALSE(WatchDTO::decode({{"id", nullptr}}));

    // Both watches have the id w1, so it is blanked in the source first; if assignFields copied
    // the id, created would end up with an empty one.
    WatchDTO mine = *full;
    mine.id = "";
    WatchDTO created = *bare;
    created.assignFields(mine);
    EXPECT_EQ(created.id, "w1");
    EXPECT_EQ(created.showName, "Harbor");

    // The added field is filled from the attribute named updated. Null relationship data leaves
    // showID empty without failing the favourite.
    auto fav = ShowFavoritesDTO::decode({{"id", "f1"},
                                         {"attributes", {{"updated", "2017-06-01T00:00:00+00:00"}}},
                                         {"relationships", {{"show", {{"data", nullptr}}}}}});
    ASSERT_TRUE(fav);
    EXPECT_EQ(fav->added, "2017-06-01T00:00:00+00:00");
    EXPECT_FALSE(fav->showID);
    EXPECT_EQ(parseSignedDecimal("12"), 12);

    WatchDTO::VideoFields video{"guid-1", "v1", "S12", std::nullopt, "s1"};
    const QDateTime at = QDateTime::fromString(QStringLiteral("2017-06-01T18:30:05.750Z"), Qt::ISODateWithMs);
    // Without a previous watch the result has an empty id.
    auto fresh = WatchDTO::forProgress(std::nullopt, video, 0.2, 30, true, at);
    EXPECT_EQ(fresh.id, "");
    EXPECT_FALSE(fresh.seasonNumber);
    // The 750 milliseconds are cut off, not rounded up to 06, and UTC is written as +00:00 rather
    // than Z.
    EXPECT_EQ(fresh.updated, "2017-06-01T18:30:05+00:00");
    WatchDTO::StoredWatch stored{"w1", video, std::nullopt, 10.0, std::nullopt, at, std::nullopt};
    // A stored watch without percentViewed is refused with the field's name, where a decoded one
    // falls back to 0.
    EXPECT_EQ(WatchDTO::fromStored(stored).error().summary(), "Watch.percentViewed is missing");
    stored.percentViewed = 0.5;
    stored.updateTimestamp = at;
    auto upload = WatchDTO::fromStored(stored);
    ASSERT_TRUE(upload);
    // Nothing in the stored record sets this flag, so true is the fallback, as for the bare watch.
    EXPECT_TRUE(upload->onContinueWatchingList);
    EXPECT_EQ(upload->mpxGUID, "guid-1");
    EXPECT_FALSE(parseSignedDecimal("S12"));
}

} // namespace
} // namespace ostrel
