#pragma once

#include "foundation/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

using Json = nlohmann::json;

/// The one JSON reader. Keeps integers and floating-point numbers apart (3 is not 3.0),
/// keeps 64-bit integers exact, accepts top-level scalars, and never throws: malformed,
/// cut-off or too deeply nested input yields a serviceJSONParseError.
namespace json {

constexpr int kMaxDepth = 256;

Result<Json> parse(std::string_view text, int maxDepth = kMaxDepth);
std::string dump(const Json& value);

/// Kind-checked reads of an object member. Missing, null and other kinds give none.
const Json* member(const Json& object, std::string_view key);
std::optional<std::string> string(const Json& object, std::string_view key);
std::optional<std::int64_t> integer(const Json& object, std::string_view key);
/// A JSON integer is also accepted as a double.
std::optional<double> number(const Json& object, std::string_view key);
std::optional<bool> boolean(const Json& object, std::string_view key);
const Json* object(const Json& object, std::string_view key);
const Json* array(const Json& object, std::string_view key);

bool isObject(const Json& v);
bool isArray(const Json& v);
bool isString(const Json& v);
bool isInteger(const Json& v);
bool isFloat(const Json& v);
bool isNull(const Json& v);

} // namespace json
} // namespace ostrel
