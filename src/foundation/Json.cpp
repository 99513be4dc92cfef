#include "foundation/Json.h"

#include "foundation/ErrorCode.h"

#include <nlohmann/json.hpp>

namespace ostrel::json {

Result<Json> parse(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    auto limit = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json value = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
    const ErrorDefinition parseError{ErrorCode::serviceJSONParseError, "JSON Parsing Error"};
    if (tooDeep)
        return parseError.makeError(std::nullopt, "nesting deeper than " + std::to_string(maxDepth));
    if (value.is_discarded())
        return parseError.makeError(std::nullopt,
                                    "malformed JSON (" + std::to_string(text.size()) + " bytes)");
    return value;
}

std::string dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* member(const Json& o, std::string_view key) {
    if (!o.is_object())
        return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

std::optional<std::string> string(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    if (m && m->is_string())
        return m->get<std::string>();
    return std::nullopt;
}

std::optional<std::int64_t> integer(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    if (m && m->is_number_integer()) {
        if (m->is_number_unsigned() && m->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return m->get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<double> number(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    if (m && m->is_number())
        return m->get<double>();
    return std::nullopt;
}

std::optional<bool> boolean(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    if (m && m->is_boolean())
        return m->get<bool>();
    return std::nullopt;
}

const Json* object(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    return m && m->is_object() ? m : nullptr;
}

const Json* array(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    return m && m->is_array() ? m : nullptr;
}

bool isObject(const Json& v) {
    return v.is_object();
}
bool isArray(const Json& v) {
    return v.is_array();
}
bool isString(const Json& v) {
    return v.is_string();
}
bool isInteger(const Json& v) {
    return v.is_number_integer();
}
bool isFloat(const Json& v) {
    return v.is_number_float();
}
bool isNull(const Json& v) {
    return v.is_null();
}

} // namespace ostrel::json
