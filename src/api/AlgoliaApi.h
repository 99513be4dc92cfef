#pragma once

#include "api/PlainDocuments.h"
#include "foundation/Result.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <string>

class QThreadPool;

namespace ostrel {

class ApiConnector;

/// Where the hosted search index lives and who asks it; read once, when the client is made.
struct SearchIndexSettings {
    QUrl serviceUrl;       // search_service_url: the service's base, ending in "/"
    QString applicationId; // algolia_app_id
    QString apiKey;        // algolia_api_key
    QString indexName;     // algolia_search_index
};

/// One query of the index: the viewer's text, a page size and a page number.
struct SearchQuery {
    std::string text;
    std::uint64_t hitsPerPage = 0;
    std::uint64_t page = 0;
};

/// Our client of the hosted search service. A query is a POST of {"query", "hitsPerPage", "page"}
/// to `<service>/indexes/<index>/query`, with the application id and the key in the headers
/// "X-Search-App-Id" and "X-Search-Key"; the answer is a JSON object with "page", "hitsPerPage",
/// "nbHits" and "hits". Later configuration changes do not reach a client once made.
class AlgoliaApi {
public:
    /// Answers arrive on `remoteServices`.
    AlgoliaApi(SearchIndexSettings settings, QThreadPool* remoteServices);
    AlgoliaApi(SearchIndexSettings settings, std::unique_ptr<ApiConnector> connector);
    ~AlgoliaApi();
    AlgoliaApi(const AlgoliaApi&) = delete;
    AlgoliaApi& operator=(const AlgoliaApi&) = delete;

    const QString& searchIndexName() const { return m_settings.indexName; }

    /// Starts the search at once and answers exactly once: the result document, or
    /// algoliaServiceError "Error searching an index" with the exchange's failure as its cause.
    /// A search that has started cannot be cancelled.
    void searchIndex(const SearchQuery& query, Completion<AlgoliaDocument> done) const;

private:
    SearchIndexSettings m_settings;
    std::shared_ptr<ApiConnector> m_connector;
};

} // namespace ostrel
