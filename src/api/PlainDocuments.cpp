/*
 * Parses response bytes into the document types and reads single members out of plain JSON
 * objects. The parsers run json::parse, check the root's kind where the type depends on it, and
 * report failure as a returned error or as none. Apart from getStringRequired, the getters fall
 * back to none, a default or an empty container, which keeps the page figures of a search answer
 * readable when members are absent.
 */
#include "api/PlainDocuments.h"

#include "api/JsonRead.h"
#include "foundation/ErrorDefinitions.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrel {
namespace getters {

Result<std::string> getStringRequired(const Json& object, std::string_view key) {
    if (auto s = json::string(object, key))
        return *s;
    return AllErrorDefinitions::dataModelError.makeError("Required value was null: " + std::string(key));
}
std::optional<std::string> getString(const Json& object, std::string_view key) {
    return json::string(object, key);
}
std::string getString(const Json& object, std::string_view key, std::string defaultValue) {
    return json::string(object, key).value_or(std::move(defaultValue));
}
std::optional<bool> getBool(const Json& object, std::string_view key) {
    return json::boolean(object, key);
}
bool getBool(const Json& object, std::string_view key, bool defaultValue) {
    return json::boolean(object, key).value_or(defaultValue);
}
// Gives none only when the member is missing or is no number, so the overload with a default uses
// it in those cases alone. For example, 2.9 gives 2, -3 gives 0, and the text "7" gives none.
std::optional<std::uint64_t> getUInt64(const Json& object, std::string_view key) {
    const Json* v = json::member(object, key);
    if (!v || !v->is_number())
        return std::nullopt;
    // Unsigned is tested first because is_number_integer also holds for unsigned values, and one
    // above the int64 maximum would turn negative there and read as 0.
    if (v->is_number_unsigned())
        return v->get<std::uint64_t>();
    if (v->is_number_integer())
        return v->get<std::int64_t>() < 0 ? 0 : std::uint64_t(v->get<std::int64_t>());
    const double d = std::trunc(v->get<double>());
    // The negated comparison also catches NaN. Converting a double beyond the target's range is
    // undefined, so the limit below sits at 1.8e19, just under 2^64 (about 1.845e19).
    if (!(d > 0) || !std::isfinite(d))
        return 0;
    return d >= 1.8e19 ? 0 : std::uint64_t(d);
}
std::uint64_t getUInt64(const Json& object, std::string_view key, std::uint64_t defaultValue) {
    return getUInt64(object, key).value_or(defaultValue);
}
Json getDictionary(const Json& object, std::string_view key) {
    const Json* v = json::object(object, key);
    return v ? *v : Json::object();
}
std::vector<Json> getAnyArray(const Json& object, std::string_view key) {
    const Json* v = json::array(object, key);
    return v ? std::vector<Json>(v->begin(), v->end()) : std::vector<Json>{};
}
std::vector<Json> getDictionaryArray(const Json& object, std::string_view key) {
    std::vector<Json> all = getAnyArray(object, key);
    // One element of another kind empties the whole list: 20 hits with a single null among them
    // give no hits.
    for (const auto& element : all)
        if (!element.is_object())
            return {};
    return all;
}
std::vector<std::string> getStringArray(const Json& object, std::string_view key) {
    return jsonread::textList(json::array(object, key)).value_or(std::vector<std::string>{});
}

} // namespace getters

std::optional<PlainDocument> PlainDocument::fromRoot(const Json& root) {
    // The member for the other root kind keeps its empty default.
    PlainDocument d;
    if (root.is_object())
        d.rootDictionary = root;
    else if (root.is_array())
        d.rootArray = root;
    else
        return std::nullopt;
    return d;
}

namespace {
Result<PlainDocument> expecting(const std::optional<QByteArray>& bytes, bool object) {
    const ErrorDefinition& parse = AllErrorDefinitions::serviceJSONParseError;
    if (!bytes)
        return parse.makeError(object ? "No data found.  Expecting a root object."
                                      : "No data found.  Expecting a root array.");
    auto root = json::parse(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    if (!root)
        return parse.makeError("Failed to parse JSONDocument", {}, root.error());
    // A wrong root kind gives the same outer message as unparsable text; the nested error names
    // the kind that was expected.
    if (object ? !root->is_object() : !root->is_array())
        return parse.makeError(
            "Failed to parse JSONDocument", {},
            parse.makeError(object ? "Expecting a root object" : "Expecting a root array"));
    return *PlainDocument::fromRoot(*root);
}
} // namespace

Result<PlainDocument> PlainDocument::expectingRootObject(const std::optional<QByteArray>& bytes) {
    return expecting(bytes, true);
}
Result<PlainDocument> PlainDocument::expectingRootArray(const std::optional<QByteArray>& bytes) {
    return expecting(bytes, false);
}

Result<PlainDocument> openIdmDocument(const std::optional<QByteArray>& bytes) {
    // Used for absent bytes and for a root that is not an object; text that fails to parse returns
    // the parser's own error.
    const AppError notAnObject = AllErrorDefinitions::idmServiceError.makeError("JSON Parsing Failure");
    if (!bytes)
        return notAnObject;
    auto root = json::parse(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    if (!root)
        return root.error();
    if (!root->is_object())
        return notAnObject;
    return *PlainDocument::fromRoot(*root);
}

PageDescriptor AlgoliaDocument::pageDescriptor() const {
    const std::uint64_t p = page(), perPage = hitsPerPage();
    // Dividing first detects overflow before the product is taken, and the zero check prevents a
    // division by zero. Page 3 with 20 per page gives offset 60.
    const std::uint64_t offset = perPage != 0 && p > std::numeric_limits<std::uint64_t>::max() / perPage
                                     ? std::numeric_limits<std::uint64_t>::max()
                                     : p * perPage;
    return {offset, perPage, nbHits()};
}

std::optional<AlgoliaDocument> AlgoliaDocument::fromBody(const QByteArray& body) {
    auto root = json::parse(std::string_view(body.constData(), std::size_t(body.size())));
    if (!root || !root->is_object())
        return std::nullopt;
    return AlgoliaDocument{std::move(root).value()};
}

Result<JSONValueDocument> JSONValueDocument::parse(const QByteArray& bytes) {
    auto root = json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!root)
        return root.error();
    return JSONValueDocument{std::move(root).value()};
}

Result<JSONAPIDocument> JSONAPIDocument::parse(const QByteArray& bytes) {
    auto root = json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!root)
        return root.error();
    using namespace jsonread;
    // The reads of "included", "errors" and "version" throw, and capture returns that as the
    // error, so no half-filled document gets out.
    return capture<JSONAPIDocument>([&] {
        JSONAPIDocument d;
        Json& doc = root.value();
        if (doc.is_object() && doc.contains("data")) {
            Json& data = doc["data"];
            // A lone resource becomes a list of one, so builders loop the same way for both
            // shapes. The content is moved out of root, so "data" must not be read again below.
            if (data.is_array())
                d.resources.assign(std::make_move_iterator(data.begin()),
                                   std::make_move_iterator(data.end()));
            else
                d.resources.push_back(std::move(data));
        }
        if (const Json* included = array(doc, {"included"}, Mode::missingTolerant))
            d.included.assign(included->begin(), included->end());
        if (const Json* errors = array(doc, {"errors"}, Mode::missingTolerant))
            d.errors.assign(errors->begin(), errors->end());
        if (const Json* links = json::member(doc, "links"))
            d.links = *links;
        if (const Json* meta = json::member(doc, "meta")) {
            d.meta = *meta;
            const std::int64_t count = meta->is_object() ? json::integer(*meta, "count").value_or(0) : 0;
            // Casting a negative count would wrap, turning -1 into 2^64 - 1, so it is cut to 0
            // first. A document without "meta" keeps count 0 and no version.
            d.count = count < 0 ? 0 : std::uint64_t(count);
            d.version = text(*meta, {"version"});
        }
        return d;
    });
}

} // namespace ostrel
