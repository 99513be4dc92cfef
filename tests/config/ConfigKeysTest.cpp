/*
 * Pins the names and tables that the rest of the configuration code looks things up by: raw key
 * strings, registered properties, value types, environments, brands and resource names. Lookups
 * from text are tried with near misses as well as exact names, because a lenient match would
 * accept misspelt input. The tests share no state, and several hold exact counts or indexes, so
 * adding or moving a key means updating the numbers here.
 */
#include "config/ConfigKeys.h"
#include "config/Brand.h"
#include "config/ConfigurationMetadata.h"
#include "config/Environment.h"

#include <gtest/gtest.h>

#include <set>

namespace ostrel {

TEST(ConfigKeys, RawKeysRoundTripAndAreExact) {
    std::set<std::string_view> seen;
    // Casting each number below the count to an id relies on the ids running from zero without
    // gaps. The set insert fails if two ids share one raw string.
    for (int i = 0; i < int(kCoreConfigKeyCount); ++i) {
        auto key = static_cast<CoreConfigId>(i);
        EXPECT_TRUE(seen.insert(rawKey(key)).second) << rawKey(key);
        EXPECT_EQ(coreConfigIdFromRawKey(rawKey(key)), key);
    }
    EXPECT_EQ(coreConfigIdFromRawKey("updated"), CoreConfigId::UpdatedAt);
    // Fixes the position of a late key, so a key inserted or removed ahead of it shows up as a
    // changed index.
    EXPECT_EQ(configKeyIndex(*coreConfigIdFromRawKey("open_am_client_id")), 95);
    for (const char* bad : {"Updated", "updated ", ""})
        EXPECT_FALSE(coreConfigIdFromRawKey(bad)) << bad;
}

TEST(ConfigKeys, MetadataRegistersCoreAndAppKeys) {
    auto core = ConfigurationMetadata::core();
    auto app = ConfigurationMetadata::app();
    // The two sizes differ by 17, so a key added to only one registry changes only one of these
    // numbers.
    EXPECT_EQ(core->size(), 100u);
    EXPECT_EQ(app->size(), 117u);
    const ConfigProperty* idm = app->property("supportdesk_tracking_enabled");
    ASSERT_TRUE(idm);
    EXPECT_EQ(idm->type, ConfigValueType::Bool);
    EXPECT_EQ(idm->constraint, ConfigConstraint::required);
    EXPECT_FALSE(app->property("idm_enabled"));
    EXPECT_FALSE(core->property("faq"));

    int requiredForInit = 0, required = 0;
    for (const auto& p : core->properties()) {
        requiredForInit += p.isRequiredForInit();
        // A property needed for init is left out of this count even if it also reports itself as
        // required, so the totals 1 and 52 never overlap.
        required += p.isRequired() && !p.isRequiredForInit();
    }
    EXPECT_EQ(requiredForInit, 1);
    EXPECT_EQ(required, 52);
    // Equality goes by the id alone: these two differ in type and constraint yet compare equal.
    // That is why type and constraint are checked field by field above.
    EXPECT_EQ((ConfigProperty{"x", ConfigValueType::Url, ConfigConstraint::optional}),
              (ConfigProperty{"x", ConfigValueType::Bool, ConfigConstraint::required}));
}

TEST(ConfigKeys, TypeNamesAreExact) {
    EXPECT_EQ(configValueTypeFromName("URL"), ConfigValueType::Url);
    EXPECT_FALSE(configValueTypeFromName("url"));
    EXPECT_FALSE(configValueTypeFromName("URLType"));
    EXPECT_EQ(configValueTypeName(ConfigValueType::Integer), "Integer");
}

TEST(Environment, NamesAndKindsOfBuild) {
    EXPECT_EQ(environmentFromName("AppStore"), Environment::AppStore);
    for (const char* bad : {"appstore", "AppStore ", ""})
        EXPECT_FALSE(environmentFromName(bad)) << bad;
    for (auto e : kAllEnvironments) {
        // An environment added to the list is expected to be a non-production build that allows
        // the override until it is named in this condition.
        const bool production = e == Environment::Adhoc || e == Environment::AppStore;
        EXPECT_EQ(isProductionBuild(e), production);
        EXPECT_EQ(allowsPlayerConfigurationOverride(e), !production);
    }
}

TEST(Brand, RawKeysAndDerivedNames) {
    EXPECT_EQ(brandFromRawKey("mirenda"), Brand::Mirenda);
    // Other names of a brand are no raw keys: "ostrelmirenda" is the channel id of Mirenda, and
    // "default" is the resource prefix of Ostrel.
    for (const char* bad : {"Mirenda", "ostrelmirenda", "default", ""})
        EXPECT_FALSE(brandFromRawKey(bad)) << bad;
    EXPECT_EQ(brandAppName(Brand::Ostrel), "Ostrel Network App");
    EXPECT_EQ(brandAppName(Brand::CORVANE), "CORVANE Now");
    // Schemes follow no single pattern, as "corvane" and "ostrelmirendatve" show, so one can't be
    // worked out from the raw key.
    EXPECT_EQ(brandUrlScheme(Brand::CORVANE), "corvane");
    EXPECT_EQ(brandUrlScheme(Brand::Mirenda), "ostrelmirendatve");
    EXPECT_EQ(brandDefaultChannelId(Brand::Mirenda), "ostrelmirenda");
}

TEST(Brand, ResourceNamesFollowBrandAndEnvironment) {
    struct Case {
        Brand brand;
        Environment environment;
        const char* config;
        const char* analytics;
    };
    // Ostrel is the exception in the naming: its configuration files start with "default" and use
    // "acc" for Beta, while its analytics files start with "ostrel" and use "stage". PELLAM uses
    // its own name and "stage" for both.
    const Case cases[] = {
        {Brand::Ostrel, Environment::Development, "default_config_dev", "ostrel_ADBMobileConfig_dev"},
        {Brand::Ostrel, Environment::Beta, "default_config_acc", "ostrel_ADBMobileConfig_stage"},
        {Brand::PELLAM, Environment::Beta, "pellam_config_stage", "pellam_ADBMobileConfig_stage"},
        {Brand::Trelle, Environment::Enterprise, "trelle_config_stage", "trelle_ADBMobileConfig_stage"},
        {Brand::Ostrel, Environment::Adhoc, "default_config_prod", "ostrel_ADBMobileConfig_prod"},
        {Brand::Mirenda, Environment::AppStore, "mirenda_config_prod", "mirenda_ADBMobileConfig_prod"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(configResourceName(c.brand, c.environment), c.config);
        EXPECT_EQ(analyticsConfigResourceName(c.brand, c.environment), c.analytics);
    }
    // The theme name doesn't depend on the environment, and here Ostrel goes by its own name, not
    // "default".
    EXPECT_EQ(themeResourceName(Brand::Ostrel), "ostrel_theme_config");
}

} // namespace ostrel
