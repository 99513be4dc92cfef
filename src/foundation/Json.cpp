/*
 * Wraps nlohmann's parser and accessors so that bad input comes back as an error or as no value.
 * parse() cleans string values in the parser's callback, while the tree is being built, and
 * enforces the depth limit there too. The typed readers go through member(), so a missing key, a
 * wrong kind and a parent that is not an object look the same to the caller.
 */
#include "foundation/Json.h"

#include "foundation/ErrorCode.h"

#include <nlohmann/json.hpp>

namespace ostrel::json {

namespace {

/// Text values from outside keep their line breaks and tabs and lose every other control
/// character (C0, DEL and C1): a server's "\r\n" reads as a line break, and nothing that a
/// label would draw as a box, or that could move a line of a log, survives the reading.
void dropControlCharacters(std::string& text) {
    // Gives the number of bytes to skip at `i`, 0 to keep the byte. C1 controls take two bytes in
    // UTF-8: C2 85 is dropped whole, while C2 A0, a no-break space, stays.
    const auto isControl = [&](std::size_t i) -> std::size_t {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F)
            return 1;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return 2;
        }
        return 0;
    };
    // Compacts in place: `out` never passes `i`, so no byte is overwritten before it is read.
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t skip = isControl(i)) {
            i += skip;
            continue;
        }
        text[out++] = text[i++];
    }
    text.resize(out);
}

} // namespace

Result<Json> parse(std::string_view text, int maxDepth) {
    // Stays set once raised, so every later callback refuses its value and the result ends up
    // discarded. It is therefore tested before is_discarded(), or deep input would be reported as
    // malformed.
    bool tooDeep = false;
    auto limit = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > maxDepth)
            tooDeep = true;
        // Object keys arrive as a different event and keep their characters.
        if (event == Json::parse_event_t::value && parsed.is_string())
            dropControlCharacters(parsed.get_ref<std::string&>());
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
    // Compact, on one line. Invalid UTF-8 is replaced with U+FFFD; under the default handler
    // dump() would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* member(const Json& o, std::string_view key) {
    if (!o.is_object())
        return nullptr;
    auto it = o.find(key);
    // The pointer leads into `o`, so it is good only while `o` lives and keeps this member.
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
        // The parser stores non-negative integers as unsigned. 9223372036854775807 still fits; one
        // more would turn negative in the conversion, so it gives none.
        if (m->is_number_unsigned() && m->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return m->get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<double> number(const Json& o, std::string_view key) {
    const Json* m = member(o, key);
    // Integers beyond 2^53 may be rounded here; integer() keeps them exact.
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
