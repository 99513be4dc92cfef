/*
 * Turns parameter objects into query strings and builds, checks and rewrites URLs. encodeQuery
 * walks the object through appendPairs, which encodes keys and values as it goes, and the result
 * is ready for appendingQuery, which joins without encoding again. The parsing functions share
 * parseUrl, so they agree on what a valid address is.
 */
#include "net/UrlEncoding.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Text.h"

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string scalarText(const Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    if (value.is_null())
        return {};
    return json::dump(value);
}

// Builds the key on the way down and writes a pair only at a leaf: {"a":{"b":["x",true]}} gives
// a[b][]=x and a[b][]=1, with the brackets percent-encoded. An empty list or object writes
// nothing, while null writes the key with an empty value.
void appendPairs(std::string& out, const std::string& key, const Json& value) {
    if (value.is_object()) {
        for (const auto& [sub, inner] : value.items())
            appendPairs(out, key + "[" + sub + "]", inner);
    } else if (value.is_array()) {
        for (const auto& inner : value)
            appendPairs(out, key + "[]", inner);
    } else {
        if (!out.empty())
            out += '&';
        out += percentEncode(key);
        out += '=';
        out += percentEncode(scalarText(value));
    }
}

} // namespace

std::string percentEncode(std::string_view text) {
    return text::percentEncoded(text, [](unsigned char c) { return !isUnreserved(c); });
}

Result<std::string> encodeQuery(const Json& params) {
    if (!params.is_object())
        return AllErrorDefinitions::serviceOther.makeError("Parameters must be an object to be URL-encoded");
    std::string out;
    for (const auto& [key, value] : params.items())
        appendPairs(out, key, value);
    // An empty object gives an empty string, which appendingQuery takes as nothing to add.
    return out;
}

QUrl appendingQuery(const QUrl& url, std::string_view encodedPairs) {
    if (encodedPairs.empty())
        return url;
    // The encoded form keeps an escaped "&" inside a value from turning into a separator. A query
    // "a=1" with the pairs "b=2" becomes "a=1&b=2".
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty())
        query += '&';
    query += QByteArray(encodedPairs.data(), qsizetype(encodedPairs.size()));
    QUrl result = url;
    // Strict mode repairs nothing, so encodedPairs must already be encoded.
    result.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return result;
}

std::optional<QUrl> parseUrl(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    QUrl url(QString::fromUtf8(text.data(), qsizetype(text.size())), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QUrl parseUrlOr(std::string_view text, const QUrl& fallback) {
    return parseUrl(text).value_or(fallback);
}

PlatformError invalidUrlError(std::string_view text) {
    return PlatformError{"NSURLErrorDomain", -1000, {}, "URL is invalid " + std::string(text)};
}

std::variant<QUrl, PlatformError> validatingUrl(std::string_view text) {
    if (auto url = parseUrl(text))
        return *url;
    return invalidUrlError(text);
}

std::optional<QUrl> strippingHost(const QUrl& url) {
    QUrl stripped;
    stripped.setScheme(url.scheme());
    stripped.setHost(QStringLiteral(""));
    // Path and query are carried over in encoded form, so an escape such as %2F is not decoded on
    // the way.
    stripped.setPath(url.path(QUrl::FullyEncoded), QUrl::StrictMode);
    if (url.hasQuery())
        stripped.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!stripped.isValid())
        return std::nullopt;
    return stripped;
}

} // namespace ostrel
