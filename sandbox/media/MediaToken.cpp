/*
 * Issues and checks signed, expiring tokens that tie a caller to one resource. Both directions
 * sign the same text, resource and expiry joined by a tilde, under the key from mediaKey. A token
 * therefore holds up only while issuer and checker see the same key.
 */
#include "media/MediaToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>

namespace sandbox::media {

namespace {

// Writes the high half of each byte first, so the 32-byte digest becomes 64 characters.
std::string sign(const std::string& text) {
    const std::string key = mediaKey();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

} // namespace

std::string mediaKey() {
    const char* key = std::getenv("OSTREL_SANDBOX_MEDIA_KEY");
    // A variable that is set but empty counts as unset.
    return key && *key ? key : "sandbox-media-key";
}

std::string issueMediaToken(const std::string& resource, int64_t expiresUnix) {
    const std::string body = resource + "~" + std::to_string(expiresUnix);
    return body + "~" + sign(body);
}

TokenCheck checkMediaToken(const std::string& token, const std::string& resource, int64_t nowUnix) {
    if (token.empty())
        return TokenCheck::missing;
    // Splits from the right, so a resource may itself contain a tilde.
    const auto second = token.rfind('~');
    const auto first =
        second == std::string::npos || second == 0 ? std::string::npos : token.rfind('~', second - 1);
    if (first == std::string::npos)
        return TokenCheck::malformed;
    const std::string tokenResource = token.substr(0, first);
    const std::string expiry = token.substr(first + 1, second - first - 1);
    // Digits alone, and at most 12 of them, so stoll below can neither throw nor overflow.
    if (expiry.empty() || expiry.find_first_not_of("0123456789") != std::string::npos || expiry.size() > 12)
        return TokenCheck::malformed;
    const std::string expected = sign(token.substr(0, second));
    const std::string given = token.substr(second + 1);
    // CRYPTO_memcmp reads the same length from both sides, so the sizes are compared first.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0)
        return TokenCheck::badSignature;
    if (tokenResource != resource)
        return TokenCheck::wrongResource;
    // The expiry second itself still counts as valid: 100 passes at 100 and fails at 101.
    if (std::stoll(expiry) < nowUnix)
        return TokenCheck::expired;
    return TokenCheck::valid;
}

const char* tokenCheckName(TokenCheck check) {
    switch (check) {
    case TokenCheck::valid:
        return "valid";
    case TokenCheck::missing:
        return "missing";
    case TokenCheck::malformed:
        return "malformed";
    case TokenCheck::wrongResource:
        return "wrong resource";
    case TokenCheck::expired:
        return "expired";
    case TokenCheck::badSignature:
        return "bad signature";
    }
    return "unknown";
}

} // namespace sandbox::media
