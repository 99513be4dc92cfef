/*
 * Builds the session settings for each kind of connector: a fresh configuration gets its headers,
 * and caching and cookies are switched off in all of them. The content sessions also take the
 * caller's time-out, while the others keep the default. The versioned session starts from the
 * content one, so a header added there reaches both.
 */
#include "net/SessionConfiguration.h"

#include "foundation/Log.h"

namespace ostrel {

SessionConfiguration contentApiSessionConfiguration(const ContentApiCredentials& credentials) {
    SessionConfiguration configuration;
    HttpHeaders headers{{"Accept", kContentApiAcceptType},
                        {"sid", credentials.sessionId},
                        {"Accept-Encoding", "gzip, deflate"}};
    if (credentials.apiKey)
        headers.set("api_key", *credentials.apiKey);
    headers.set("x-vorn-requestor", credentials.requestor);
    configuration.disableAllCachingAndCookies();
    configuration.additionalHeaders = std::move(headers);
    configuration.timeoutMsecs = credentials.timeoutMsecs;
    return configuration;
}

SessionConfiguration versionedApiSessionConfiguration(const ContentApiCredentials& credentials) {
    SessionConfiguration configuration = contentApiSessionConfiguration(credentials);
    // Replaces the value in place, so only one Accept line goes out.
    configuration.additionalHeaders.set("Accept", kJsonApiMediaType);
    return configuration;
}

SessionConfiguration identitySessionConfiguration(std::optional<int> versionNumber) {
    SessionConfiguration configuration;
    HttpHeaders headers{{"cache-control", "no-cache"}, {"Content-type", "application/json"}};
    if (versionNumber) {
        LOG_INFO("Setting idmVersion header in session to " + std::to_string(*versionNumber));
        // Version 3 is sent as "v3"; without a version the header is left out.
        headers.set("idmVersion", "v" + std::to_string(*versionNumber));
    }
    configuration.additionalHeaders = std::move(headers);
    configuration.disableAllCachingAndCookies();
    return configuration;
}

SessionConfiguration noCachingSessionConfiguration() {
    SessionConfiguration configuration;
    configuration.additionalHeaders.set("Cache-control", "no-cache");
    configuration.disableAllCachingAndCookies();
    return configuration;
}

} // namespace ostrel
