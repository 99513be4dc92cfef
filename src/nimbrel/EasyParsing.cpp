/*
 * Reads typed values out of JSON objects whose fields may be missing, null or of another type. The
 * readers look a key up through present, which treats null like a missing key, then check or
 * convert the value. Those with a failed flag report trouble by setting it and returning nothing
 * or the default. With allowEmpty a missing key is no failure, but a value of an unusable type
 * still is.
 */
#include "nimbrel/EasyParsing.h"

#include "foundation/Text.h"

#include <QRegularExpression>
#include <QString>

#include <cctype>
#include <cstdlib>

namespace ostrel::easy {

// The pointer refers into d, so it holds only while d lives and is not changed. A d that is no
// object gives null instead of an error.
const Json* present(const Json& d, std::string_view key) {
    if (!d.is_object())
        return nullptr;
    auto it = d.find(key);
    if (it == d.end() || it->is_null())
        return nullptr;
    return &*it;
}

namespace {
// The flag is only ever set, never cleared, so one flag can gather the failures of several reads;
// the caller must start it at false. Null means the caller doesn't care.
void fail(bool* failed) {
    if (failed)
        *failed = true;
}
bool isKind(const Json& v, Kind k) {
    switch (k) {
    case Kind::string:
        return v.is_string();
    case Kind::number:
        return v.is_number();
    case Kind::boolean:
        return v.is_boolean();
    case Kind::array:
        return v.is_array();
    case Kind::object:
        return v.is_object();
    }
    return false;
}
} // namespace

// Strings come back without quotes, null as nothing, and other values as their JSON text: 5 gives
// "5" and [1,2] gives "[1,2]".
std::optional<std::string> asText(const Json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return std::nullopt;
    return v.dump();
}

std::optional<std::string> asText(const Json& d, std::string_view key) {
    const Json* v = present(d, key);
    return v ? asText(*v) : std::nullopt;
}

// Skips spaces, one sign and leading zeros, then judges by a single character: " -007" stops at
// '7' and is true, "00" runs out and is false, "yes" is true and "no" false.
bool textBool(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    while (i < s.size() && s[i] == '0')
        ++i;
    if (i >= s.size())
        return false;
    const char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::optional<std::string> string(const Json& d, std::string_view key, bool allowEmpty, bool* failed) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return std::nullopt;
    }
    // Numbers and booleans are not converted here; they count as failures, unlike in asText.
    if (v->is_string() && (allowEmpty || !v->get_ref<const std::string&>().empty()))
        return v->get<std::string>();
    fail(failed);
    return std::nullopt;
}

std::optional<double> number(const Json& d, std::string_view key, bool allowEmpty, bool* failed) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return std::nullopt;
    }
    if (v->is_number())
        return v->get<double>();
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        char* end = nullptr;
        const double value = std::strtod(s.c_str(), &end);
        size_t i = 0;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        // Tests the first character after the spaces, because strtod also accepts words such as
        // "inf" and "nan".
        const bool hexOrWord = i < s.size() && !(std::isdigit(static_cast<unsigned char>(s[i])) ||
                                                 s[i] == '+' || s[i] == '-' || s[i] == '.');
        // Only the start has to be numeric: "12px" gives 12. An empty string converts nothing and
        // fails even with allowEmpty.
        if (end != s.c_str() && !hexOrWord)
            return value;
    }
    fail(failed);
    return std::nullopt;
}

std::optional<Json> array(const Json& d, std::string_view key, bool allowEmpty, bool* failed,
                          std::optional<Kind> itemKind) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return std::nullopt;
    }
    if (!v->is_array() || (v->empty() && !allowEmpty)) {
        fail(failed);
        return std::nullopt;
    }
    // One item of the wrong kind rejects the whole array. A null item does so too, since no kind
    // matches null.
    if (itemKind)
        for (const Json& item : *v)
            if (!isKind(item, *itemKind)) {
                fail(failed);
                return std::nullopt;
            }
    return *v;
}

std::optional<Json> dictionary(const Json& d, std::string_view key, bool allowEmpty, bool* failed) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return std::nullopt;
    }
    if (v->is_object() && (allowEmpty || !v->empty()))
        return *v;
    fail(failed);
    return std::nullopt;
}

std::optional<Json> objectOfKinds(const Json& d, std::string_view key, const std::vector<Kind>& kinds,
                                  bool allowEmpty, bool* failed) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return std::nullopt;
    }
    // A value has just one kind, so the order of kinds doesn't affect the result; an empty list
    // fails for whatever is present.
    for (Kind k : kinds) {
        if (!isKind(*v, k))
            continue;
        if (allowEmpty)
            return *v;
        // Numbers and booleans have no empty form, so 0 and false pass even without allowEmpty.
        const bool empty = ((k == Kind::array || k == Kind::object) && v->empty()) ||
                           (k == Kind::string && v->get_ref<const std::string&>().empty());
        if (empty) {
            fail(failed);
            return std::nullopt;
        }
        return *v;
    }
    fail(failed);
    return std::nullopt;
}

bool boolean(const Json& d, std::string_view key, bool allowEmpty, bool defaultValue, bool* failed) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return defaultValue;
    }
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0;
    // Text never fails: "maybe" simply reads as false, and the default is not used.
    if (v->is_string())
        return textBool(v->get_ref<const std::string&>());
    fail(failed);
    return defaultValue;
}

unsigned enumeration(const Json& d, std::string_view key, bool allowEmpty, unsigned defaultValue,
                     const std::vector<std::pair<std::string, unsigned>>& map, unsigned options,
                     bool* failed) {
    const Json* v = present(d, key);
    if (!v) {
        if (!allowEmpty)
            fail(failed);
        return defaultValue;
    }
    // A number is taken as the value itself, without a look at the map: 2 gives 2 and 2.7 gives 2.
    if (v->is_number())
        return static_cast<unsigned>(v->get<double>());
    if (!v->is_string()) {
        fail(failed);
        return defaultValue;
    }
    const bool ci = options & caseInsensitive;
    const std::string text = ci ? ostrel::text::asciiLowercase(v->get<std::string>()) : v->get<std::string>();
    // The first matching entry wins, so order matters for the looser options: with prefix, "live"
    // listed before "livestream" also takes the text "livestream".
    for (const auto& [rawKey, value] : map) {
        // An entry is a regular expression only when framed by backslashes with something between
        // them; other entries are compared as plain text even with the pattern option.
        if ((options & pattern) && rawKey.size() > 2 && rawKey.front() == '\\' && rawKey.back() == '\\') {
            QRegularExpression::PatternOptions po = QRegularExpression::MultilineOption;
            if (ci)
                po |= QRegularExpression::CaseInsensitiveOption;
            QRegularExpression re(QString::fromStdString(rawKey.substr(1, rawKey.size() - 2)), po);
            // Matches the text as it was received, leaving case to the expression's own option. An
            // expression that doesn't compile is passed over and the next entry is tried.
            if (re.isValid() && re.match(QString::fromStdString(v->get<std::string>())).hasMatch())
                return value;
            continue;
        }
        const std::string k = ci ? ostrel::text::asciiLowercase(rawKey) : rawKey;
        bool match;
        // If several options are set, prefix goes before suffix and suffix before contains; with
        // none of them the whole text must be equal.
        if (options & prefix)
            match = text.starts_with(k);
        else if (options & suffix) {
            const auto at = text.find(k);
            match = at != std::string::npos && at + k.size() == text.size();
        } else if (options & contains)
            match = text.find(k) != std::string::npos;
        else
            match = text == k;
        if (match)
            return value;
    }
    // Text that matches no entry is a failure even with allowEmpty, though the caller still gets
    // the default.
    fail(failed);
    return defaultValue;
}

} // namespace ostrel::easy
