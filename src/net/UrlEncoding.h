#pragma once

#include "foundation/AppError.h"
#include "foundation/Json.h"

#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ostrel {

/// Percent-encodes everything but the unreserved characters of RFC 3986, so that "+", "&",
/// "=" and "/" in a value reach the server as themselves.
std::string percentEncode(std::string_view text);

/// Query pairs of a parameter object, keys in sorted order: lists as "key[]=v", nested objects
/// as "key[sub]=v", true and false as 1 and 0. Fails on anything but an object.
Result<std::string> encodeQuery(const Json& params);

/// Appends already-encoded pairs to the URL's query, keeping what is there.
QUrl appendingQuery(const QUrl& url, std::string_view encodedPairs);

/// Parses text as a URL in strict mode: a space or a stray "%" gives none, and so does "".
std::optional<QUrl> parseUrl(std::string_view text);
/// Parses text as `parseUrl` does, or answers the fallback (by default the empty URL).
QUrl parseUrlOr(std::string_view text, const QUrl& fallback = QUrl());

/// The platform's bad-URL error for a text that gives no usable address: code -1000 in the
/// URL error domain, described as "URL is invalid " followed by the text.
PlatformError invalidUrlError(std::string_view text);
/// Parses text as `parseUrl` does, or answers the bad-URL error for it.
std::variant<QUrl, PlatformError> validatingUrl(std::string_view text);

/// The URL with an empty host: its scheme, path and query, without user, port or fragment.
/// None when those parts make no valid URL.
std::optional<QUrl> strippingHost(const QUrl& url);

} // namespace ostrel
