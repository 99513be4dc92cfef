/*
 * Sends one search query to a hosted index as a JSON POST and hands the caller either a parsed
 * document or a service error. Settings and connector are fixed at construction, and each search
 * builds its own URL, headers and callbacks from them. Failures from URL building, the request or
 * parsing all reach the caller as the same kind of error, with the index name and query text as
 * details.
 */
#include "api/AlgoliaApi.h"

#include "foundation/ErrorDefinitions.h"
#include "net/ApiConnector.h"

#include <QThreadPool>

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {

std::string detailsFor(const QString& index, const SearchQuery& query) {
    return "Index name: " + index.toStdString() + ", query: " + query.text;
}

SessionConfiguration searchSessionConfiguration() {
    SessionConfiguration session;
    // Every keystroke asks anew; an answer is never served from a cache.
    session.disableAllCachingAndCookies();
    // Gives up after 15 seconds and limits the answer to 8 MiB, which is 8,388,608 bytes.
    session.timeoutMsecs = 15'000;
    session.maxBodyBytes = 8ll * 1024 * 1024;
    return session;
}

} // namespace

// Builds a connector that uses the given pool for its callbacks, then delegates to the constructor
// below, which accepts a ready-made connector.
AlgoliaApi::AlgoliaApi(SearchIndexSettings settings, QThreadPool* remoteServices)
    : AlgoliaApi(std::move(settings),
                 std::make_unique<ApiConnector>(searchSessionConfiguration(),
                                                CallbackQueue::threadPool(remoteServices))) {}

AlgoliaApi::AlgoliaApi(SearchIndexSettings settings, std::unique_ptr<ApiConnector> connector)
    : m_settings(std::move(settings))
    , m_connector(std::move(connector)) {}

AlgoliaApi::~AlgoliaApi() = default;

void AlgoliaApi::searchIndex(const SearchQuery& query, Completion<AlgoliaDocument> done) const {
    const QString index = m_settings.indexName;
    const std::string details = detailsFor(index, query);
    // Holds copies of the completion and the details, so it stays usable after searchIndex has
    // returned. The original error is kept as the cause.
    auto fail = [done, details](const AppError& cause) {
        done(AllErrorDefinitions::algoliaServiceError.makeError("Error searching an index", details, cause));
    };
    // The index name is one path segment whatever it holds.
    const QString path = QStringLiteral("indexes/") + QString::fromUtf8(QUrl::toPercentEncoding(index)) +
                         QStringLiteral("/query");
    // An index named "a/b" arrives here as "indexes/a%2Fb/query", so its slash does not split the
    // path.
    auto url = ApiConnector::buildURL(m_settings.serviceUrl.toString(QUrl::FullyEncoded).toStdString(),
                                      path.toStdString());
    if (!url) {
        // This failure is reported on the calling thread, before searchIndex returns, so callers
        // must be ready for an immediate completion.
        fail(url.error());
        return;
    }
    const Json params{{"query", query.text}, {"hitsPerPage", query.hitsPerPage}, {"page", query.page}};
    const HttpHeaders headers{{"X-Search-App-Id", m_settings.applicationId.toStdString()},
                              {"X-Search-Key", m_settings.apiKey.toStdString()}};
    m_connector->requestData(
        *url, HttpMethod::post, headers, &params, ParamEncoding::json,
        [done, details](const QByteArray& body) -> Result<void> {
            if (auto document = AlgoliaDocument::fromBody(body))
                done(std::move(*document));
            else
                done(AllErrorDefinitions::algoliaServiceError.makeError(
                    "Algolia failed to provide an error or jsonObject", details));
            // Success is returned even when the body could not be parsed, because done has already
            // received that error.
            return {};
        },
        [fail](const AppError& error, std::optional<QDateTime>) { fail(error); });
}

} // namespace ostrel
