/*
 * Wires the content API into an HTTP server and registers it as a service. Installing the service
 * turns the server's options and one environment variable into settings, then builds the API
 * object, whose constructor adds the routes. Catalogue and user routes get their data through one
 * shared context, while pictures are answered and journalled here directly from the artwork cache.
 * The order of registration matters, because the server runs the first pattern that matches a
 * request.
 */
#include "content/ContentApi.h"

#include "core/Brands.h"
#include "core/Journal.h"
#include "core/Server.h"

#include <cstdlib>
#include <ctime>

namespace sandbox::content {

namespace {

// A picture may be kept a day by the app's caches; an unknown one is a plain 404.
void answerPicture(httplib::Response& res, const std::optional<ArtworkCache::Picture>& picture,
                   const char* missing) {
    if (!picture) {
        res.status = 404;
        res.set_content(missing, "text/plain");
        return;
    }
    // Set only once a picture is found, so a 404 leaves here without leave to cache it for a day.
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_content(picture->bytes, picture->contentType.c_str());
}

} // namespace

// Members are initialised in the order the header declares them, so the catalogue exists before
// the artwork cache and the context that take it. The routes capture this object's address, so it
// must stay in place for as long as the server answers requests.
ContentApi::ContentApi(httplib::Server& http, Journal& journal, const Settings& settings)
    : m_catalogue(settings.shows, settings.today ? settings.today : static_cast<Seconds>(std::time(nullptr)))
    , m_users(settings.dataDir)
    , m_artwork(m_catalogue, settings.dataDir)
    , m_context{m_catalogue,
                m_users,
                settings.origin,
                settings.origin + "/api/v4.0.0/",
                settings.apiKeys.empty() ? brandKeys() : settings.apiKeys,
                journal} {
    installCatalogueRoutes(http, m_context);
    installUserRoutes(http, m_context);
    installVersionedRoutes(http, m_context);
    // Pictures are public: image loaders send no API key. The environments' web host, the bare
    // origin, serves them under "/artwork/" as well.
    http.Get(R"((?:/images)?/artwork/([^/]+)/([^/]+)\.(jpg|png))",
             [this, &journal](const httplib::Request& req, httplib::Response& res) {
                 // The extension is matched but not passed on, so ".jpg" and ".png" requests for
                 // the same two path segments lead to the same lookup.
                 answerPicture(res, m_artwork.picture(req.matches[1].str(), req.matches[2].str()),
                               "no such picture");
                 // Journalled after the answer, so that a missing picture is recorded with its
                 // 404.
                 journal.record("content", req, res.status);
             });
    http.Get(R"(/images/authfork/([a-z]{1,20})\.png)",
             [this, &journal](const httplib::Request& req, httplib::Response& res) {
                 answerPicture(res, m_artwork.authForkPicture(req.matches[1].str()), "no such brand");
                 journal.record("content", req, res.status);
             });
    // Anything else under the prefix is answered as the API would, not by the bare server.
    const auto unknown = [this](const httplib::Request& req, httplib::Response& res) {
        serve(m_context, req, res, [](const httplib::Request& r, Query&) -> Answer {
            throw ApiError(404, "Not Found", "no endpoint " + r.method + " " + r.path);
        });
    };
    // These patterns match every path under the prefix, so they come last; a route added after
    // them for the same method would not be reached.
    http.Get(kRoutePrefix + R"(.*)", unknown);
    http.Post(kRoutePrefix + R"(.*)", unknown);
    http.Delete(kRoutePrefix + R"(.*)", unknown);
    http.Put(kRoutePrefix + R"(.*)", unknown);
    http.Patch(kRoutePrefix + R"(.*)", unknown);
}

std::vector<std::string> ContentApi::brandKeys() {
    std::vector<std::string> keys;
    keys.reserve(kBrands.size() + 1);
    for (const auto brand : kBrands)
        keys.push_back("sandbox-" + std::string(brand) + "-content-api-key");
    keys.push_back("ostrel-sandbox-content-key"); // the first sandbox key, which early clients still send
    return keys;
}

namespace {

class ContentService : public Service {
public:
    std::string name() const override { return "content"; }
    void install(Context& context) override {
        ContentApi::Settings settings;
        settings.shows = context.options.shows;
        settings.dataDir = context.options.dataDir;
        settings.origin = context.origin;
        // Unset and empty both leave the key list empty, which makes the constructor fall back to
        // brandKeys().
        const char* key = std::getenv("OSTREL_SANDBOX_API_KEY");
        if (key && *key)
            settings.apiKeys = {key};
        m_api = std::make_unique<ContentApi>(context.http, context.journal, settings);
    }

private:
    // Owns the API beyond install(), since the routes keep pointing at it.
    std::unique_ptr<ContentApi> m_api;
};

} // namespace

} // namespace sandbox::content

using sandbox::content::ContentService;
SANDBOX_REGISTER_SERVICE(ContentService);
