#pragma once

#include "api/ContentApiAdapter.h"
#include "api/LocalServices.h"
#include "api/SearchService.h"

#include <QThreadPool>

#include <memory>

namespace ostrel {

/// Hands out the content services: every interface is answered by the one adapter.
class ServiceManager {
public:
    explicit ServiceManager(std::unique_ptr<ContentApiAdapter> adapter);
    VideoService& videoService() { return *m_adapter; }
    ShowsService& showsService() { return *m_adapter; }
    HomepageService& homepageService() { return *m_adapter; }
    CollectionsService& collectionsService() { return *m_adapter; }
    ScheduleService& scheduleService() { return *m_adapter; }
    FavoriteService& favoriteService() { return *m_adapter; }
    WatchService& watchService() { return *m_adapter; }
    DebugService& debugService() { return *m_adapter; }

private:
    std::unique_ptr<ContentApiAdapter> m_adapter;
};

/// The remote clients on their pool, "ostrel.RemoteServicesQueue": the versioned road and the
/// search index.
class RemoteServicesManager {
public:
    RemoteServicesManager(const ContentApiCredentials& credentials, VersionedContentApi::Settings settings,
                          VersionedContentApi::ReportError report = {}, SearchIndexSettings search = {});
    ~RemoteServicesManager();
    QThreadPool& remoteServicesQueue() { return m_pool; }
    std::shared_ptr<const VersionedContentApi> vornAPI() const { return m_api; }
    std::shared_ptr<const AlgoliaApi> algoliaAPI() const { return m_algolia; }

private:
    QThreadPool m_pool;
    std::shared_ptr<const VersionedContentApi> m_api;
    std::shared_ptr<const AlgoliaApi> m_algolia;
};

/// The local services over the remote clients, on their pool "ostrel.LocalServicesQueue".
class LocalServicesManager {
public:
    /// `imageBaseUrl` resolves the search hits' pictures ("image_base_url").
    explicit LocalServicesManager(const RemoteServicesManager& remote,
                                  std::function<QUrl()> imageBaseUrl = {});
    ~LocalServicesManager();
    const LocalContentServices& showsService() const { return m_content; }
    const LocalContentServices& videoService() const { return m_content; }
    const SearchService& searchService() const { return *m_search; }

private:
    QThreadPool m_pool;
    LocalContentServices m_content;
    std::unique_ptr<SearchService> m_search;
};

} // namespace ostrel
