#pragma once

#include "nimbrel/NimbrelJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::easy {

// Typed reads of a JSON object's members. Each returns the value in the wanted kind or a fallback,
// and ORs a failure into `failed` (never clearing it), so a reader can make many reads and test once.
// A missing (absent or null) value is a failure only when `allowEmpty` is false; with `allowEmpty`
// empty texts, arrays and objects are acceptable too.

/// The member, or null when `d` is no object or the member is absent or null.
const Json* present(const Json& d, std::string_view key);

enum class Kind { string, number, boolean, array, object };

std::optional<std::string> string(const Json& d, std::string_view key, bool allowEmpty,
                                  bool* failed = nullptr);
/// Numbers as they are; a text that starts with a decimal number gives that number.
std::optional<double> number(const Json& d, std::string_view key, bool allowEmpty, bool* failed = nullptr);
/// With `itemKind`, every item must be of that kind.
std::optional<Json> array(const Json& d, std::string_view key, bool allowEmpty, bool* failed = nullptr,
                          std::optional<Kind> itemKind = std::nullopt);
std::optional<Json> dictionary(const Json& d, std::string_view key, bool allowEmpty, bool* failed = nullptr);
/// The value when it is of one of `kinds` (the first that matches decides the emptiness rule).
std::optional<Json> objectOfKinds(const Json& d, std::string_view key, const std::vector<Kind>& kinds,
                                  bool allowEmpty, bool* failed = nullptr);
/// Numbers by value; texts by their leading Y, y, T, t or 1-9 (after space, sign and zeros).
bool boolean(const Json& d, std::string_view key, bool allowEmpty, bool defaultValue, bool* failed = nullptr);

enum EnumOption : unsigned { caseInsensitive = 1, prefix = 2, suffix = 4, contains = 8, pattern = 16 };
/// A number by value; a text matched against the map's keys in order (see EnumOption).
unsigned enumeration(const Json& d, std::string_view key, bool allowEmpty, unsigned defaultValue,
                     const std::vector<std::pair<std::string, unsigned>>& map, unsigned options,
                     bool* failed = nullptr);

/// The boolean reading of a text.
bool textBool(std::string_view text);

/// A text as it stands, none for null, and any other value as its JSON.
std::optional<std::string> asText(const Json& v);
/// The same of a member; none when it is absent.
std::optional<std::string> asText(const Json& d, std::string_view key);

} // namespace ostrel::easy
