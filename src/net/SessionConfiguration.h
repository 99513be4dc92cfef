#pragma once

#include "net/HttpTypes.h"

#include <optional>
#include <string>

namespace ostrel {

/// What one connector adds to every request it sends: session headers (a header the request
/// sets itself wins, compared without case), the caching and cookie rules, and the time-out.
struct SessionConfiguration {
    HttpHeaders additionalHeaders;
    /// Off: every request goes to the network, and no cookie is sent or stored.
    bool cachingAndCookies = true;
    static constexpr int kDefaultTimeoutMsecs = 60'000;
    int timeoutMsecs = kDefaultTimeoutMsecs;
    /// Answers larger than this (after inflating) fail instead of filling memory.
    qint64 maxBodyBytes = 64ll * 1024 * 1024;

    void disableAllCachingAndCookies() { cachingAndCookies = false; }

    /// The platform default: no headers of its own, caching and cookies on.
    static SessionConfiguration platformDefault() { return {}; }
};

/// The values the content API sessions are built from, read once when the session is made.
struct ContentApiCredentials {
    std::optional<std::string> apiKey; // "vorn_api_key"; absent sends no header
    std::string requestor;             // "vorn_api_requestor"
    std::string sessionId;             // the analytics session id of this moment
    /// How long a request waits for its answer.
    int timeoutMsecs = SessionConfiguration::kDefaultTimeoutMsecs;
};

/// The media type the content API answers with, carrying its derivatives extension.
inline constexpr const char* kContentApiAcceptType = "application/vnd.api+json; ext=\"vorn/derivatives\"";
inline constexpr const char* kJsonApiMediaType = "application/vnd.api+json";

SessionConfiguration contentApiSessionConfiguration(const ContentApiCredentials& credentials);
/// As the content API's, with the plain JSON:API media type in "Accept".
SessionConfiguration versionedApiSessionConfiguration(const ContentApiCredentials& credentials);
SessionConfiguration identitySessionConfiguration(std::optional<int> versionNumber);
SessionConfiguration noCachingSessionConfiguration();

} // namespace ostrel
