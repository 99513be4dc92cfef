/*
 * Checks how the app's configuration is put together from the document packaged with the build,
 * the copy stored in the settings and the document fetched from the server. Most tests launch a
 * configuration, answer its fetch with a chosen document and launch again over the same settings
 * to see what was kept. Identity keys follow a fetched document at once, while the others wait for
 * the next launch unless the fetch was forced. Time is moved by hand, and a second fetch on one
 * configuration needs more than a minute to have passed. Version comparison and the real packaged
 * documents are checked without the fixture.
 */
#include "ConfigFixture.h"

#include <QFileInfo>

namespace ostrel {

using testing::ConfigFixture;
using testing::LogCapture;

namespace {

// A fetched document holding only its stamp and the given members. Whether it is saved depends on
// that stamp compared with the packaged one, so tests pass packagedStamp() plus or minus a few.
Json remote(qint64 stamp, Json members = Json::object()) {
    members["updated"] = stamp;
    return members;
}

} // namespace

// Each brand's packaged documents switch on the live stream (zintar's plays only beside its
// schedule) and filter its episodes on their TV-provider windows, so that no brand lists episodes
// still to come as its latest.
TEST(PackagedDocuments, EveryBrandHasItsLiveStreamAndFiltersOnTheProviderWindows) {
    for (int b = 0; b < kBrandCount; ++b) {
        const auto brand = static_cast<Brand>(b);
        for (const Environment environment : {Environment::Development, Environment::AppStore}) {
            const QString name = configResourceName(brand, environment);
            SCOPED_TRACE(name.toStdString());
            const Json document =
                testing::readJsonFile(testing::packagedResourceDir() + "/" + name + ".json");
            // A missing key counts as off, so every brand but the one excepted has to state it.
            EXPECT_EQ(document.value("live_video_enabled", false), brand != Brand::Zintar);
            // The app itself takes this as on when the key is missing. The fallback here is false,
            // so the document must spell it out.
            EXPECT_EQ(document.value("tve_auth_windows_enabled", false), true);
        }
    }
}

// Creation has to fail with one error code for each defect, name the cause in its details and
// report it once.
TEST_F(ConfigFixture, PackagingDefectsFailCreationAndAreReported) {
    struct Case {
        const char* name;
        // Null in the first case, where the document is left intact and a name that matches none
        // is asked for.
        std::function<void(Json&)> damage;
        const char* details;
    };
    const Case cases[] = {
        {"missing", nullptr, "Bundle config with name "},
        {"no stamp", [](Json& d) { d.erase("updated"); }, "Bundled config corrupt or missing keys: "},
        {"required key", [](Json& d) { d.erase("wexa_secret"); }, "wexa_secret"},
        {"read as required", [](Json& d) { d.erase("video_services"); }, "video_services"},
        {"wrong type", [](Json& d) { d["video_page_size"] = "20"; }, "video_page_size"},
        {"episode types", [](Json& d) { d["show_episodes_type"] = Json::array({1}); }, "show_episodes_type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the size of 1 below counts this case's report alone.
        delegate->reported.clear();
        // Each case damages a fresh copy, so defects do not add up.
        Json document = packaged;
        if (c.damage)
            c.damage(document);
        writePackaged(document);
        auto metadata = ConfigurationMetadata::app();
        metadata->setServicesOrigin("http://127.0.0.1:4100");
        // Created directly and not through launch(), because the failed result itself is examined.
        auto made = AppConfiguration::create(c.damage ? kDocumentName : "no_such_document", metadata,
                                             {*defaults, reporter, clock, fetches.factory()});
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().code(), ErrorCode::bundledConfigurationError);
        EXPECT_NE(made.error().details().find(c.details), std::string::npos) << made.error().details();
        ASSERT_EQ(delegate->reported.size(), 1u);
    }
}

TEST_F(ConfigFixture, FirstLaunchAnswersFromThePackagedDocument) {
    // In place before the launch, so that messages logged during creation are caught as well.
    LogCapture log;
    auto config = launch();
    EXPECT_EQ(config->videoPageSize(), packaged["video_page_size"].get<qint64>());
    EXPECT_EQ(config->vornApiUrl(), QUrl("http://127.0.0.1:4100/api/v4.0.0/"));
    EXPECT_EQ(config->appConfigURL(), QUrl("http://127.0.0.1:4100/config/ostrel/dev/app_config.json"));
    EXPECT_EQ(config->showEpisodesType(), std::vector<QString>{"episode"});
    EXPECT_EQ(config->openIDMInitialCreditBalance(), 3);
    EXPECT_EQ(config->faq(), QUrl("http://127.0.0.1:4100/web/ostrel/faq"));
    EXPECT_TRUE(config->idmEnabled());
    EXPECT_TRUE(log.contains("No stored config found. Reading from bundled config"));
    EXPECT_TRUE(log.contains("No cached remote config found"));
    // Neither creating the configuration nor reading it starts a request; that takes an explicit
    // fetch.
    EXPECT_EQ(fetches.requests, 0);
}

TEST_F(ConfigFixture, DefaultsWhereTheKeysAreMissing) {
    // Unlike the keys in the packaging test, these may be absent without creation failing.
    for (const char* key :
         {"show_seasons_type", "search_delay_in_milliseconds", "player_video_auto_next_time_seconds",
          "nielsen_enabled", "tve_auth_windows_enabled", "open_idm_initial_credit_balance", "open_am_nonce",
          "generic_authfork_image_url", "mparticle_environment", "open_idm_success_line_2", "geo",
          "all_shows_category_filters"})
        packaged.erase(key);
    writePackaged(packaged);
    auto config = launch();
    // A missing key is answered in one of three ways: with a fixed value such as 100 ms or 10 s,
    // with an empty string, or with no value at all, as for geo and the category filters. Callers
    // of the last kind have to check before use.
    EXPECT_EQ(config->showSeasonsType(), "videoSeasons");
    EXPECT_EQ(config->searchDelayInMilliseconds(), 100);
    EXPECT_EQ(config->playerVideoAutoNextTimeSeconds(), 10);
    EXPECT_TRUE(config->nielsenEnabled());
    EXPECT_TRUE(config->tveAuthWindowsEnabled());
    EXPECT_EQ(config->openIDMInitialCreditBalance(), 3);
    EXPECT_EQ(config->openAMNonce(), "");
    EXPECT_FALSE(config->genericAuthForkImageURL());
    EXPECT_EQ(config->mParticleEnvironment(), MParticleEnvironment::autoDetect);
    EXPECT_EQ(config->openIDMSuccessMessageLine2(), "");
    EXPECT_FALSE(config->geo());
    EXPECT_FALSE(config->categoryFilters());
}

// The document is newer, so it is both used and saved, but only the identity keys change under a
// running app.
TEST_F(ConfigFixture, NewerDocumentReachesIdentityKeysAtOnceAndTheRestNextLaunch) {
    auto config = launch();
    int changes = 0;
    auto subscription = config->dynamicConfigSetDidChange.addHandler(
        config.get(), [&](AppConfiguration&, const DynamicConfigSetChangeEvent& e) {
            ++changes;
            EXPECT_NE(e.newSet, e.oldSet);
        });
    // The stamp is 10 above the packaged one, which is what makes the document worth saving.
    const Json document = remote(packagedStamp() + 10, {{"video_page_size", 7},
                                                        {"open_idm_url", "https://idm.test"},
                                                        {"supportdesk_tracking_enabled", false}});
    fetch(*config, [&] { fetches.answer(document); });
    ASSERT_EQ(fetches.requests, 1);
    // The single request has been answered and no other was queued behind it.
    EXPECT_EQ(fetches.pending.size(), 0u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(config->openIDMURL(), "https://idm.test");
    EXPECT_FALSE(config->idmEnabled());
    // Still the packaged number: the fetched 7 is in the settings by now but waits for the next
    // launch.
    EXPECT_EQ(config->videoPageSize(), packaged["video_page_size"].get<qint64>());
    EXPECT_TRUE(defaults->data(AppConfiguration::kStoredConfigKey));
    // The number of the build that saved the copy. A later launch compares it with its own and
    // drops the copy if they differ.
    EXPECT_EQ(defaults->string(AppConfiguration::kStoredConfigLastFetchAppVersionKey), "7");

    auto next = launch();
    EXPECT_EQ(next->videoPageSize(), 7);
    EXPECT_EQ(next->openIDMURL(), "https://idm.test");
    // Keys the fetched document lacks still come from the packaged one.
    EXPECT_EQ(next->searchPageSize(), packaged["search_page_size"].get<qint64>());
}

TEST_F(ConfigFixture, SameBytesChangeNothingAndOnlyNewerStampsAreSaved) {
    auto config = launch();
    int changes = 0;
    auto subscription = config->dynamicConfigSetDidChange.addHandler(
        config.get(), [&](AppConfiguration&, const DynamicConfigSetChangeEvent&) { ++changes; });
    // The stamp equals the packaged one, so the document replaces the dynamic set but is not
    // saved: saving needs a strictly newer stamp.
    const Json same = remote(packagedStamp(), {{"open_idm_url", "https://idm.test"}});
    fetch(*config, [&] { fetches.answer(same); });
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(defaults->data(AppConfiguration::kStoredConfigKey));
    // One second over the minute, or the fetch would be refused before any comparison of
    // documents.
    clock.advance(61'000);
    LogCapture log;
    // The bytes are the same as last time, so no change is announced and the count stays at 1.
    fetch(*config, [&] { fetches.answer(same); });
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(
        log.contains("Remote config from service equal to cached remote config.  No change detected."));

    // An older document still replaces the dynamic set, and is not saved either.
    clock.advance(61'000);
    // The dynamic set follows whatever the server last sent, even with a stamp 5 lower. Only the
    // saved copy is guarded by the stamp.
    fetch(*config, [&] {
        fetches.answer(remote(packagedStamp() - 5, {{"open_idm_url", "https://older.test"}}));
    });
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(config->openIDMURL(), "https://older.test");
    EXPECT_FALSE(defaults->data(AppConfiguration::kStoredConfigKey));
}

TEST_F(ConfigFixture, FetchesAtMostOnceAMinuteForcedOrNot) {
    auto config = launch();
    // A failed attempt starts the minute just as a successful one does.
    fetch(*config, [&] { fetches.fail(); });
    LogCapture log;
    for (qint64 step : {30'000, 30'000}) { // 30 s, then exactly 60 s after the attempt
        clock.advance(step);
        // No answer is supplied because no request should go out. The caller still gets a record,
        // and forcing does not get round the limit.
        auto record = fetch(*config, nullptr, /*force=*/true);
        EXPECT_TRUE(record);
    }
    // Both tries, at 30 s and at exactly 60 s, were refused, so more than 60 s has to pass.
    EXPECT_EQ(fetches.requests, 1);
    EXPECT_EQ(log.count("Not attempting download because of a recent fetch attempt"), 2);
    // The clock stood 60 s after the attempt and is now 540 s before it. A negative gap is refused
    // too.
    clock.setNow(clock.now().addSecs(-600)); // a clock set back blocks too
    fetch(*config, nullptr);
    EXPECT_EQ(fetches.requests, 1);
    // From -540 s, adding 661 s gives 121 s after the attempt, so this fetch goes out.
    clock.setNow(clock.now().addSecs(661));
    fetch(*config, [&] { fetches.fail(); });
    EXPECT_EQ(fetches.requests, 2);
}

TEST_F(ConfigFixture, BrokenRemoteDocumentsNeverStopThisLaunchOrTheNext) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Newer than the packaged stamp, so the cut-off document is turned down for being unreadable
    // and not for its age.
    const std::string stamp = std::to_string(packagedStamp() + 5);
    const Case cases[] = {
        {"cut off", QByteArray::fromStdString(R"({"updated": )" + stamp + R"(, "video_page_si)")},
        {"empty", QByteArray()},
        {"no stamp", R"({"video_page_size": 3})"},
        {"not an object", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is not moved between cases: a new launch is not held back by the fetch of the
        // one before.
        auto config = launch();
        LogCapture log;
        auto record = fetch(*config, [&] { fetches.answer(c.bytes); });
        // Even a failed fetch yields a record, so the caller's decision about a forced update does
        // not hang on the server.
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->shouldDisplayForcedUpdateView);
        EXPECT_TRUE(log.contains("Unable to fetch config from the backend"));
        // Nothing of a broken document may be cached, or the next launch would meet it again.
        EXPECT_FALSE(defaults->contains(RemoteConfigCache::kRootKey));
        EXPECT_EQ(launch()->videoPageSize(), packaged["video_page_size"].get<qint64>());
    }
}

TEST_F(ConfigFixture, WrongTypedRemoteValuesAreAnsweredFromThePackagedDocument) {
    auto config = launch();
    // The document as a whole is well formed and newer, so it is taken; each value in it has a
    // type or form its key does not accept. One bad value must cost only that key, which then
    // falls back to the packaged one.
    const Json document =
        remote(packagedStamp() + 10, {{"video_page_size", "many"},
                                      {"vorn_api_url", "not a url"},
                                      {"show_episodes_type", Json::array({1, 2})},
                                      {"live_video_enabled", "yes"},
                                      {"open_idm_url", 42},
                                      {"min_version_number", 3},
                                      {"faq", Json::object()},
                                      {"search_delay_in_milliseconds", 2.5},
                                      {"all_shows_category_filters", "Drama"},
                                      {"zrk_test_keys", Json::object()},
                                      {"show_recommendation_collections", Json::array({"x"})}});
    fetch(*config, [&] { fetches.answer(document); });
    // Run twice, to show that reading the bad values changes nothing for the launch after.
    for (int run = 0; run < 2; ++run) {
        auto next = launch();
        EXPECT_EQ(next->videoPageSize(), packaged["video_page_size"].get<qint64>());
        EXPECT_EQ(next->vornApiUrl(), QUrl("http://127.0.0.1:4100/api/v4.0.0/"));
        EXPECT_EQ(next->showEpisodesType(), std::vector<QString>{"episode"});
        EXPECT_TRUE(next->liveVideoEnabled());
        EXPECT_EQ(next->openIDMURL(), "http://127.0.0.1:4100/identity/idm/");
        EXPECT_EQ(next->faq(), QUrl("http://127.0.0.1:4100/web/ostrel/faq"));
        // 2.5 is a number but not a whole one, so it is turned down and not rounded.
        EXPECT_EQ(next->searchDelayInMilliseconds(), packaged["search_delay_in_milliseconds"].get<qint64>());
        EXPECT_EQ(ForcedUpdateCheck(*next).currentRecord().minimumVersionNumber, "1.0");
        EXPECT_EQ(next->categoryFilters()->size(), packaged["all_shows_category_filters"].size());
        EXPECT_EQ(next->zrkTestKeys().size(), packaged["zrk_test_keys"].size());
        // An array stands where names should lead to collections, so even a made-up name gets the
        // general one.
        EXPECT_EQ(next->showRecommendationCollection(QString("any")), "end-card-recommendations");
    }
}

TEST_F(ConfigFixture, ForcedUpdateRecordOfTheFetchedDocument) {
    auto config = launch();
    auto record = fetch(*config, [&] {
        // 2.10 is read as two and ten, which is above the running version, so the update view is
        // due.
        fetches.answer(
            remote(packagedStamp() + 1, {{"min_version_number", "2.10"}, {"forced_update_header", "Old"}}));
    });
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->shouldDisplayForcedUpdateView);
    EXPECT_EQ(record->forcedUpdateHeader, "Old");
    // Texts the document lacks come from the current configuration.
    EXPECT_EQ(record->forcedUpdateButtonText, QString::fromStdString(packaged["forced_update_button_text"]));
    EXPECT_EQ(record->forcedUpdateButtonDestination, QUrl("https://apps.example/ostrel"));

    clock.advance(61'000);
    LogCapture log;
    // This document has a stamp and nothing else. Without a minimum version no update is demanded,
    // and the header comes from the packaged document again, not the "Old" of the fetch before.
    record = fetch(*config, [&] { fetches.answer(remote(packagedStamp() + 2)); });
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->shouldDisplayForcedUpdateView);
    EXPECT_EQ(record->forcedUpdateHeader, QString::fromStdString(packaged["forced_update_header"]));
    EXPECT_TRUE(log.contains("Remote app config did not contain expected min_version_number"));
    EXPECT_FALSE(config->forcedUpdateDTO());
}

TEST_F(ConfigFixture, ForcedFetchRebuildsTheCombinedConfiguration) {
    auto config = launch();
    fetch(
        *config,
        [&] {
            // The same kind of document that waits for the next launch after an ordinary fetch;
            // forced, its page size of 9 holds at once and its update record becomes part of the
            // configuration.
            fetches.answer(
                remote(packagedStamp() + 3, {{"video_page_size", 9}, {"min_version_number", "3.0"}}));
        },
        /*force=*/true);
    EXPECT_EQ(config->videoPageSize(), 9);
    ASSERT_TRUE(config->forcedUpdateDTO());
    EXPECT_TRUE(config->forcedUpdateDTO()->shouldDisplayForcedUpdateView);
}

TEST_F(ConfigFixture, StoredCopyFromBeforeTheFilterRenameGivesWayToThePackagedFilters) {
    // What a data folder kept from the sandbox's remote document before the show list's filters
    // were renamed: that document's stamp over the packaged values of the time.
    Json stored = packaged;
    stored["updated"] = 1798800000;
    stored["all_shows_category_filters"] = Json::array({"All Shows", "Drama", "Comedy", "Reality", "News"});
    // The copy is written straight into the settings, under the two keys an ordinary fetch would
    // have filled.
    defaults->setData(AppConfiguration::kStoredConfigKey, QByteArray::fromStdString(stored.dump()));
    // The same number as the running build, so the check on builds does not set this copy aside;
    // the packaged filters have to win for another reason than in the test of another build.
    defaults->setString(AppConfiguration::kStoredConfigLastFetchAppVersionKey, "7");
    auto config = launch();
    const auto filters = config->categoryFilters();
    ASSERT_TRUE(filters);
    EXPECT_EQ(*filters, (std::vector<QString>{"Current", "Classic", "All"}));
}

TEST_F(ConfigFixture, AnotherBuildRetiresTheStoredCopyAndTheCache) {
    auto config = launch();
    // Saved under build 7, before the bundle changes to build 8.
    fetch(*config, [&] { fetches.answer(remote(packagedStamp() + 10, {{"video_page_size", 7}})); });
    setBundle("3.0", "8");
    LogCapture log;
    auto next = launch();
    EXPECT_TRUE(log.contains("Cached remote config is from build number: 7 and we are build number: 8."));
    // Back to the packaged number: the 7 in the stored copy belongs to the other build and is not
    // used.
    EXPECT_EQ(next->videoPageSize(), packaged["video_page_size"].get<qint64>());
    EXPECT_TRUE(log.contains("Stored config is from build number: 7 and we are build number: 8."));
    // The marks of the old build are removed along with the cache, so the messages about build 7
    // do not come back.
    EXPECT_FALSE(defaults->contains(AppConfiguration::kStoredConfigLastFetchAppVersionKey));
    EXPECT_FALSE(defaults->contains(RemoteConfigCache::kRootKey));
    LogCapture again;
    // A value is read because the launch alone need not have looked at the stored copy. The build
    // number is gone by now, hence the nil in the message.
    launch()->videoPageSize();
    EXPECT_TRUE(again.contains("Stored config is from build number: nil"));
}

TEST_F(ConfigFixture, SettingsFileIsOwnerOnlyAndSurvivesCorruption) {
    auto config = launch();
    fetch(*config, [&] { fetches.answer(remote(packagedStamp() + 10, {{"video_page_size", 7}})); });
    // Writes pending values out, so that the file whose permissions are checked exists.
    ASSERT_TRUE(defaults->synchronize());
    // Qt reports the owner's rights under both Owner and User, so both are masked out. Any bit
    // left over, for the group, for others or for execution, fails the check.
    EXPECT_EQ(QFileInfo(settingsFile()).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());

    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Cut off in the middle of a value, as an interrupted write would leave it. The launch must go
    // on with the packaged document.
    file.write("{\"values\": {\"storedConfig\": tru");
    file.close();
    EXPECT_EQ(launch()->videoPageSize(), packaged["video_page_size"].get<qint64>());
}

TEST_F(ConfigFixture, ASetContentAddressLastsUntilRestart) {
    auto config = launch();
    // The address is replaced in memory only. Both the getter and the combined configuration have
    // to show it, and a new launch must not.
    config->setVornApiUrl(QUrl("https://other.test/api/"));
    EXPECT_EQ(config->vornApiUrl(), QUrl("https://other.test/api/"));
    EXPECT_EQ(config->combinedConfig()->value<QUrl>(CoreConfigId::VornApiUrl),
              QUrl("https://other.test/api/"));
    EXPECT_EQ(launch()->vornApiUrl(), QUrl("http://127.0.0.1:4100/api/v4.0.0/"));
}

TEST_F(ConfigFixture, ATestersEditsStayOutOfTheCopyTheNextLaunchReads) {
    auto config = launch();
    // The values before editing, to be compared with those of the next launch.
    const auto token = config->mixpanelToken();
    const QUrl api = config->vornApiUrl();
    config->setEditedValue("mixpanel_token", Json("edited-token"));
    config->setVornApiUrl(QUrl("https://other.test/api/"));
    // A newer document adopted in the same run, lacking both keys.
    fetch(*config, [&] { fetches.answer(remote(packagedStamp() + 10, {{"video_page_size", 7}})); });
    ASSERT_TRUE(defaults->data(AppConfiguration::kStoredConfigKey));
    EXPECT_EQ(config->mixpanelToken(), "edited-token");

    auto next = launch();
    // The 7 proves that this launch did read the saved copy, so the token and the address below
    // show that the edits are not in it.
    EXPECT_EQ(next->videoPageSize(), 7);
    EXPECT_EQ(next->mixpanelToken(), token);
    EXPECT_EQ(next->vornApiUrl(), api);
}

TEST(Versions, CompareDigitRunsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        // Compared exactly, so the function has to return 1, 0 or -1 and not just a value of the
        // right sign.
        int order;
    };
    // As text "2.10" would come before "2.9"; as numbers 10 is above 9. By the same rule "09"
    // equals "9". A further part makes a version later even when it is zero, so 2.9.0 is above
    // 2.9, and letters after equal digits are compared as well.
    const Case cases[] = {{"2.10", "2.9", 1}, {"2.9", "2.9", 0}, {"2.9.0", "2.9", 1}, {"1.0", "1.0.1", -1},
                          {"2.09", "2.9", 0}, {"10", "9", 1},    {"2.9b", "2.9a", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(PackagedDocuments, EveryBrandAndEnvironmentLoads) {
    auto metadata = ConfigurationMetadata::app();
    // Any origin will do here, since the documents are only checked and nothing is requested.
    metadata->setServicesOrigin("http://127.0.0.1:1");
    for (int i = 0; i < kBrandCount; ++i) {
        const auto brand = static_cast<Brand>(i);
        // Every environment this time, while the live stream test above looks at two of them.
        for (auto environment : kAllEnvironments) {
            const QString name = configResourceName(brand, environment);
            SCOPED_TRACE(name.toStdString());
            Json document = testing::readJsonFile(testing::packagedResourceDir() + "/" + name + ".json");
            auto checked = checkPackagedDocument(metadata, document);
            ASSERT_TRUE(checked.ok()) << checked.error().description();
            // The matching analytics document is only looked for, not read.
            EXPECT_TRUE(QFile::exists(testing::packagedResourceDir() + "/" +
                                      analyticsConfigResourceName(brand, environment) + ".json"));
            // section() with -1 takes what follows the last underscore of the resource name, so
            // "a_b" gives "b". The document must carry that same ending as its value, which
            // catches a file copied from one environment to another without being edited.
            EXPECT_EQ((*checked)->value<QString>(CoreConfigId::MVPDServiceInstance), name.section(u'_', -1));
        }
    }
}

} // namespace ostrel
