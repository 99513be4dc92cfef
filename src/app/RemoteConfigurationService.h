#pragma once

#include "config/AppConfiguration.h"
#include "net/RemoteDocumentFetcher.h"

namespace ostrel {

/// Fetches the remote configuration document over the app's HTTP connector, without caching
/// or cookies.
class RemoteConfigurationService final : public AppConfigurationService {
public:
    /// `timeoutMsecs`: how long a download waits for its answer.
    explicit RemoteConfigurationService(int timeoutMsecs)
        : m_fetcher(timeoutMsecs) {}

    void fetchAppConfiguration(const QUrl& url, std::shared_ptr<const ConfigurationMetadata> metadata,
                               std::function<void(ConfigDocument document, QByteArray bytes)> onSuccess,
                               std::function<void(const AppError& error)> onFailure) override;

private:
    RemoteDocumentFetcher m_fetcher;
};

} // namespace ostrel
