#pragma once

#include "api/ServiceVocabulary.h"
#include "foundation/Json.h"
#include "foundation/Result.h"

#include <QByteArray>

// These documents hold JSON values themselves, so the whole reader is needed here.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

/// Typed reads of an object that fall back rather than fail, for bodies that are not JSON:API.
/// Only getStringRequired fails: dataModelError, "Required value was null: <key>".
namespace getters {
Result<std::string> getStringRequired(const Json& object, std::string_view key);
std::optional<std::string> getString(const Json& object, std::string_view key);
std::string getString(const Json& object, std::string_view key, std::string defaultValue);
std::optional<bool> getBool(const Json& object, std::string_view key);
bool getBool(const Json& object, std::string_view key, bool defaultValue);
/// A non-negative whole number; negative or out of range reads as 0, a fraction is cut.
std::optional<std::uint64_t> getUInt64(const Json& object, std::string_view key);
std::uint64_t getUInt64(const Json& object, std::string_view key, std::uint64_t defaultValue);
Json getDictionary(const Json& object, std::string_view key); // empty object when absent
std::vector<Json> getAnyArray(const Json& object, std::string_view key);
/// Empty unless every element is an object (or a text).
std::vector<Json> getDictionaryArray(const Json& object, std::string_view key);
std::vector<std::string> getStringArray(const Json& object, std::string_view key);
} // namespace getters

/// A JSON body whose top level is an object or an array.
struct PlainDocument {
    Json rootDictionary = Json::object();
    Json rootArray = Json::array();

    /// None unless `root` is an object or an array.
    static std::optional<PlainDocument> fromRoot(const Json& root);
    static Result<PlainDocument> expectingRootObject(const std::optional<QByteArray>& bytes);
    static Result<PlainDocument> expectingRootArray(const std::optional<QByteArray>& bytes);
};

/// An identity-service answer: an object, or idmServiceError "JSON Parsing Failure".
Result<PlainDocument> openIdmDocument(const std::optional<QByteArray>& bytes);

/// A page of search hits.
struct AlgoliaDocument {
    Json root = Json::object();
    std::uint64_t page() const { return getters::getUInt64(root, "page", 0); }
    std::uint64_t hitsPerPage() const { return getters::getUInt64(root, "hitsPerPage", 0); }
    std::uint64_t nbHits() const { return getters::getUInt64(root, "nbHits", 0); }
    std::vector<Json> hits() const { return getters::getDictionaryArray(root, "hits"); }
    /// The offset page × hitsPerPage saturates instead of wrapping.
    PageDescriptor pageDescriptor() const;
    /// None unless the body is a JSON object.
    static std::optional<AlgoliaDocument> fromBody(const QByteArray& body);
};

/// Any JSON body as its root value.
struct JSONValueDocument {
    Json root;
    static Result<JSONValueDocument> parse(const QByteArray& bytes);
};

/// A content API document of the versioned road, read whole.
struct JSONAPIDocument {
    std::vector<Json> resources;
    std::vector<Json> included;
    std::optional<Json> links;
    std::vector<Json> errors;
    std::optional<Json> meta;
    std::uint64_t count = 0; // negative or unreadable reads as 0
    std::optional<std::string> version;

    /// Fails on no JSON, on "included" or "errors" that are no list, and on "meta" without a
    /// text "version".
    static Result<JSONAPIDocument> parse(const QByteArray& bytes);
};

} // namespace ostrel
