/*
 * Builds the fetcher's connector on the no-caching session, replacing only the time-out, so that
 * session's header and cookie rules still hold.
 */
#include "net/RemoteDocumentFetcher.h"

namespace ostrel {

namespace {

SessionConfiguration fetcherSession(int timeoutMsecs) {
    SessionConfiguration session = noCachingSessionConfiguration();
    session.timeoutMsecs = timeoutMsecs;
    return session;
}

} // namespace

RemoteDocumentFetcher::RemoteDocumentFetcher(int timeoutMsecs)
    : m_connector(std::make_shared<ApiConnector>(fetcherSession(timeoutMsecs))) {}

} // namespace ostrel
