#include "context/AppContext.h"

#include "config/UserDefaultsManager.h"
#include "net/ConnectionService.h"
#include "net/images/ImageDownloader.h"
#include "platform/Platform.h"

#include <QDir>
#include <QNetworkAccessManager>

namespace ostrel {

AppContext::AppContext(Parts parts)
    : m_parts(parts)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_connectionService(std::make_unique<ConnectionService>(&parts.platform.connectionMonitor())) {
    m_connectionService->startService();
    ImageDownloader::Options images;
    images.diskCacheDir = QDir(parts.platform.folder().cache()).filePath(QStringLiteral("images"));
    m_imageDownloader = std::make_unique<ImageDownloader>(images, m_network.get());
    ImageDownloader::setShared(m_imageDownloader.get());
}

AppContext::~AppContext() {
    ImageDownloader::setShared(nullptr);
    m_connectionService->stopService();
}

bool AppContext::isVideoPlaybackAllowedOnCurrentNetwork() const {
    const auto type = m_connectionService->currentNetworkType();
    if (!type)
        return false;
    return *type != NetworkType::mobile || m_parts.userSettings.allowsVideoOverCellular();
}

} // namespace ostrel
