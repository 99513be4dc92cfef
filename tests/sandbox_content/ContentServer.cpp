/*
 * Runs the content API inside the test process on a free local port and gives tests the means to
 * call it. start() puts the server, journal, faults and API together and leaves the listening to a
 * thread; stop() ends that thread before the API and the server are destroyed. The request helpers
 * create a new client for each call, and expectDecodable() checks a whole answer.
 */
#include "sandbox_content/ContentServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace sandbox::content::testing {

// An empty dataDir means the temporary directory. m_temp is read while m_dataDir is initialised,
// so it must be declared before it in the class.
ContentServer::ContentServer(int shows, std::string dataDir)
    : m_shows(shows)
    , m_dataDir(dataDir.empty() ? m_temp.path().toStdString() : std::move(dataDir)) {
    start();
}

ContentServer::~ContentServer() {
    stop();
}

void ContentServer::start() {
    m_http = std::make_unique<httplib::Server>();
    m_journal = std::make_unique<Journal>(m_dataDir + "/journal.jsonl");
    // A restart binds again and may get another port, so clients made earlier may no longer reach
    // the server.
    m_port = m_http->bind_to_any_port("127.0.0.1");
    m_faults.install(*m_http, *m_journal);
    ContentApi::Settings settings;
    settings.shows = m_shows;
    settings.dataDir = m_dataDir;
    settings.origin = origin();
    settings.today = kToday;
    m_api = std::make_unique<ContentApi>(*m_http, *m_journal, settings);
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // Waits until the thread is really listening, so that neither a first request nor an early
    // stop() can come too soon.
    while (!m_http->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ContentServer::stop() {
    // Makes listen_after_bind() return; without it join() would wait forever. The API was built on
    // the server, so it goes first.
    m_http->stop();
    m_thread.join();
    m_api.reset();
    m_http.reset();
}

// m_dataDir stays the same, so the new API starts on the files the old one left.
void ContentServer::restart() {
    stop();
    start();
}

httplib::Client ContentServer::client(bool withKey) const {
    httplib::Client c("127.0.0.1", m_port);
    if (withKey)
        c.set_default_headers({{"api_key", ContentApi::kDefaultApiKey}});
    c.set_read_timeout(20);
    return c;
}

nlohmann::json ContentServer::get(const std::string& pathAndQuery, int* status) const {
    auto res = client().Get(("/api/v4.0.0/" + pathAndQuery).c_str());
    // -1 means that no answer came at all, which sets it apart from any HTTP status.
    if (status)
        *status = res ? res->status : -1;
    return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
}

nlohmann::json ContentServer::send(const std::string& method, const std::string& path,
                                   const nlohmann::json& body, int* status,
                                   const httplib::Headers& extra) const {
    auto c = client();
    httplib::Request req;
    req.method = method;
    req.path = "/api/v4.0.0/" + path;
    req.headers = extra;
    req.headers.emplace("api_key", ContentApi::kDefaultApiKey);
    req.headers.emplace("Content-Type", "application/vnd.api+json");
    // A string goes out as it stands, so a test can send text that is not valid JSON.
    req.body = body.is_string() ? body.get<std::string>() : body.dump();
    auto res = c.send(req);
    if (status)
        *status = res ? res->status : -1;
    return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
}

/// The rules the client's decoders rely on, checked over a whole document.
void expectDecodable(const nlohmann::json& doc, const std::string& request) {
    SCOPED_TRACE(request);
    ASSERT_TRUE(doc.is_object()) << doc;
    ASSERT_FALSE(doc.contains("errors")) << doc;
    for (const char* member : {"included", "links", "meta"}) {
        if (doc.contains(member)) {
            EXPECT_FALSE(doc[member].is_null()) << member;
        }
    }
    ASSERT_TRUE(doc.contains("meta"));
    EXPECT_TRUE(doc["meta"]["version"].is_string());
    EXPECT_TRUE(doc["meta"]["count"].is_number_unsigned());
    if (doc["links"].contains("next")) {
        EXPECT_TRUE(doc["links"]["next"].is_string());
    }
    std::vector<nlohmann::json> all;
    if (doc["data"].is_array())
        all = doc["data"].get<std::vector<nlohmann::json>>();
    else
        all.push_back(doc["data"]);
    const auto primaryCount = all.size();
    if (doc.contains("included")) {
        // With nothing to include the member has to be missing, not an empty list.
        EXPECT_FALSE(doc["included"].empty());
        for (const auto& r : doc["included"])
            all.push_back(r);
    }
    // Ids are compared without their type, so a show and an image with the same id also clash.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& r = all[i];
        ASSERT_TRUE(r["id"].is_string()) << r;
        ASSERT_TRUE(r["type"].is_string()) << r;
        EXPECT_TRUE(ids.insert(r["id"].get<std::string>()).second)
            << "id " << r["id"]
            << (i < primaryCount ? " repeated in data" : " repeated or primary in included");
        if (!r.contains("relationships"))
            continue;
        for (const auto& [name, rel] : r["relationships"].items()) {
            EXPECT_TRUE(rel["links"]["self"].is_string()) << r["id"] << "." << name;
            ASSERT_TRUE(rel.contains("data")) << r["id"] << "." << name;
            EXPECT_FALSE(rel["data"].is_null()) << r["id"] << "." << name;
        }
    }
}

} // namespace sandbox::content::testing
