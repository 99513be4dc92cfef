#include "api/ServiceManagers.h"

namespace ostrel {

ServiceManager::ServiceManager(std::unique_ptr<ContentApiAdapter> adapter)
    : m_adapter(std::move(adapter)) {}

RemoteServicesManager::RemoteServicesManager(const ContentApiCredentials& credentials,
                                             VersionedContentApi::Settings settings,
                                             VersionedContentApi::ReportError report) {
    m_pool.setObjectName(QStringLiteral("ostrel.RemoteServicesQueue"));
    m_api =
        std::make_shared<VersionedContentApi>(credentials, std::move(settings), &m_pool, std::move(report));
}

RemoteServicesManager::~RemoteServicesManager() {
    m_pool.waitForDone();
}

LocalServicesManager::LocalServicesManager(const RemoteServicesManager& remote)
    : m_content(remote.vornAPI()) {}

} // namespace ostrel
