/*
 * Reads values out of parsed JSON by key path and says in readable text what is wrong with them.
 * The path readers go through typed, which finds the value with at and checks its kind; a problem
 * the mode doesn't excuse ends in fail, which throws, so callers run them inside capture. The
 * attribute and relationship readers use the json helpers instead and give none for what they
 * can't find, except where the name says required.
 */
#include "api/JsonRead.h"

#include "foundation/DateUtil.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

namespace ostrel::jsonread {
namespace {

// upTo is the index of the last key included: {"a", "b", "c"} with 1 gives "a.b". An index past
// the end gives the whole path, which is how typed uses it.
std::string joined(Path path, std::size_t upTo) {
    std::string s;
    std::size_t i = 0;
    for (auto key : path) {
        if (i++ > upTo)
            break;
        if (!s.empty())
            s += '.';
        s += key;
    }
    return s.empty() ? std::string("(root)") : s;
}

const char* kindName(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_float:
        return "a floating-point number";
    default:
        return "an integer";
    }
}

bool allowsNull(Mode m) {
    return m == Mode::nullTolerant || m == Mode::lenient;
}
bool allowsMissing(Mode m) {
    return m == Mode::missingTolerant || m == Mode::lenient;
}

// Null comes back only where the mode let at return it; a value of the wrong kind throws in every
// mode, lenient included.
template <typename Check>
const Json* typed(const Json& root, Path path, Mode mode, const char* wanted, Check isKind) {
    const Json* v = at(root, path, mode);
    if (!v)
        return nullptr;
    if (!isKind(*v))
        fail("Value at " + joined(path, path.size()) + " is " + kindName(*v) + ", not " + wanted);
    return v;
}

// The library keeps large positive integers as unsigned, so 9223372036854775808 is an integer to
// it but doesn't fit int64, and get would turn it negative.
bool isInt64(const Json& v) {
    return v.is_number_integer() &&
           !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX));
}

} // namespace

const ErrorDefinition& parseError() {
    return AllErrorDefinitions::serviceJSONParseError;
}

// Never returns; requiredAttribute and others rely on this, having no return after the call.
void fail(std::string message) {
    throw parseError().makeError(std::move(message));
}

const Json* at(const Json& root, Path path, Mode mode) {
    const Json* current = &root;
    // Counts the keys followed so far: the value in hand was reached by key depth - 1, and key
    // depth is looked up next.
    std::size_t depth = 0;
    for (auto key : path) {
        // Tested before the object check, so a null parent counts as null, not as a wrong kind.
        // Under nullTolerant, {"attributes": null} with the path attributes.credit gives nullptr,
        // while {} throws "Key attributes not found".
        if (current->is_null()) {
            if (allowsNull(mode))
                return nullptr;
            fail("Value at " + joined(path, depth == 0 ? 0 : depth - 1) + " is null");
        }
        if (!current->is_object())
            fail("Value at " + (depth == 0 ? std::string("(root)") : joined(path, depth - 1)) + " is " +
                 kindName(*current) + ", not an object");
        auto it = current->find(key);
        if (it == current->end()) {
            if (allowsMissing(mode))
                return nullptr;
            fail("Key " + joined(path, depth) + " not found");
        }
        current = &*it;
        ++depth;
    }
    // The loop tests a value only before going below it, so the last one needs its own null check.
    if (current->is_null()) {
        if (allowsNull(mode))
            return nullptr;
        fail("Value at " + joined(path, path.size()) + " is null");
    }
    return current;
}

std::optional<std::string> text(const Json& root, Path path, Mode mode) {
    const Json* v = typed(root, path, mode, "a text", [](const Json& j) { return j.is_string(); });
    return v ? std::optional(v->get<std::string>()) : std::nullopt;
}
std::optional<std::int64_t> integer(const Json& root, Path path, Mode mode) {
    const Json* v = typed(root, path, mode, "an integer", isInt64);
    return v ? std::optional(v->get<std::int64_t>()) : std::nullopt;
}
std::optional<bool> boolean(const Json& root, Path path, Mode mode) {
    const Json* v = typed(root, path, mode, "a boolean", [](const Json& j) { return j.is_boolean(); });
    return v ? std::optional(v->get<bool>()) : std::nullopt;
}
// Integers pass too and are converted, so 7 reads as 7.0; the integer reader doesn't accept 7.0 in
// turn.
std::optional<double> number(const Json& root, Path path, Mode mode) {
    const Json* v = typed(root, path, mode, "a number", [](const Json& j) { return j.is_number(); });
    return v ? std::optional(v->get<double>()) : std::nullopt;
}
const Json* array(const Json& root, Path path, Mode mode) {
    return typed(root, path, mode, "an array", [](const Json& j) { return j.is_array(); });
}
const Json* object(const Json& root, Path path, Mode mode) {
    return typed(root, path, mode, "an object", [](const Json& j) { return j.is_object(); });
}

// Required mode throws where the other modes may give none, so the dereference here and in the
// overloads below has a value.
std::string text(const Json& root, Path path) {
    return *text(root, path, Mode::required);
}
std::int64_t integer(const Json& root, Path path) {
    return *integer(root, path, Mode::required);
}
bool boolean(const Json& root, Path path) {
    return *boolean(root, path, Mode::required);
}
double number(const Json& root, Path path) {
    return *number(root, path, Mode::required);
}
const Json& array(const Json& root, Path path) {
    return *array(root, path, Mode::required);
}
const Json& object(const Json& root, Path path) {
    return *object(root, path, Mode::required);
}

// All or nothing: ["News", 3] gives none, while an empty array gives an empty list.
std::optional<std::vector<std::string>> textList(const Json* value) {
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<std::string> out;
    out.reserve(value->size());
    for (const auto& element : *value) {
        if (!element.is_string())
            return std::nullopt;
        out.push_back(element.get<std::string>());
    }
    return out;
}

std::optional<QDateTime> parseDate(std::string_view s) {
    return DateUtil::dateFromISO8601String(QString::fromUtf8(s.data(), qsizetype(s.size())));
}

std::optional<std::string> stringAttribute(const Json& resource, std::string_view name) {
    const Json* attributes = json::object(resource, "attributes");
    return attributes ? json::string(*attributes, name) : std::nullopt;
}

std::string requiredAttribute(const Json& resource, std::string_view name) {
    if (auto value = stringAttribute(resource, name))
        return *value;
    fail("Required attributes key " + std::string(name) + " not found.");
}

QDateTime dateAttributeRequired(const Json& resource, std::string_view name) {
    const std::string raw = requiredAttribute(resource, name);
    if (auto date = parseDate(raw))
        return *date;
    fail("Date with attribute key " + std::string(name) + " could not be parsed from raw value: " + raw);
}

// Follows relationships, name, data and id in turn, and gives none at the first step that yields
// nothing.
std::optional<std::string> singleChildId(const Json& resource, std::string_view name) {
    const Json* relationships = json::object(resource, "relationships");
    const Json* relationship = relationships ? json::object(*relationships, name) : nullptr;
    const Json* data = relationship ? json::object(*relationship, "data") : nullptr;
    return data ? json::string(*data, "id") : std::nullopt;
}

std::string singleChildIdRequired(const Json& resource, std::string_view name) {
    if (auto id = singleChildId(resource, name))
        return *id;
    fail("Relationship child of name " + std::string(name) + " not found");
}

// Skips elements that are no int64, where textList would reject the whole list. The result is
// empty both without a list and with an empty one.
std::vector<std::int64_t> intArray(const Json& object, std::string_view key) {
    std::vector<std::int64_t> out;
    if (const Json* list = json::array(object, key))
        for (const auto& element : *list)
            if (isInt64(element))
                out.push_back(element.get<std::int64_t>());
    return out;
}

// The level is tested first, so no description is built when errors aren't logged. File, function
// and line come from the error, not from this call.
void logAppError(const AppError& error) {
    if (Log::passes(LogLevel::error))
        Log::write(LogLevel::error, error.description(), error.file(), error.function(), error.line());
}

} // namespace ostrel::jsonread
