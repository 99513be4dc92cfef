#pragma once

#include "content/Api.h"
#include "content/Artwork.h"

#include <memory>

namespace sandbox {
class Journal;
}

namespace sandbox::content {

/// The content API, its catalogue, the users' data and the artwork, installed on one server under
/// "/api/v4.0.0/" and its artwork under "/images/artwork/". Lives as long as the server answers requests.
class ContentApi {
public:
    struct Settings {
        int shows = 40;
        std::string dataDir;              // empty: nothing is kept on disk
        std::string origin;               // "http://127.0.0.1:<port>"
        std::vector<std::string> apiKeys; // empty: the keys of every brand
        Seconds today = 0;                // 0: the current day
    };

    ContentApi(httplib::Server& http, Journal& journal, const Settings& settings);

    const Catalogue& catalogue() const { return m_catalogue; }

    /// The keys clients send in the "api_key" header: one per brand, "sandbox-<brand>-content-api-key",
    /// unless OSTREL_SANDBOX_API_KEY names the one key to accept.
    static std::vector<std::string> brandKeys();
    static constexpr const char* kDefaultApiKey = "sandbox-ostrel-content-api-key";

private:
    Catalogue m_catalogue;
    UserData m_users;
    ArtworkCache m_artwork;
    ApiContext m_context;
};

} // namespace sandbox::content
