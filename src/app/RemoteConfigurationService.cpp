/*
 * Downloads the configuration document at the given URL and parses it with the caller's metadata,
 * then hands the outcome to one of two callbacks.
 */
#include "app/RemoteConfigurationService.h"

namespace ostrel {

void RemoteConfigurationService::fetchAppConfiguration(
    const QUrl& url, std::shared_ptr<const ConfigurationMetadata> metadata,
    std::function<void(ConfigDocument document, QByteArray bytes)> onSuccess,
    std::function<void(const AppError& error)> onFailure) {
    m_fetcher.fetch<ConfigDocument>(
        url,
        [metadata = std::move(metadata)](const QByteArray& body) {
            // The view borrows the body's bytes without copying them.
            return AppConfigurationDTO::fromData(metadata,
                                                 std::string_view(body.constData(), size_t(body.size())));
        },
        std::move(onSuccess), std::move(onFailure));
}

} // namespace ostrel
