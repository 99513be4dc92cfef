#pragma once

#include "config/Brand.h"
#include "config/Environment.h"

#include <memory>

class QNetworkAccessManager;

namespace ostrel {

class AppConfiguration;
class ConnectionService;
class ImageDownloader;
class Platform;
class UserDefaultsManager;

/// The services of one running app, handed to screens. Made once by `src/app` after the
/// platform layer and the configuration; owns what it creates, and only borrows the two.
/// Below this module take the few services you need, not the whole container.
class AppContext {
public:
    struct Parts {
        Platform& platform;
        AppConfiguration& configuration;
        UserDefaultsManager& userSettings;
        Brand brand;
        Environment environment;
    };
    explicit AppContext(Parts parts);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Platform& platform() { return m_parts.platform; }
    AppConfiguration& configuration() { return m_parts.configuration; }
    UserDefaultsManager& userSettings() { return m_parts.userSettings; }
    Brand brand() const { return m_parts.brand; }
    Environment environment() const { return m_parts.environment; }

    /// Listening from creation, so the first report is heard.
    ConnectionService& connectionService() { return *m_connectionService; }
    /// Installed as the shared downloader that remote pictures use.
    ImageDownloader& imageDownloader() { return *m_imageDownloader; }
    QNetworkAccessManager& network() { return *m_network; }

    /// Video may play: a network is known, and it is not the cellular one unless the user
    /// allows video over cellular.
    bool isVideoPlaybackAllowedOnCurrentNetwork() const;

private:
    Parts m_parts;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<ConnectionService> m_connectionService;
    std::unique_ptr<ImageDownloader> m_imageDownloader;
};

} // namespace ostrel
