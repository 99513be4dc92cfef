/*
 * Answers search queries over HTTP from one index that is built when the service is installed. A
 * request passes checks in a fixed order, application id, index name, key and body, and the first
 * that fails decides the refusal. Answers and refusals leave through one helper that also writes
 * the journal. The index name selects no data: brand and environment serve only to check the
 * request, and the same shows are searched for each.
 */
#include "content/Catalogue.h"
#include "core/Server.h"
#include "search/SearchIndex.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <regex>
#include <variant>

// The hosted search service under /search: one index of every show per brand and environment,
// "<brand>_shows_<env>". A query is a POST of {"query", "hitsPerPage", "page"} to
// /search/indexes/<index>/query with the application id and the brand's search key in headers.
namespace sandbox::search {
namespace {

using nlohmann::json;

constexpr const char* kApplicationId = "SANDBOXSEARCH";
constexpr std::size_t kLongestQuery = 512;
// The message in readQuery() repeats this figure and has to change with it.
constexpr std::int64_t kMostHitsPerPage = 1000;

struct Refusal {
    int status;
    std::string message;
};

// The initial values stand for parameters the body leaves out, so {} asks for the first 20 hits of
// an empty query, which finds nothing.
struct Query {
    std::string text;
    std::uint64_t hitsPerPage = 20;
    std::uint64_t page = 0;
};

/// The query of a request body, or why it is refused.
std::variant<Query, Refusal> readQuery(const std::string& body) {
    const json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Refusal{400, "The body must be a JSON object"};
    Query query;
    for (const auto& [name, value] : doc.items()) {
        if (name == "query") {
            if (!value.is_string())
                return Refusal{400, "query must be a string"};
            query.text = value.get<std::string>();
            if (query.text.size() > kLongestQuery)
                return Refusal{400, "query is longer than " + std::to_string(kLongestQuery) + " bytes"};
        } else if (name == "hitsPerPage") {
            // The value is checked as a signed number first, so -1 is refused here and not read as
            // a huge unsigned one.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
                value.get<std::int64_t>() > kMostHitsPerPage)
                return Refusal{400, "hitsPerPage must be a whole number from 1 to 1000"};
            query.hitsPerPage = value.get<std::uint64_t>();
        } else if (name == "page") {
            // The upper bound keeps page * hitsPerPage small: 100000 * 1000 is far below the limit
            // of 64 bits.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > 100000)
                return Refusal{400, "page must be a whole number from 0"};
            query.page = value.get<std::uint64_t>();
        } else {
            // A misspelt name such as "hitsperpage" is refused rather than silently replaced by
            // the default.
            return Refusal{400, "Unknown parameter " + name};
        }
    }
    return query;
}

class SearchService : public Service {
public:
    std::string name() const override { return "search"; }

    void install(Context& context) override {
        m_catalogue = std::make_unique<content::Catalogue>(context.options.shows,
                                                           static_cast<content::Seconds>(std::time(nullptr)));
        m_index = std::make_unique<SearchIndex>(m_catalogue->shows());
        Journal* journal = &context.journal;
        // The handler outlives install(), so it holds plain pointers to the journal and the index;
        // both must live as long as the server answers requests.
        const SearchIndex* index = m_index.get();
        context.http.Post(R"(/search/indexes/([^/]+)/query)", [journal, index](const httplib::Request& req,
                                                                               httplib::Response& res) {
            const auto started = std::chrono::steady_clock::now();
            const auto answer = [&](int status, const json& body) {
                res.status = status;
                res.set_content(body.dump(), "application/json");
                journal->record("search", req, status);
            };
            const auto refuse = [&](const Refusal& r) {
                answer(r.status, {{"status", r.status}, {"message", r.message}});
            };
            static const std::regex indexPattern("^([a-z]{1,20})_shows_(dev|acc|stage|prod)$");
            std::smatch m;
            // m keeps iterators into this string, so it has to be a named variable that lives as
            // long as m.
            const std::string indexName = req.matches[1].str();
            if (req.get_header_value("X-Search-App-Id") != kApplicationId)
                return refuse({403, "Invalid application id or key"});
            if (!std::regex_match(indexName, m, indexPattern))
                return refuse({404, "Index " + indexName + " does not exist"});
            // The key depends on the brand captured from the index name, so this check cannot come
            // before the match. The environment plays no part in it.
            if (req.get_header_value("X-Search-Key") != "sandbox-" + m[1].str() + "-search-key")
                return refuse({403, "Invalid application id or key"});
            const auto parsed = readQuery(req.body);
            if (const auto* refusal = std::get_if<Refusal>(&parsed))
                return refuse(*refusal);
            const Query& query = std::get<Query>(parsed);
            const SearchPage page = index->search(query.text, query.hitsPerPage, query.page);
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            // nbPages rounds up: 41 hits at 20 a page give (41 + 19) / 20 = 3, and no hits give 0.
            // readQuery() guarantees a divisor of at least 1.
            answer(200, {{"hits", page.hits},
                         {"nbHits", page.total},
                         {"page", query.page},
                         {"hitsPerPage", query.hitsPerPage},
                         {"nbPages", (page.total + query.hitsPerPage - 1) / query.hitsPerPage},
                         {"query", query.text},
                         {"processingTimeMS", elapsed.count()}});
        });
    }

private:
    std::unique_ptr<content::Catalogue> m_catalogue;
    std::unique_ptr<SearchIndex> m_index;
};

} // namespace

SANDBOX_REGISTER_SERVICE(SearchService);

} // namespace sandbox::search
