// The configuration editor on a real configuration: what each kind of key takes from a typed text,
// the secrets kept from the display, and the rule that a key the app needs keeps a usable value.

#include "config/ConfigFixture.h"

#include "screens/debug/ConfigEditor.h"

#include <nlohmann/json.hpp>

namespace ostrel::testing {
namespace {

class ConfigEditorTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        config = launch();
        ASSERT_TRUE(config);
        // The app reads these as required before a tester can open the editor.
        (void)config->vornApiUrl();
        (void)config->videoServices();
        ConfigEditorActions actions;
        actions.environments = {
            {"Switch to PROD API", "http://127.0.0.1:4100/prod/v3.13/", "http://127.0.0.1:4100"},
            {"Switch to ACC API", "http://127.0.0.1:4100/acc/v3.13/", "http://127.0.0.1:4100"},
            {"Switch to STAGE API", "not a url", "http://127.0.0.1:4100"}};
        actions.switchContentEnvironment = [this](std::function<void()> apply,
                                                  std::function<void(std::optional<QString>)> done) {
            ++switches;
            apply();
            done(std::nullopt);
        };
        actions.forceRemoteFetch = [this] { ++forcedFetches; };
        editor = std::make_unique<ConfigEditor>(*config, std::move(actions));
    }
    int rowOf(const QString& title) const {
        const auto& rows = editor->rows()->rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].title == title)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << title.toStdString();
        return -1;
    }
    const DebugRow& row(const QString& title) const { return *editor->rows()->row(rowOf(title)); }
    void type(const QString& title, const QString& text) { editor->edit(rowOf(title), text); }

    std::unique_ptr<MobileAppConfiguration> config;
    std::unique_ptr<ConfigEditor> editor;
    int switches = 0;
    int forcedFetches = 0;
};

TEST_F(ConfigEditorTest, RowsInOrderWithSecretsMasked) {
    const auto& rows = editor->rows()->rows();
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows[0].title, "Switch to PROD API");
    EXPECT_EQ(rows[3].title, "Reset");
    EXPECT_EQ(rows[4].title, "Load Animation Duration (default: 0.85)");
    EXPECT_EQ(rows[4].value, "0.8");
    EXPECT_EQ(rows[5].title, "Load Animation Delay (default: 0.1)");
    EXPECT_EQ(rows.back().title, "Live Video Timeout (sec)");
    EXPECT_EQ(rows.back().value, "14400");
    // The keys between, sorted by their raw text.
    for (size_t i = 7; i + 1 < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].title.toStdString(), rows[i].title.toStdString());
    for (const char* secret : {"wexa_secret", "open_am_client_secret", "algolia_api_key"})
        EXPECT_TRUE(row(QString::fromLatin1(secret)).masked) << secret;
    EXPECT_FALSE(row("vorn_api_url").masked);
}

TEST_F(ConfigEditorTest, EachKindTakesWhatItsTypeReads) {
    // An optional key takes null as written: the app then reads none, not the packaged value.
    type("player_video_auto_next_time_seconds", "");
    EXPECT_FALSE(config->combinedConfig()->value<qint64>("player_video_auto_next_time_seconds"));
    type("player_video_auto_next_time_seconds", "12");
    EXPECT_EQ(config->combinedConfig()->value<qint64>("player_video_auto_next_time_seconds"), 12);
    type("player_video_auto_next_time_seconds", "99999999999999999999");
    EXPECT_TRUE(config->combinedConfig()->rawValue("player_video_auto_next_time_seconds").is_null());
    // A boolean is true only as "true".
    type("live_has_full_schedule", "True");
    EXPECT_EQ(config->liveHasFullSchedule(), false);
    type("live_has_full_schedule", "true");
    EXPECT_EQ(config->liveHasFullSchedule(), true);
    // A secret stays editable.
    type("wexa_secret", "new-secret");
    EXPECT_EQ(config->combinedConfig()->rawValue("wexa_secret"), "new-secret");
}

TEST_F(ConfigEditorTest, AnEmptiedFieldIsReadAsItsTypeReadsAnEmptyText) {
    struct Case {
        const char* key;
        Json stored;
    };
    const Case cases[] = {{"player_video_auto_next_time_seconds", Json()}, // no number
                          {"search_service_url", Json()},                  // no URL
                          {"live_has_full_schedule", false},
                          {"mixpanel_token", ""},
                          {"show_recommendation_collections", ""}};
    for (const Case& c : cases) {
        type(QString::fromLatin1(c.key), "");
        EXPECT_EQ(config->combinedConfig()->rawValue(c.key), c.stored) << c.key;
        EXPECT_TRUE(row(QString::fromLatin1(c.key)).note.isEmpty()) << c.key;
    }
}

TEST_F(ConfigEditorTest, IdentityKeysFollowAnEditOverANewerRemoteDocument) {
    type("open_idm_url", "https://idm.edited.test/");
    type("supportdesk_tracking_enabled", "false");
    type("open_am_nonce", "edited-nonce");
    EXPECT_EQ(config->openIDMURL(), "https://idm.edited.test/");
    EXPECT_FALSE(config->idmEnabled());
    EXPECT_EQ(config->openAMNonce(), "edited-nonce");
    // A remote document adopted later changes what was not edited, and nothing that was.
    fetch(*config, [&] {
        fetches.answer(Json{{"updated", packagedStamp() + 10},
                            {"open_idm_url", "https://idm.remote.test/"},
                            {"open_am_realm", "remote-realm"}});
    });
    EXPECT_EQ(config->openIDMURL(), "https://idm.edited.test/");
    EXPECT_EQ(config->openAMRealm(), "remote-realm");
    EXPECT_FALSE(config->idmEnabled());
}

TEST_F(ConfigEditorTest, AKeyTheAppNeedsKeepsItsLastValidValue) {
    const QUrl before = config->vornApiUrl();
    for (const char* rubbish :
         {"", "not a url", "http://127.0.0.1:4100/api/\nv4", "http://host/with space"}) {
        type("vorn_api_url", QString::fromLatin1(rubbish));
        EXPECT_EQ(config->vornApiUrl(), before) << rubbish;
        EXPECT_EQ(row("vorn_api_url").value, QString::fromLatin1(rubbish))
            << "the field keeps what was typed";
        EXPECT_TRUE(row("vorn_api_url").note.startsWith("In use: ")) << rubbish;
    }
    type("vorn_api_url", "http://127.0.0.1:4100/content/");
    EXPECT_EQ(config->vornApiUrl(), QUrl("http://127.0.0.1:4100/content/"));
    EXPECT_TRUE(row("vorn_api_url").note.isEmpty());
    // Read as required although its key may be absent from a document.
    const QUrl services = config->videoServices();
    type("video_services", "");
    EXPECT_EQ(config->videoServices(), services);
    // Emptied, a text the app needs keeps its value too.
    const QString index = config->algoliaSearchIndex();
    type("algolia_search_index", "");
    EXPECT_EQ(config->algoliaSearchIndex(), index);
    // Read as required later in the run, but not yet.
    const qint64 storeId = config->combinedConfig()->value<qint64>("appstore_id").value_or(-1);
    type("appstore_id", "abc");
    EXPECT_EQ(config->appStoreId(), storeId);
    EXPECT_TRUE(row("appstore_id").note.startsWith("In use: "));
    // A required secret keeps its value, and the note does not show it.
    type("wexa_secret", "");
    EXPECT_NE(config->combinedConfig()->rawValue("wexa_secret"), "");
    EXPECT_EQ(row("wexa_secret").note, "In use: ***");
}

TEST_F(ConfigEditorTest, TuningFieldsParseOrTakeZero) {
    const QString timeout = "Live Video Timeout (sec)";
    type(timeout, "14400x");
    EXPECT_EQ(config->liveVideoUserInactivityTimeoutInSeconds(), 0);
    type(timeout, "9");
    EXPECT_EQ(config->liveVideoUserInactivityTimeoutInSeconds(), 9);
    type(timeout, "90");
    EXPECT_EQ(config->liveVideoUserInactivityTimeoutInSeconds(), 90);
    type(timeout, "");
    EXPECT_EQ(config->liveVideoUserInactivityTimeoutInSeconds(), 0);
    type("Load Animation Delay (default: 0.1)", "0.25");
    EXPECT_EQ(config->fastCollectionLoadDelay(), 0.25);
    type("Load Animation Delay (default: 0.1)", " 1");
    EXPECT_EQ(config->fastCollectionLoadDelay(), 0);
}

TEST_F(ConfigEditorTest, EnvironmentSwitchAndReset) {
    editor->choose(1);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(config->vornApiUrl(), QUrl("http://127.0.0.1:4100/acc/v3.13/"));
    EXPECT_EQ(row("vorn_api_url").value, "http://127.0.0.1:4100/acc/v3.13/");
    // An address that is no URL changes nothing.
    editor->choose(2);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(config->vornApiUrl(), QUrl("http://127.0.0.1:4100/acc/v3.13/"));

    editor->choose(3);
    EXPECT_EQ(forcedFetches, 1);
    EXPECT_EQ(row("updated").value, "-1");
}

} // namespace
} // namespace ostrel::testing
