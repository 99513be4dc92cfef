#pragma once

#include "foundation/AppError.h"
#include "foundation/Json.h"

#include <QDateTime>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Typed reads at a path of keys, for the decoders of content resources. They throw the
// reader's AppError (serviceJSONParseError) on a failed read; each decoder's public entry
// turns that into a Result. The modes are the kinds of read every decoder speaks of:
//   required        missing fails, null fails
//   nullTolerant    missing fails, null gives none
//   missingTolerant missing gives none, null fails
//   lenient         missing or null gives none
// A value of another kind fails in every mode.
namespace ostrel::jsonread {

using Path = std::initializer_list<std::string_view>;
enum class Mode { required, nullTolerant, missingTolerant, lenient };

const ErrorDefinition& parseError();
[[noreturn]] void fail(std::string message);

/// The value at `path`, or null when the mode allows its absence.
const Json* at(const Json& root, Path path, Mode mode);

std::string text(const Json& root, Path path);
std::int64_t integer(const Json& root, Path path);
bool boolean(const Json& root, Path path);
double number(const Json& root, Path path); // an integer counts as a number
const Json& array(const Json& root, Path path);
const Json& object(const Json& root, Path path);

std::optional<std::string> text(const Json& root, Path path, Mode mode);
std::optional<std::int64_t> integer(const Json& root, Path path, Mode mode);
std::optional<bool> boolean(const Json& root, Path path, Mode mode);
std::optional<double> number(const Json& root, Path path, Mode mode);
const Json* array(const Json& root, Path path, Mode mode);
const Json* object(const Json& root, Path path, Mode mode);

/// Runs a read of an optional value and turns any failure into none: "failure dropped".
template <typename F> auto dropped(F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const AppError&) {
        return {};
    }
}

/// A list whose every element is a text, or none.
std::optional<std::vector<std::string>> textList(const Json* value);

/// A date attribute, in the app's one ISO form ("yyyy-MM-dd'T'HH:mm:ssxxx"); none otherwise.
std::optional<QDateTime> parseDate(std::string_view text);
inline constexpr const char* kDatePattern = "yyyy-MM-dd'T'HH:mm:ssxxx";

// Reads of one resource's id, attributes and relationships, each with a fixed rule for a
// member that is missing, null or of another kind.
std::optional<std::string> stringAttribute(const Json& resource,
                                           std::string_view name); // none on any failure
/// Fails with "Required attributes key <name> not found." when missing, null or no text.
std::string requiredAttribute(const Json& resource, std::string_view name);
/// Fails with "Date with attribute key <name> could not be parsed from raw value: <text>".
QDateTime dateAttributeRequired(const Json& resource, std::string_view name);
/// The id of a to-one relationship ("data" an object); none otherwise.
std::optional<std::string> singleChildId(const Json& resource, std::string_view name);
/// Fails with "Relationship child of name <name> not found".
std::string singleChildIdRequired(const Json& resource, std::string_view name);
/// The integers of the array at `key`, others skipped; empty without one.
std::vector<std::int64_t> intArray(const Json& object, std::string_view key);

/// Writes the error at error level, attributed to where it was made.
void logAppError(const AppError& error);

/// Runs a throwing decoder and hands back its value or its error.
template <typename T, typename F> Result<T> capture(F&& decode) {
    try {
        return decode();
    } catch (const AppError& error) {
        return error;
    }
}

} // namespace ostrel::jsonread
