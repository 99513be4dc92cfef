/*
 * Answers content API requests: `serve` wraps a handler with the checks before it and the error,
 * compression and journal steps after it. A refusal travels as an exception: `serve` catches an
 * `ApiError`, thrown by its own checks or from inside the handler by `readDocument`, and makes it
 * a JSON:API error document. The link base and the brand's site are kept per thread while a
 * request runs, where `ApiContext::base` and `site` read them.
 */
#include "content/Api.h"

#include "core/Brands.h"
#include "core/Journal.h"

#include <zlib.h>

#include <algorithm>

namespace sandbox::content {

namespace {

constexpr const char* kMediaType = "application/vnd.api+json";

// JSON:API wants the status as a string, so 404 is written as "404". The client gets a list of one
// error.
Json errorDocument(int status, const std::string& title, const std::string& detail) {
    return {{"errors",
             Json::array({{{"status", std::to_string(status)}, {"title", title}, {"detail", detail}}})}};
}

/// The client must accept the JSON:API media type (with or without parameters), or anything.
bool acceptsJsonApi(const httplib::Request& req) {
    if (!req.has_header("Accept"))
        return true;
    const auto accept = req.get_header_value("Accept");
    return accept.find(kMediaType) != std::string::npos || accept.find("*/*") != std::string::npos ||
           accept.find("application/*") != std::string::npos ||
           accept.find("application/json") != std::string::npos;
}

// `ApiContext` is shared and const, so what belongs to one request lives here. The values hold
// only on the thread running `serve`; work a handler gives to another thread would see the
// fallbacks.
thread_local std::string t_requestBase;
thread_local std::string t_requestSite;

/// Links in an answer lead back under the prefix the request came by: the API's own, the bare
/// "/content/", or one of the three environments the debug tools switch to ("/acc/v3.13/").
std::string requestBase(const ApiContext& context, const std::string& path) {
    // `rfind` with position 0 looks at the start of the path only.
    if (path.rfind("/content/", 0) == 0)
        return context.origin + "/content/";
    for (const char* environment : {"/prod/v3.13/", "/acc/v3.13/", "/stage/v3.13/"})
        if (path.rfind(environment, 0) == 0)
            return context.origin + environment;
    return context.apiBase;
}

} // namespace

// Outside a request the API's own prefix applies.
std::string ApiContext::base() const {
    return t_requestBase.empty() ? apiBase : t_requestBase;
}

std::string ApiContext::site() const {
    return t_requestSite.empty() ? brandSite(kBrands.front()) : t_requestSite;
}

std::string gzip(const std::string& body) {
    // 31 is zlib's largest window, 15, plus 16, which asks for a gzip wrapper instead of a zlib
    // one.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // The bound depends on the settings just made, and gives room for the whole result in one
    // `deflate` call. The string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, body.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Call it from within a handler, since `serve` turns its exceptions into answers. On return "data"
// is an object of the wanted type; "attributes" and "relationships" are objects if present, but
// may be absent.
Json readDocument(const httplib::Request& req, const std::string& type) {
    const auto contentType = req.get_header_value("Content-Type");
    if (contentType.rfind(kMediaType, 0) != 0)
        throw ApiError(415, "Unsupported Media Type",
                       "a document must be sent as " + std::string(kMediaType));
    if (req.body.size() > 64 * 1024)
        throw ApiError(413, "Payload Too Large", "a document may hold at most 64 KiB");
    // With exceptions off, a syntax error gives a discarded value, which gets its own message
    // below.
    auto doc = Json::parse(req.body, nullptr, false);
    if (doc.is_discarded())
        throw ApiError(400, "Malformed Document", "the body is not JSON");
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_object())
        throw ApiError(400, "Malformed Document", "the document needs a \"data\" object");
    const auto& data = doc["data"];
    if (!data.contains("type") || !data["type"].is_string())
        throw ApiError(400, "Malformed Document", "\"data\" needs a \"type\"");
    if (data["type"] != type)
        throw ApiError(409, "Conflict", "this endpoint takes resources of type " + type);
    if (data.contains("attributes") && !data["attributes"].is_object())
        throw ApiError(400, "Malformed Document", "\"attributes\" must be an object");
    if (data.contains("relationships") && !data["relationships"].is_object())
        throw ApiError(400, "Malformed Document", "\"relationships\" must be an object");
    return doc;
}

void serve(const ApiContext& context, const httplib::Request& req, httplib::Response& res,
           const ApiHandler& handler, int defaultPageSize) {
    Answer answer;
    t_requestBase = requestBase(context, req.path);
    try {
        if (!req.has_header("api_key"))
            throw ApiError(401, "Unauthorized", "the api_key header is missing");
        const auto key = req.get_header_value("api_key");
        if (std::find(context.apiKeys.begin(), context.apiKeys.end(), key) == context.apiKeys.end())
            throw ApiError(403, "Forbidden", "the api_key is not valid");
        // Each brand's app sends its own key; a key of no brand's is the first brand's.
        t_requestSite = brandSite(brandOfContentKey(key).value_or(std::string(kBrands.front())));
        if (!acceptsJsonApi(req))
            throw ApiError(406, "Not Acceptable", "this server answers with " + std::string(kMediaType));
        // Parsed inside the `try`, so a malformed query is answered as an error document too.
        auto query = Query::parse(req, defaultPageSize);
        answer = handler(req, query);
    } catch (const ApiError& error) {
        answer = {error.status, errorDocument(error.status, error.title, error.what())};
        // Clients put this header in front of their own description of the failure.
        res.set_header("X-Error-Detail-Header", error.what());
    } catch (const Json::exception& error) {
        // Must stand before `std::exception`, its base class. A JSON type error inside a handler
        // therefore also counts as the client's, with 400.
        answer = {400, errorDocument(400, "Malformed Document", error.what())};
    } catch (const std::exception& error) {
        answer = {500, errorDocument(500, "Internal Server Error", error.what())};
    }
    res.status = answer.status;
    if (!answer.body.is_null()) {
        // Invalid UTF-8 is replaced because `dump` would otherwise throw, and no `catch` covers
        // this line.
        std::string body = answer.body.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos && body.size() > 256) {
            body = gzip(body);
            res.set_header("Content-Encoding", "gzip");
        }
        res.set_content(body, kMediaType);
    }
    context.journal.record("content", req, res.status);
    // The thread goes on to other requests. One refused before its key is accepted never sets the
    // site, and would otherwise keep the last one's.
    t_requestBase.clear();
    t_requestSite.clear();
}

} // namespace sandbox::content
