#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

namespace ostrel::webcodec {

/// Standard base64 with "=" padding.
std::string base64FromData(const QByteArray& data);
/// Lenient decoding: "=" removed, bytes outside the alphabet skipped; non-ASCII text gives nothing.
QByteArray dataFromBase64(std::string_view text);
/// Every byte that `escaped` picks as %XX (upper case); the others pass as they are.
std::string percentEncoded(std::string_view text, bool (*escaped)(unsigned char));
/// Form encoding: space as "+", letters, digits and "-._~" kept, every other byte as %XX (upper case).
std::string urlEncodedFromData(const QByteArray& data);

} // namespace ostrel::webcodec
