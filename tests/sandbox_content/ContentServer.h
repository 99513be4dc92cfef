#pragma once

#include "content/ContentApi.h"
#include "core/Faults.h"
#include "core/Journal.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <thread>

namespace sandbox::content::testing {

/// Midnight UTC of 15 June 2026: the day every test catalogue is made for.
constexpr Seconds kToday = 1781481600;

/// A content API on a free loopback port, with its journal and data in a folder of its own.
/// Restarting keeps the folder, as a sandbox restarted on the same data folder does.
class ContentServer {
public:
    explicit ContentServer(int shows = 40, std::string dataDir = {});
    ~ContentServer();

    void restart();
    httplib::Client client(bool withKey = true) const;
    std::string dataDir() const { return m_dataDir; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    Faults& faults() { return m_faults; }

    /// GET below "/api/v4.0.0/", with the API key; the document, or null when the body is not JSON.
    nlohmann::json get(const std::string& pathAndQuery, int* status = nullptr) const;
    /// A write below "/api/v4.0.0/" with a JSON:API body.
    nlohmann::json send(const std::string& method, const std::string& path, const nlohmann::json& body,
                        int* status = nullptr, const httplib::Headers& extra = {}) const;

private:
    void start();
    void stop();

    int m_shows;
    QTemporaryDir m_temp;
    std::string m_dataDir;
    std::unique_ptr<httplib::Server> m_http;
    std::unique_ptr<Journal> m_journal;
    std::unique_ptr<ContentApi> m_api;
    Faults m_faults;
    std::thread m_thread;
    int m_port = 0;
};

/// Checks the rules the app's decoders rely on over a whole document: no null "included", "links"
/// or "meta"; a "meta" with "version"; ids unique across data and includes; every relationship
/// with "links"."self" and non-null "data".
void expectDecodable(const nlohmann::json& doc, const std::string& request);

} // namespace sandbox::content::testing
