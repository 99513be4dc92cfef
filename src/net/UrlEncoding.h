#pragma once

#include "foundation/Json.h"

#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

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

} // namespace ostrel
