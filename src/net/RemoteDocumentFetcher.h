#pragma once

#include "net/ApiConnector.h"

#include <memory>

namespace ostrel {

/// Downloads a document that must always come from the server (the remote configuration):
/// a GET without parameters over a session that neither caches nor keeps cookies.
/// The caller's builder turns the bytes into its document; a builder failure is reported as
/// serviceAPIError ("API Connector Error") with the builder's error as cause.
/// Callbacks run on the GUI thread; keep the fetcher alive until one has run.
class RemoteDocumentFetcher {
public:
    /// `timeoutMsecs`: how long the download waits for its answer.
    explicit RemoteDocumentFetcher(int timeoutMsecs = SessionConfiguration::kDefaultTimeoutMsecs);

    template <typename Document>
    void fetch(const QUrl& url, std::function<Result<Document>(const QByteArray&)> build,
               std::function<void(Document, QByteArray)> onSuccess, FailureHandler onFailure) const {
        m_connector->getData(
            url, nullptr,
            [build = std::move(build),
             onSuccess = std::move(onSuccess)](const QByteArray& body) -> Result<void> {
                Result<Document> document = build(body);
                if (!document)
                    return document.error();
                onSuccess(std::move(document).value(), body);
                return {};
            },
            std::move(onFailure));
    }

private:
    std::shared_ptr<ApiConnector> m_connector;
};

} // namespace ostrel
