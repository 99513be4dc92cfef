#pragma once

#include "api/ContentApiAdapter.h"
#include "api/LocalServices.h"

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

/// The versioned road's remote clients on their pool, "ostrel.RemoteServicesQueue".
class RemoteServicesManager {
public:
    RemoteServicesManager(const ContentApiCredentials& credentials, VersionedContentApi::Settings settings,
                          VersionedContentApi::ReportError report = {});
    ~RemoteServicesManager();
    QThreadPool& remoteServicesQueue() { return m_pool; }
    std::shared_ptr<const VersionedContentApi> vornAPI() const { return m_api; }

private:
    QThreadPool m_pool;
    std::shared_ptr<const VersionedContentApi> m_api;
};

/// The local services over the remote clients.
class LocalServicesManager {
public:
    explicit LocalServicesManager(const RemoteServicesManager& remote);
    const LocalContentServices& showsService() const { return m_content; }
    const LocalContentServices& videoService() const { return m_content; }

private:
    LocalContentServices m_content;
};

} // namespace ostrel
