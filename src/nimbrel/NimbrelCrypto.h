#pragma once

#include "nimbrel/NimbrelJson.h"

#include <QByteArray>

#include <optional>
#include <string>

/// The hashing and decryption the provider service asks of its clients.
namespace ostrel::crypto {

/// SHA-256 of the UTF-8 bytes, 64 lower-case hex digits.
std::string sha256Hex(const std::string& text);
/// Pairs of hex digits to bytes; a bad first digit gives 0, a bad second the first's value.
QByteArray dataWithHexString(const std::string& hex);
/// Decrypts an authorisation answer {"iv", "authorized"}: PBKDF2 with the named PRF, AES-192-CBC.
/// None on any failure; neither the key nor the plain text is logged.
std::optional<Json> decryptResponse(const Json& response, const std::string& secretKey,
                                    const std::string& prf);

} // namespace ostrel::crypto
