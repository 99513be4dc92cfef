/*
 * Creates the remote clients and the local services and ties them to their thread pools. The
 * remote manager comes first, because the local one takes its clients from it. Each of the two
 * lets its pool finish before its members go.
 */
#include "api/ServiceManagers.h"

namespace ostrel {

ServiceManager::ServiceManager(std::unique_ptr<ContentApiAdapter> adapter)
    : m_adapter(std::move(adapter)) {}

RemoteServicesManager::RemoteServicesManager(const ContentApiCredentials& credentials,
                                             VersionedContentApi::Settings settings,
                                             VersionedContentApi::ReportError report,
                                             SearchIndexSettings search) {
    m_pool.setObjectName(QStringLiteral("ostrel.RemoteServicesQueue"));
    m_api =
        std::make_shared<VersionedContentApi>(credentials, std::move(settings), &m_pool, std::move(report));
    // Both clients receive the address of m_pool, so the pool is declared before them and
    // destroyed after them.
    m_algolia = std::make_shared<AlgoliaApi>(std::move(search), &m_pool);
}

RemoteServicesManager::~RemoteServicesManager() {
    // Waiting here keeps the clients held while tasks finish; the pool's own destructor would wait
    // only after they had been released.
    m_pool.waitForDone();
}

LocalServicesManager::LocalServicesManager(const RemoteServicesManager& remote,
                                           std::function<QUrl()> imageBaseUrl)
    : m_content(remote.vornAPI()) {
    m_pool.setObjectName(QStringLiteral("ostrel.LocalServicesQueue"));
    // Shares ownership of the search client but borrows this manager's pool.
    m_search = std::make_unique<SearchService>(remote.algoliaAPI(), &m_pool, std::move(imageBaseUrl));
}

LocalServicesManager::~LocalServicesManager() {
    m_pool.waitForDone();
}

} // namespace ostrel
