/*
 * Exercises the sandbox's configuration service over HTTP: which documents it serves, and how a
 * test can replace, patch and restore one. Both tests start a server of their own and go through
 * its client, so a document changed in one does not reach the other.
 */
#include "support/InProcessServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sandbox {

namespace {

/// The remote configuration service alone on a loopback port.
struct ConfigServer : testing::InProcessServices {
    ConfigServer()
        : InProcessServices({"config"}) {}
};

const char* kPath = "/config/pellam/stage/app_config.json";

} // namespace

TEST(ConfigService, ServesEachBrandAndEnvironmentItKnows) {
    ConfigServer server;
    auto client = server.client();
    auto answer = client.Get(kPath);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    auto document = nlohmann::json::parse(answer->body);
    // This number marks the built-in document; the other test looks for it again after the delete.
    EXPECT_EQ(document["updated"], 1799200000);
    EXPECT_EQ(document["forced_update_button_destination"], "https://apps.example/pellam");
    EXPECT_FALSE(document.contains("vorn_api_url"));
    EXPECT_EQ(client.Get("/config/ostrel/acc/app_config.json")->status, 200);
    // Every brand but zintar plays its live stream, and so has it switched on.
    for (const std::string brand : {"ostrel", "corvane", "pellam", "zintar"}) {
        const auto live =
            nlohmann::json::parse(client.Get("/config/" + brand + "/dev/app_config.json")->body);
        EXPECT_EQ(live["live_video_enabled"], brand != "zintar") << brand;
    }
    // Brand and environment are known as a pair: acc is served for ostrel above but not for
    // pellam. The other two paths have an unknown brand and an unknown environment.
    for (const char* unknown : {"/config/pellam/acc/app_config.json", "/config/nobody/dev/app_config.json",
                                "/config/ostrel/qa/app_config.json"})
        EXPECT_EQ(client.Get(unknown)->status, 404) << unknown;
    const auto journal = server.journal();
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(),
                            [](const auto& entry) { return entry.service == "config"; }));
}

TEST(ConfigService, TestsReplacePatchAndRestoreTheDocument) {
    ConfigServer server;
    auto client = server.client();
    // The body is cut off in the middle of a name on purpose. It is stored and served byte for
    // byte, so a client can be given broken JSON.
    ASSERT_EQ(client.Put(kPath, R"({"updated": 5, "video_pa)", "application/json")->status, 204);
    EXPECT_EQ(client.Get(kPath)->body, R"({"updated": 5, "video_pa)");
    EXPECT_EQ(client.Get("/config/pellam/dev/app_config.json")->body.find("video_pa)"), std::string::npos);

    // An array is valid JSON but no object, so it cannot be merged and is refused.
    EXPECT_EQ(client.Patch(kPath, "[1]", "application/json")->status, 400);
    // A replaced body that is no object is patched from the built-in document.
    auto patched = client.Patch(kPath, R"({"updated": 9, "min_version_number": "7.0"})", "application/json");
    ASSERT_EQ(patched->status, 200);
    auto document = nlohmann::json::parse(client.Get(kPath)->body);
    EXPECT_EQ(document["updated"], 9);
    EXPECT_EQ(document["min_version_number"], "7.0");
    // Neither body sent above held this field, so it can only come from the built-in document.
    EXPECT_EQ(document["forced_update_header"], "Update Required");

    EXPECT_EQ(client.Delete(kPath)->status, 204);
    EXPECT_EQ(nlohmann::json::parse(client.Get(kPath)->body)["updated"], 1799200000);
}

} // namespace sandbox
