/*
 * Follows a configuration document from JSON text to the values the app reads. Text is parsed
 * against a metadata registry, which decides the keys that are kept and the type each one is read
 * as. Documents are then either merged into one by their "updated" stamp, or layered in a
 * ConfigSet that asks the remote document before the bundled one. Log output is captured in
 * several tests because what is logged, what stays silent and what is masked are part of the
 * behaviour.
 */
#include "support/LogCapture.h"

#include "config/AppConfigurationDTO.h"
#include "config/ConfigSet.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

// One registry serves every test that doesn't need its own. It is handed out as const, so no test
// can set a services origin on it and change the results of the others.
std::shared_ptr<const ConfigurationMetadata> metadata() {
    static auto m = ConfigurationMetadata::core();
    return m;
}

// Meant for text that should parse. On failure it records the error and returns null, so tests of
// rejected text call fromData themselves.
ConfigDocument doc(const char* text) {
    auto d = AppConfigurationDTO::fromData(metadata(), text);
    EXPECT_TRUE(d.ok()) << (d.ok() ? "" : d.error().description());
    return d.ok() ? *d : nullptr;
}

/// A layer carrying every required key, so that merges of it succeed.
Json requiredLayer(qint64 stamp) {
    Json o = Json::object();
    for (const auto& p : metadata()->properties()) {
        if (!p.isRequired())
            continue;
        // Each value fits the registered type, or it would read as missing. Text values repeat the
        // key's own name, which lets a test search the log for a secret that was printed.
        switch (p.type) {
        case ConfigValueType::Integer:
            o[p.id] = 1;
            break;
        case ConfigValueType::Bool:
            o[p.id] = true;
            break;
        case ConfigValueType::Url:
            o[p.id] = "https://example.test/" + p.id;
            break;
        default:
            o[p.id] = p.id;
        }
    }
    // Set after the loop so that the wanted stamp replaces any value the loop gave this key.
    o["updated"] = stamp;
    return o;
}

} // namespace

TEST(Document, BuildNeedsAnUpdatedStamp) {
    // A null stamp counts as missing, and valid JSON that isn't an object gives the same error,
    // even the bare string "updated".
    for (const char* text : {R"({"video_page_size": 3})", R"({"updated": null})", "[1,2]", R"("updated")"}) {
        auto d = AppConfigurationDTO::fromData(metadata(), text);
        ASSERT_FALSE(d.ok()) << text;
        EXPECT_EQ(d.error().code(), ErrorCode::appConfigurationError);
        EXPECT_EQ(d.error().summary(), "Required key not found in JSON data: updated");
    }
    // Text that breaks off is not valid JSON and gets a different error code, so callers can tell
    // a damaged body from an incomplete document.
    auto cut = AppConfigurationDTO::fromData(metadata(), R"({"updated": 4, "video_pa)");
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().code(), ErrorCode::serviceJSONParseError);
}

TEST(Document, KeepsOnlyRegisteredKeysWithNullsForMissingOnes) {
    auto d = doc(R"({"updated": 1, "no_such_key": 5, "video_page_size": 20})");
    Json o = d->jsonObject();
    // The result has one member for each of the 100 registered keys, although the text supplied
    // only two of them. The unknown third key is dropped.
    EXPECT_EQ(o.size(), 100u);
    EXPECT_FALSE(o.contains("no_such_key"));
    EXPECT_TRUE(o["vorn_api_url"].is_null());
    EXPECT_EQ(o["video_page_size"], 20);
}

TEST(Document, ReadsByRegisteredType) {
    testing::LogCapture log;
    // Values are not converted: "20" and 20.0 are no integers, and 1 is no bool. The text stamp
    // "12" is enough to build the document but then reads as no stamp.
    auto d = doc(R"({"updated": "12", "video_page_size": "20", "search_page_size": 20.0,
                     "live_video_enabled": 1, "vorn_api_url": "not a url", "image_base_url": "https://img.test/x",
                     "all_shows_category_filters": ["a"], "vorn_api_requestor": "ios"})");
    EXPECT_FALSE(d->value<qint64>(CoreConfigId::UpdatedAt));
    EXPECT_FALSE(d->value<qint64>(CoreConfigId::VideoPageSize));
    EXPECT_FALSE(d->value<qint64>(CoreConfigId::SearchPageSize));
    EXPECT_FALSE(d->value<bool>(CoreConfigId::LiveVideoEnabled));
    EXPECT_FALSE(d->value<QUrl>(CoreConfigId::VornApiUrl));
    EXPECT_EQ(d->value<QUrl>(CoreConfigId::ImageBaseUrl), QUrl("https://img.test/x"));
    EXPECT_EQ(d->value<QString>(CoreConfigId::VornApiRequestor), "ios");
    // A stored value of the wrong type reads as absent without a log line. Only a mistake in the
    // call is logged, such as an unregistered key or another type than the registered one.
    EXPECT_TRUE(log.lines.empty());

    // A JSON key whose member is missing reads as JSON null, a value.
    auto missing = d->value<Json>(CoreConfigId::ShowEpisodesType);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->is_null());
    EXPECT_FALSE(d->value<Json>("no_such_key"));
    EXPECT_TRUE(log.contains("Unknown property id: no_such_key"));
}

TEST(Document, AskingForAnotherTypeLogsTheCastError) {
    testing::LogCapture log;
    auto d = doc(R"({"updated": 1, "video_page_size": 20, "wexa_secret": "hunter2-wexa"})");
    EXPECT_FALSE(d->value<QString>(CoreConfigId::VideoPageSize));
    // The message names the registered type, Integer, not the QString that was asked for.
    EXPECT_TRUE(log.contains("Couldn't cast value of video_page_size to expected type Integer: 20"));
    EXPECT_FALSE(d->value<qint64>(CoreConfigId::WEXASecret));
    EXPECT_TRUE(log.contains("Couldn't cast value of wexa_secret to expected type String: "));
    // For a secret the message is still logged, but the value must not appear in it.
    EXPECT_FALSE(log.contains("hunter2"));
}

TEST(Document, MergeOrdersByStampAndMasksSecretsInItsLog) {
    // The layer stamped 7 wins over the one stamped 5, so video_page_size becomes 30. Its null for
    // search_page_size doesn't erase the older 11. The newer layer lacks most required keys, and
    // the merge succeeds because the older one has them.
    Json older = requiredLayer(5);
    older["video_page_size"] = 10;
    older["search_page_size"] = 11;
    Json newer = Json::object({{"updated", 7},
                               {"video_page_size", 30},
                               {"search_page_size", nullptr},
                               {"wexa_secret", "s3cr3t-value"},
                               {"open_am_nonce", "n0nce-value"}});
    testing::LogCapture log;
    auto merged =
        AppConfigurationDTO::merged(metadata(), {*AppConfigurationDTO::fromJson(metadata(), older),
                                                 *AppConfigurationDTO::fromJson(metadata(), newer)});
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ((*merged)->value<qint64>(CoreConfigId::UpdatedAt), 7);
    EXPECT_EQ((*merged)->value<qint64>(CoreConfigId::VideoPageSize), 30);
    EXPECT_EQ((*merged)->value<qint64>(CoreConfigId::SearchPageSize), 11);
    EXPECT_TRUE(log.contains("setting >video_page_size to >30<"));
    EXPECT_TRUE(log.contains("setting >wexa_secret to >"));
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_FALSE(log.contains("n0nce"));
    // The older layer holds this key's own name as its value, so the text would turn up here if
    // secrets from that layer were logged unmasked.
    EXPECT_FALSE(log.contains("algolia_api_key to >algolia_api_key"));
}

TEST(Document, MergeTiesKeepGivenOrderAndUnstampedLayersDropOut) {
    Json a = requiredLayer(5);
    a["video_page_size"] = 1;
    Json b = requiredLayer(5);
    b["video_page_size"] = 2;
    // The stamp 9 is replaced by the text "12", which can't be read as an integer. This layer is
    // therefore left out, although either number would be the highest.
    Json c = requiredLayer(9);
    c["updated"] = "12";
    c["video_page_size"] = 3;
    auto merged =
        AppConfigurationDTO::merged(metadata(), {nullptr, *AppConfigurationDTO::fromJson(metadata(), c),
                                                 *AppConfigurationDTO::fromJson(metadata(), a),
                                                 *AppConfigurationDTO::fromJson(metadata(), b)});
    ASSERT_TRUE(merged.ok());
    // Layers a and b both carry stamp 5, and the one given first wins, so the result is 1 and not
    // 2. The null entry is skipped.
    EXPECT_EQ((*merged)->value<qint64>(CoreConfigId::VideoPageSize), 1);

    // Merging nothing is an error, not an empty document. The search at position 0 tests for a
    // prefix and leaves open which key is named.
    auto none = AppConfigurationDTO::merged(metadata(), {});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().summary().rfind("Required key not found in JSON data: ", 0), 0u);
}

TEST(Document, ValidationNamesTheFirstMissingRequiredKey) {
    // Building asks only for the stamp. The other required keys are checked in this separate step,
    // so a document can exist and still fail it.
    auto d = doc(R"({"updated": 1})");
    auto check = d->validateRequiredPropertiesExist();
    ASSERT_FALSE(check.ok());
    EXPECT_EQ(check.error().summary(), "Required key not found in JSON data: activation_url");
    EXPECT_TRUE((*AppConfigurationDTO::fromJson(metadata(), requiredLayer(1)))
                    ->validateRequiredPropertiesExist()
                    .ok());
}

TEST(Document, RecommendationLookupFallsBackToDefault) {
    // "n" is present, but its value 4 is not text, so it is treated like the unknown "y" and gives
    // the default "A".
    auto d = doc(R"({"updated": 1, "show_recommendation_collections": {"default": "A", "x": "B", "n": 4}})");
    EXPECT_EQ(d->showRecommendationCollection(QString("x")), "B");
    EXPECT_EQ(d->showRecommendationCollection(QString("y")), "A");
    EXPECT_EQ(d->showRecommendationCollection(QString("n")), "A");
    EXPECT_EQ(d->showRecommendationCollection(std::nullopt), "A");
    // Without a default entry an unknown name gives no value, and so does a collection list that
    // is an array or absent.
    EXPECT_FALSE(doc(R"({"updated": 1, "show_recommendation_collections": {"x": "B"}})")
                     ->showRecommendationCollection(QString("y")));
    EXPECT_FALSE(doc(R"({"updated": 1, "show_recommendation_collections": ["A"]})")
                     ->showRecommendationCollection(QString("x")));
    EXPECT_FALSE(doc(R"({"updated": 1})")->showRecommendationCollection(QString("x")));
}

TEST(Document, TestKeyEntriesSkipBrokenOnes) {
    // Entry b has a number as its key, c lacks an environment and "d" is no object. Each is
    // skipped alone, so a and e remain. The unknown member "extra" does no harm.
    auto d = doc(R"({"updated": 1, "zrk_test_keys": [
        {"id": "a", "description": "A", "key": "ka", "environment": "DEV", "extra": 1},
        {"id": "b", "description": "B", "key": 12345, "environment": "DEV"},
        {"id": "c", "description": "C", "key": "kc"},
        "d",
        {"id": "e", "description": "E", "key": "ke", "environment": "QA"}]})");
    auto entries = d->testKeyEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (NimbrelKeyConfiguration{"a", "A", "ka", "DEV", false}));
    EXPECT_EQ(entries[1].id, "e");
    EXPECT_TRUE(doc(R"({"updated": 1})")->testKeyEntries().empty());
    EXPECT_TRUE(doc(R"({"updated": 1, "zrk_test_keys": {"id": "a"}})")->testKeyEntries().empty());
}

TEST(Document, SetValueStoresJsonForms) {
    auto d = doc(R"({"updated": 1, "video_page_size": 20})");
    // 2.5 doesn't fit an integer key, so the earlier 20 gives way to null instead of being kept or
    // rounded.
    d->setValue("video_page_size", 2.5);
    EXPECT_TRUE(d->rawValue("video_page_size").is_null());
    d->setValue("vorn_api_url", QUrl("https://api.test/v4.0.0/"));
    EXPECT_EQ(d->value<QUrl>(CoreConfigId::VornApiUrl), QUrl("https://api.test/v4.0.0/"));
    // An empty optional is accepted as a value and makes the key read as absent.
    d->setValue("show_seasons_type", std::optional<QString>());
    EXPECT_FALSE(d->value<QString>(CoreConfigId::ShowSeasonsType));
}

TEST(Document, ServiceAddressesFollowTheOrigin) {
    // Uses a registry of its own, because setting the origin changes the registry for all
    // documents built on it.
    auto m = ConfigurationMetadata::core();
    m->setServicesOrigin("http://127.0.0.1:4100/");
    auto d = *AppConfigurationDTO::fromData(m, R"({"updated": 1, "vorn_api_url": "{services}/api/v4.0.0/",
        "open_idm_url": "{services}/idm", "image_base_url": "https://cdn.test/{services}"})");
    // The origin ends in a slash and the template goes on with one, yet the address has a single
    // slash between them. The next check shows that keys of type String are filled in too.
    EXPECT_EQ(d->value<QUrl>(CoreConfigId::VornApiUrl), QUrl("http://127.0.0.1:4100/api/v4.0.0/"));
    EXPECT_EQ(d->value<QString>(CoreConfigId::OpenIDMURL), "http://127.0.0.1:4100/idm");
    // The document itself keeps the template, so a saved copy works under another origin.
    EXPECT_EQ(d->jsonObject()["vorn_api_url"], "{services}/api/v4.0.0/");
    // The shared registry has no origin set, so the template can't become an address and the key
    // reads as absent.
    EXPECT_FALSE(
        doc(R"({"updated": 1, "vorn_api_url": "{services}/api"})")->value<QUrl>(CoreConfigId::VornApiUrl));
}

TEST(ConfigSet, RemoteAnswersFirstKeyByKey) {
    auto bundled =
        doc(R"({"updated": 1, "video_page_size": 20, "search_page_size": 5, "open_idm_url": "b"})");
    // The remote video_page_size is an object, not an integer, so that key falls back to the
    // bundled 20. One bad remote value doesn't cost the other remote values.
    auto remote = doc(R"({"updated": 2, "video_page_size": {"n": 1}, "open_idm_url": "r"})");
    testing::LogCapture log;
    ConfigSet withoutRemote(bundled, nullptr);
    EXPECT_EQ(withoutRemote.value<QString>(CoreConfigId::OpenIDMURL), "b");
    // A new set is built from an existing one and a remote document. The existing set keeps
    // answering "b", so code still holding it sees no change.
    ConfigSet set(withoutRemote, remote);
    EXPECT_EQ(set.value<QString>(CoreConfigId::OpenIDMURL), "r");
    EXPECT_EQ(set.value<qint64>(CoreConfigId::VideoPageSize), 20);
    EXPECT_EQ(set.value<qint64>(CoreConfigId::SearchPageSize), 5);
    EXPECT_FALSE(set.value<qint64>(CoreConfigId::SchedulePageSize));
    // Falling back to the bundled document is normal and leaves no trace in the log.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(withoutRemote.value<QString>(CoreConfigId::OpenIDMURL), "b");
    EXPECT_EQ(set.bundledConfig(), bundled);
}

TEST(ConfigSetDeathTest, RequiredLookupWithoutValueStops) {
    auto bundled = doc(R"({"updated": 1})");
    ConfigSet set(bundled, nullptr);
    // Where value gives an empty result, requiredValue ends the process. The statement runs in a
    // child process, so the test itself survives and can match the message.
    EXPECT_DEATH((void)set.requiredValue<qint64>(CoreConfigId::SchedulePageSize),
                 "Required key not found in JSON data: schedule_page_size");
}

} // namespace ostrel
