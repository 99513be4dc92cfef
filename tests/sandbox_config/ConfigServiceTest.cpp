#include "core/Server.h"
#include "support/SandboxJournal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace sandbox {

namespace {

/// The remote configuration service alone on a loopback port, journaling to a file.
class ConfigServer {
public:
    ConfigServer()
        : m_journal(m_dir.path().toStdString() + "/journal.jsonl") {
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_context = std::make_unique<Context>(Context{m_http, m_journal, m_options, origin()});
        for (const auto& make : serviceRegistry()) {
            auto service = make();
            if (service->name() == "config")
                service->install(*m_context);
        }
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ConfigServer() {
        m_http.stop();
        m_thread.join();
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    httplib::Client client() const { return httplib::Client(origin()); }
    /// What the journal holds, read as the tests that drive the app read it.
    std::vector<ostrel::testing::JournalEntry> journal() const {
        qint64 from = 0;
        return ostrel::testing::readJournal(m_dir.filePath(QStringLiteral("journal.jsonl")), from);
    }

private:
    QTemporaryDir m_dir;
    httplib::Server m_http;
    Journal m_journal;
    Options m_options;
    std::unique_ptr<Context> m_context;
    int m_port = 0;
    std::thread m_thread;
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
    EXPECT_EQ(document["updated"], 1799000000);
    EXPECT_EQ(document["forced_update_button_destination"], "https://apps.example/pellam");
    EXPECT_FALSE(document.contains("vorn_api_url"));
    EXPECT_EQ(client.Get("/config/ostrel/acc/app_config.json")->status, 200);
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
    ASSERT_EQ(client.Put(kPath, R"({"updated": 5, "video_pa)", "application/json")->status, 204);
    EXPECT_EQ(client.Get(kPath)->body, R"({"updated": 5, "video_pa)");
    EXPECT_EQ(client.Get("/config/pellam/dev/app_config.json")->body.find("video_pa)"), std::string::npos);

    EXPECT_EQ(client.Patch(kPath, "[1]", "application/json")->status, 400);
    // A replaced body that is no object is patched from the built-in document.
    auto patched = client.Patch(kPath, R"({"updated": 9, "min_version_number": "7.0"})", "application/json");
    ASSERT_EQ(patched->status, 200);
    auto document = nlohmann::json::parse(client.Get(kPath)->body);
    EXPECT_EQ(document["updated"], 9);
    EXPECT_EQ(document["min_version_number"], "7.0");
    EXPECT_EQ(document["forced_update_header"], "Update Required");

    EXPECT_EQ(client.Delete(kPath)->status, 204);
    EXPECT_EQ(nlohmann::json::parse(client.Get(kPath)->body)["updated"], 1799000000);
}

} // namespace sandbox
