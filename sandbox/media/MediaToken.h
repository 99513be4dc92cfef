#pragma once

#include <cstdint>
#include <string>

namespace sandbox::media {

/// Media tokens: "<resource>~<expiry>~<signature>", where the resource is "vod/<guid>" or
/// "live/<channel>", the expiry is in Unix seconds and the signature is the lower-case hex
/// HMAC-SHA256 of "<resource>~<expiry>" under the sandbox media key. The entitlement service
/// issues them; the media service checks them on every playlist and segment of an entitled stream.
std::string issueMediaToken(const std::string& resource, int64_t expiresUnix);

enum class TokenCheck { valid, missing, malformed, wrongResource, expired, badSignature };
TokenCheck checkMediaToken(const std::string& token, const std::string& resource, int64_t nowUnix);
const char* tokenCheckName(TokenCheck check);

/// The key, from OSTREL_SANDBOX_MEDIA_KEY or its documented default.
std::string mediaKey();

} // namespace sandbox::media
