#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

class QString;
class QUrl;

namespace ostrel {

/// The one way to keep secrets out of logs, crash reports and snapshots. A key is secret
/// when one of its words (split at "_", "-", ".", spaces and lower-to-upper case changes)
/// is secret, token, nonce, key, sig, signature, email, password, authorization, cookie,
/// credential (plurals included) or iplanetdirectorypro (the identity service's session
/// cookie): "wexa_secret", "vorn_api_key", "apiKey", "X-Auth-Token".
namespace mask {

/// What a masked value is written as.
inline constexpr std::string_view kMasked = "***";

bool isSecretKey(std::string_view key);

/// The value unchanged, or kMasked when the key is secret (an empty value stays empty).
std::string value(std::string_view key, std::string_view value);

/// A value that is secret whatever names it (an account's id in a log line): kMasked, or
/// empty when it is empty.
std::string secret(std::string_view value);
std::string secret(const QString& value);

/// The text with a known secret (an app key in a request address) written as "****" wherever
/// it stands, first in its percent-encoded form as the text carries it, then as it is. An empty
/// secret masks nothing. Four stars, not kMasked, as the error texts that carry it have always
/// been written.
std::string secretIn(std::string_view text, std::string_view secret, std::string_view encodedSecret);

/// A JSON value as one line, with every member under a secret key masked at any depth.
/// The whole value is masked when `key` itself is secret.
std::string json(std::string_view key, const nlohmann::json& value);
std::string json(const nlohmann::json& value);

/// A URL with the values of secret query items masked and any password removed; the rest
/// of the text, its encoding included, stays as it was. Text that is no URL is masked
/// through its query part alone.
std::string url(std::string_view url);
std::string url(const QUrl& url);

/// Free text (a log line) with the values of secret "name=value" pairs, secret
/// "Name: value" header lines and secret "name": "value" JSON members masked. The log applies it to every
/// line it writes.
std::string text(std::string_view text);

} // namespace mask
} // namespace ostrel
