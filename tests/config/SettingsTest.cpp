/*
 * Checks how packaged settings, user defaults and tweaks combine into the values the app reads.
 * The fixture supplies a packaged JSON object, a launch() that builds a configuration, a defaults
 * store and a tweak store; a test changes one of them and reads the result. Edits to the packaged
 * object take effect through writePackaged() followed by a new launch(), in that order. Choices
 * and cached values outlive the objects that made them through the shared defaults store.
 */
#include "ConfigFixture.h"

#include "config/ChannelId.h"
#include "config/ConfigurationLaunch.h"
#include "config/PlayerConfigurationManager.h"
#include "config/UserDefaultsManager.h"

namespace ostrel {

using testing::ConfigFixture;
using testing::LogCapture;

namespace {

const Json kTwoTestKeys = Json::array({
    {{"id", "dev"}, {"description", "Development"}, {"key", "k-dev"}, {"environment", "DEV"}},
    {{"id", "qa"}, {"description", "QA"}, {"key", "k-qa"}, {"environment", "QA"}},
});

} // namespace

class PlayerConfigurationTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        packaged["zrk_test_keys"] = kTwoTestKeys;
        writePackaged(packaged);
        config = launch();
    }
    std::unique_ptr<MobileAppConfiguration> config;
};

TEST_F(PlayerConfigurationTest, ChoicesDependOnTheKindOfBuild) {
    PlayerConfigurationManager development(*config, Environment::Development, *defaults);
    auto choices = development.availableConfigurations();
    // The production entry comes first, followed by the two test keys in their packaged order,
    // hence index 2 for "qa".
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_TRUE(choices[0].isProductionReleaseConfig);
    EXPECT_EQ(choices[0].id, "zrk_prod_release_key");
    EXPECT_EQ(choices[0].description, "Prod Release");
    EXPECT_EQ(choices[0].key, config->zrkProductionReleaseKeyName());
    EXPECT_EQ(choices[2].environment, "QA");
    EXPECT_EQ(PlayerConfigurationManager(*config, Environment::AppStore, *defaults)
                  .availableConfigurations()
                  .size(),
              1u);
}

TEST_F(PlayerConfigurationTest, ATestersChoiceSurvivesRestartsOnlyWhereAllowed) {
    {
        // This manager ends with the block, so the "qa" found after the relaunch must come from
        // the defaults store.
        PlayerConfigurationManager beta(*config, Environment::Beta, *defaults);
        beta.setCurrentConfiguration(*beta.configuration("qa"));
    }
    config = launch(); // a restart: the settings are read again
    EXPECT_EQ(PlayerConfigurationManager(*config, Environment::Beta, *defaults).currentConfiguration().id,
              "qa");

    // The stored id is still "qa" here, but an Adhoc manager answers with production, and its
    // attempt to set "dev" leaves the stored "qa" as it was.
    PlayerConfigurationManager adhoc(*config, Environment::Adhoc, *defaults);
    EXPECT_TRUE(adhoc.currentConfiguration().isProductionReleaseConfig);
    adhoc.setCurrentConfiguration(
        *PlayerConfigurationManager(*config, Environment::Beta, *defaults).configuration("dev"));
    EXPECT_EQ(defaults->string(PlayerConfigurationManager::kChosenIdKey), "qa");

    PlayerConfigurationManager beta(*config, Environment::Beta, *defaults);
    beta.setCurrentConfiguration(beta.productionReleaseConfiguration());
    EXPECT_EQ(defaults->string(PlayerConfigurationManager::kChosenIdKey), "zrk_prod_release_key");
    EXPECT_TRUE(beta.currentConfiguration().isProductionReleaseConfig);

    // An id that matches no entry falls back to production when read, and reading does not repair
    // or delete the stored value.
    defaults->setString(PlayerConfigurationManager::kChosenIdKey, "gone");
    EXPECT_TRUE(beta.currentConfiguration().isProductionReleaseConfig);
    EXPECT_EQ(defaults->string(PlayerConfigurationManager::kChosenIdKey), "gone");
}

TEST_F(ConfigFixture, ATestEntryWithTheProductionIdHidesProduction) {
    packaged["zrk_test_keys"] = Json::array({{{"id", "zrk_prod_release_key"},
                                              {"description", "Impostor"},
                                              {"key", "k"},
                                              {"environment", "DEV"}}});
    writePackaged(packaged);
    auto config = launch();
    PlayerConfigurationManager manager(*config, Environment::Enterprise, *defaults);
    // The packaged entry and the built-in production one now carry the same id. Looking that id up
    // yields the packaged entry, so the production flag is false for it.
    defaults->setString(PlayerConfigurationManager::kChosenIdKey, "zrk_prod_release_key");
    EXPECT_EQ(manager.currentConfiguration().description, "Impostor");
    EXPECT_FALSE(manager.currentConfiguration().isProductionReleaseConfig);
}

TEST_F(ConfigFixture, UserSettingsReadTheirDefaultsUntilWritten) {
    LogCapture log;
    UserDefaultsManager settings(*defaults);
    EXPECT_FALSE(settings.allowsVideoOverCellular());
    EXPECT_FALSE(settings.optedInToVideoServices());
    EXPECT_FALSE(settings.identityEmail());
    // Reading a missing setting must not store its default, so the key stays absent.
    EXPECT_FALSE(defaults->contains(UserDefaultsManager::kIdentityEmailKey));
    // Flushed first, so that a second store opened on the same file sees the current state; it
    // reports no value rather than false, which keeps "unset" distinct from "switched off".
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(FileUserDefaults(settingsFile()).boolean(UserDefaultsManager::kAllowsVideoOverCellularKey),
              std::nullopt);

    settings.setAllowsVideoOverCellular(true);
    EXPECT_TRUE(settings.allowsVideoOverCellular());
    EXPECT_TRUE(log.contains("setting allowsVideoOverCellular to true"));
    EXPECT_TRUE(log.contains("read allowsVideoOverCellular as true"));

    settings.setThreeEpisodeTrialAuthType(QString("VOD Asset"));
    EXPECT_EQ(settings.threeEpisodeTrialAuthType(), "VOD Asset");
    settings.setThreeEpisodeTrialAuthType(std::nullopt);
    EXPECT_FALSE(settings.threeEpisodeTrialAuthType());
    EXPECT_FALSE(defaults->contains(UserDefaultsManager::kThreeEpisodeTrialAuthTypeKey));
}

TEST(Tweaks, DefaultsRemoteValuesAndTheAlertWording) {
    TweakStore store;
    TweakValues tweaks(store);
    EXPECT_TRUE(tweaks.autoNextEnabled());
    EXPECT_TRUE(tweaks.idmEnabled());
    EXPECT_EQ(tweaks.autoNextTimeSeconds(), 0);
    EXPECT_FALSE(tweaks.searchFieldDefaultText());
    EXPECT_FALSE(tweaks.homeCollectionOfCollectionsName());
    EXPECT_FALSE(tweaks.ssoReEncouragePermissionAlertTitle().isEmpty());

    // A single space counts as a value and comes back untrimmed, while the empty alert title below
    // gives way to a non-empty wording.
    store.setCurrentValue("Search-Field-Default-Text", QString(" "));
    EXPECT_EQ(tweaks.searchFieldDefaultText(), " ");
    store.setCurrentValue("SSO-Re-Encourage-Permission-Alert-Title", QString(""));
    EXPECT_NE(tweaks.ssoReEncouragePermissionAlertTitle(), "");
    store.setCurrentValue("SSO-Re-Encourage-Permission-Alert-Title", QString("Come back"));
    EXPECT_EQ(tweaks.ssoReEncouragePermissionAlertTitle(), "Come back");
    store.setCurrentValue("IDM-Enabled", false);
    EXPECT_FALSE(tweaks.idmEnabled());
    store.setCurrentValue("Auto-Next-Time-Seconds", 7);
    EXPECT_EQ(tweaks.autoNextTimeSeconds(), 7);
    // An invalid QVariant clears the override: the 7 set above goes back to the default 0.
    store.setCurrentValue("Auto-Next-Time-Seconds", QVariant());
    EXPECT_EQ(tweaks.autoNextTimeSeconds(), 0);
}

TEST_F(ConfigFixture, ProfileSwitchNeedsConfigurationAndTweak) {
    auto config = launch();
    EXPECT_TRUE(config->idmEnabled());
    tweakStore.setCurrentValue("IDM-Enabled", false);
    EXPECT_FALSE(config->idmEnabled());
    tweakStore.setCurrentValue("IDM-Enabled", true);
    packaged["supportdesk_tracking_enabled"] = false;
    writePackaged(packaged);
    EXPECT_FALSE(launch()->idmEnabled());
}

TEST_F(ConfigFixture, ChannelIdPrefersThePlatformThenTheRememberedOne) {
    std::vector<std::optional<QString>> listed;
    // The lambda reads listed by reference, so each assignment below changes what the platform
    // reports on the next call.
    ChannelId mirenda(Brand::Mirenda, *defaults, [&] { return listed; });
    EXPECT_EQ(mirenda.cachedChannelId(), "ostrelmirenda");
    listed = {QString("mirenda-east"), QString("other")};
    EXPECT_EQ(mirenda.cachedChannelId(), "mirenda-east");
    listed.clear();
    EXPECT_EQ(mirenda.cachedChannelId(), "mirenda-east");
    // A first entry without a value does not pass the turn to "other"; the remembered id is used
    // instead.
    listed = {std::nullopt, QString("other")};
    EXPECT_EQ(mirenda.cachedChannelId(), "mirenda-east");

    // Same defaults store and same list, but the id remembered for Mirenda does not carry over to
    // this brand.
    ChannelId ostrel(Brand::Ostrel, *defaults, [&] { return listed; });
    EXPECT_EQ(ostrel.cachedChannelId(), "ostrel");
}

TEST_F(ConfigFixture, UnreadableCacheEntriesAreIgnoredNotRemoved) {
    RemoteConfigCache cache(*defaults, ConfigurationMetadata::app());
    // The timestamp is text where a number such as 12.5 belongs, so the whole entry counts as
    // absent. The purge then finds nothing to compare and leaves the key in place.
    defaults->setJson(
        RemoteConfigCache::kRootKey,
        {{"originalJSON", "e30="}, {"timestamp", "yesterday"}, {"appVersionWhenLastFetched", "7"}});
    EXPECT_FALSE(cache.cacheEntry());
    LogCapture log;
    cache.purgeRemoteConfigIfBundleVersionChanged("8");
    EXPECT_TRUE(log.contains("No cached remote config found"));
    EXPECT_TRUE(defaults->contains(RemoteConfigCache::kRootKey));

    cache.storeRemoteConfig("{\"no\": \"stamp\"}", 12.5);
    ASSERT_TRUE(cache.cacheEntry());
    EXPECT_EQ(cache.cacheEntry()->timestamp, 12.5);
    EXPECT_EQ(cache.cacheEntry()->appVersionWhenLastFetched, "7");
    // The entry itself is readable, but its JSON has no stamp and yields no configuration.
    EXPECT_FALSE(cache.readRemoteConfig());
    EXPECT_TRUE(log.contains("Failed to create an instance from the remote config cache entry"));
    // "7" and "7.0" count as different versions, so the entry is dropped.
    cache.purgeRemoteConfigIfBundleVersionChanged("7.0");
    EXPECT_FALSE(defaults->contains(RemoteConfigCache::kRootKey));
}

TEST_F(ConfigFixture, AFetchThatOutlivesItsConfigurationStillCompletes) {
    auto config = launch();
    bool done = false;
    config->fetchRemote(false, [&](std::optional<ForcedUpdateDTO> record) { done = record.has_value(); });
    // Destroyed before the answer arrives, so no configuration is left to refresh. The stamp sent
    // is one above the packaged one, and done turns true only if the caller gets a record.
    config.reset();
    LogCapture log;
    fetches.answer(Json{{"updated", packagedStamp() + 1}});
    testing::waitUntil([&] { return done; }, 1000);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.contains("AppConfiguration instance was dealloced before refresh completion handler"));
}

} // namespace ostrel

namespace ostrel {

TEST_F(ConfigFixture, AnalyticsFileOfTheBrandAndEnvironment) {
    // Without a main bundle pointing at the packaged resources the lookup fails; afterwards
    // Enterprise maps to the stage file.
    EXPECT_FALSE(analyticsConfigPath(Brand::Trelle, Environment::Enterprise).ok());
    Bundle::setMain(Bundle(Json::object(), testing::packagedResourceDir()));
    auto path = analyticsConfigPath(Brand::Trelle, Environment::Enterprise);
    ASSERT_TRUE(path.ok());
    EXPECT_TRUE(path->endsWith("/trelle_ADBMobileConfig_stage.json"));
}

} // namespace ostrel
