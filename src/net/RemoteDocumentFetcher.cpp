#include "net/RemoteDocumentFetcher.h"

namespace ostrel {

RemoteDocumentFetcher::RemoteDocumentFetcher()
    : m_connector(std::make_shared<ApiConnector>(noCachingSessionConfiguration())) {}

} // namespace ostrel
