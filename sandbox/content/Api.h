#pragma once

#include "content/Catalogue.h"
#include "content/Query.h"
#include "content/Resources.h"
#include "content/UserData.h"

#include <httplib.h>

#include <functional>
#include <string>

namespace sandbox {
class Journal;
}

namespace sandbox::content {

/// What the content API's handlers share.
struct ApiContext {
    const Catalogue& catalogue;
    UserData& users;
    std::string origin;  // "http://127.0.0.1:<port>"
    std::string apiBase; // origin + "/api/v4.0.0/"
    std::vector<std::string> apiKeys;
    Journal& journal;

    /// The base of the links of the request being answered: the prefix it came in on.
    std::string base() const;
    /// The web site of the brand whose app sent the request being answered, which its links name.
    std::string site() const;
    Resources resources() const { return Resources(catalogue, origin, base(), site()); }
};

/// An answer: the HTTP status and the JSON document (null for none).
struct Answer {
    int status = 200;
    Json body;
};

using ApiHandler = std::function<Answer(const httplib::Request&, Query&)>;

/// Runs one content API request: checks the API key and the media types, parses the JSON:API
/// query, calls the handler, turns refusals into JSON:API errors, compresses the answer when the
/// client accepts gzip, and journals the exchange.
void serve(const ApiContext& context, const httplib::Request& req, httplib::Response& res,
           const ApiHandler& handler, int defaultPageSize = 20);

/// The body of a write request as a JSON:API document with a "data" object of the given type.
Json readDocument(const httplib::Request& req, const std::string& type);

/// Where the content API lives: the path prefix of its routes (a regular expression) and of its URLs.
/// "/content/" is where the first clients looked for it, and still answers.
inline const std::string kRoutePrefix = R"((?:/api/v4\.0\.0|/content|/(?:prod|acc|stage)/v3\.13)/)";
inline const std::string kPathPrefix = "/api/v4.0.0/";

/// GET videos in the versioned form: one show's episodes or segments, paged by offset.
Answer versionedVideos(const ApiContext& context, Query& query);

void installCatalogueRoutes(httplib::Server& http, const ApiContext& context);
void installUserRoutes(httplib::Server& http, const ApiContext& context);
void installVersionedRoutes(httplib::Server& http, const ApiContext& context);

/// gzip of a body.
std::string gzip(const std::string& body);

} // namespace sandbox::content
