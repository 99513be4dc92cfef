/*
 * Turns request parameters into a checked Query and refuses malformed or unknown input by throwing
 * an ApiError with status 400. parse stores filters without judging their names. An endpoint then
 * removes the filters it understands with take and takeList, and calls finish last to refuse what
 * is left. with works from a separate full copy of the parameters, so taking filters does not
 * alter the links it builds.
 */
#include "content/Query.h"

#include "content/Resources.h"

#include <algorithm>

namespace sandbox::content {

namespace {

// Keeps empty items: "a,,b" gives three, and an empty text gives one empty item. parse relies on
// this to refuse a sort such as "title,".
std::vector<std::string> splitList(const std::string& text, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(by, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return out;
}

[[noreturn]] void refuse(const std::string& detail) {
    throw ApiError(400, "Invalid Query Parameter", detail);
}

} // namespace

std::optional<long long> wholeNumber(const std::string& text) {
    // At most 18 characters, sign included, fit into a long long, so stoll cannot overflow.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    // Checking the digits here refuses " 5", "+5" and "5x", which stoll alone would accept; "007"
    // passes as 7.
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return std::nullopt;
    return std::stoll(text);
}

std::string encodeQuery(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == ',')
            out += static_cast<char>(c);
        else {
            out += '%';
            // The two halves of the byte each give a digit: '[' is 0x5B and becomes %5B. The
            // unsigned type keeps both positions within 0 to 15.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

Query Query::parse(const httplib::Request& req, int defaultPageSize, int maxPageSize) {
    Query q;
    q.m_pageSize = defaultPageSize;
    std::set<std::string> seen;
    for (const auto& [key, value] : req.params) {
        if (!seen.insert(key).second)
            refuse("the parameter " + key + " is given more than once");
        q.m_all.emplace_back(key, value);
        if (key.rfind("fields[", 0) == 0 && key.back() == ']') {
            // For fields[show], 12 characters less 7 for the prefix and 1 for the bracket leave
            // the 4 of show.
            const std::string type = key.substr(7, key.size() - 8);
            const TypeSchema* schema = schemaFor(type);
            if (!schema)
                refuse("fields names an unknown type: " + type);
            auto& set = q.m_fields[type];
            for (const auto& field : splitList(value, ',')) {
                if (std::find(schema->attributes.begin(), schema->attributes.end(), field) ==
                        schema->attributes.end() &&
                    std::find(schema->relationships.begin(), schema->relationships.end(), field) ==
                        schema->relationships.end())
                    refuse(type + " has no field " + (field.empty() ? std::string("(empty)") : field));
                set.insert(field);
            }
        } else if (key == "include") {
            for (const auto& path : splitList(value, ',')) {
                auto steps = splitList(path, '.');
                // Steps are checked one by one; whether they fit together as a path is not decided
                // here.
                for (const auto& step : steps)
                    if (!isRelationshipName(step))
                        refuse("include names an unknown relationship: " + path);
                q.m_includes.push_back(std::move(steps));
            }
        } else if (key == "sort") {
            for (const auto& field : splitList(value, ',')) {
                // "-title" becomes title, descending; a lone "-" leaves an empty name and is
                // refused.
                const bool descending = !field.empty() && field[0] == '-';
                const std::string name = descending ? field.substr(1) : field;
                if (name.empty())
                    refuse("sort names an empty field");
                q.m_sort.emplace_back(name, descending);
            }
        } else if (key == "derivatives") {
            for (const auto& name : splitList(value, ',')) {
                if (!derivativeSize(name))
                    refuse("no such image derivative: " + name);
                q.m_derivatives.push_back(name);
            }
        } else if (key == "page[number]" || key == "page[size]" || key == "page[offset]" ||
                   key == "page[limit]") {
            const auto n = wholeNumber(value);
            if (!n)
                refuse(key + " must be a whole number");
            if (key == "page[number]") {
                if (*n < 1 || *n > 1000000)
                    refuse("page[number] starts at 1");
                q.m_pageNumber = static_cast<int>(*n);
            } else if (key == "page[size]") {
                if (*n < 1 || *n > maxPageSize)
                    refuse("page[size] must lie from 1 to " + std::to_string(maxPageSize));
                q.m_pageSize = static_cast<int>(*n);
            } else if (key == "page[offset]") {
                if (*n < 0)
                    refuse("page[offset] cannot be negative");
                q.m_offset = *n;
            } else {
                if (*n < 1 || *n > maxPageSize)
                    refuse("page[limit] must lie from 1 to " + std::to_string(maxPageSize));
                q.m_limit = *n;
            }
            // Set only for parameters the client sent, so the default page size does not trip
            // noSortOrPage.
            q.m_hasPage = true;
        } else if (key.rfind("filter[", 0) == 0 && key.back() == ']') {
            // The brackets stay in the key: filter[genre] is stored as [genre], the form that take
            // and takeList look up.
            q.m_filters[key.substr(6)] = value;
        } else {
            refuse("unknown parameter " + key);
        }
    }
    return q;
}

std::optional<std::string> Query::take(const std::string& key) {
    auto it = m_filters.find(key);
    if (it == m_filters.end())
        return std::nullopt;
    // Copied first, because erase destroys the entry.
    auto value = it->second;
    m_filters.erase(it);
    return value;
}

// With the prefix [id], the keys [id][0] and [id][1] form one list. No match gives nullopt, never
// an empty list.
std::optional<std::vector<std::string>> Query::takeList(const std::string& prefix) {
    // Keyed by number, so index 10 comes after 2; as text it would come before.
    std::map<long long, std::string> items;
    for (auto it = m_filters.begin(); it != m_filters.end();) {
        if (it->first.rfind(prefix + "[", 0) == 0 && it->first.back() == ']') {
            const auto index =
                wholeNumber(it->first.substr(prefix.size() + 1, it->first.size() - prefix.size() - 2));
            if (!index || *index < 0 || *index > 10000)
                refuse("filter" + it->first + " needs a list index");
            items[*index] = it->second;
            // erase returns the next entry, so only the other branch advances.
            it = m_filters.erase(it);
        } else {
            ++it;
        }
    }
    if (items.empty())
        return std::nullopt;
    std::vector<std::string> out;
    for (const auto& [index, value] : items) {
        // Indexes must run from 0 without gaps: given 0 and 2, out holds one value when 2 arrives,
        // and index 1 is reported.
        if (index != static_cast<long long>(out.size()))
            refuse("filter" + prefix + " skips index " + std::to_string(out.size()));
        out.push_back(value);
    }
    return out;
}

void Query::finish() const {
    if (!m_filters.empty())
        refuse("unknown filter filter" + m_filters.begin()->first);
}

void Query::noSortOrPage() const {
    if (!m_sort.empty() || m_hasPage)
        refuse("this endpoint takes no sort or page");
}

// Replaces values in place and appends new keys, but cannot drop a parameter. Setting page[number]
// to 2 in page[number]=1&sort=title gives ?page%5Bnumber%5D=2&sort=title. Without parameters or
// changes the result is empty, with no question mark.
std::string Query::with(const std::vector<std::pair<std::string, std::string>>& changes) const {
    std::string out;
    const auto add = [&](const std::string& key, const std::string& value) {
        out += out.empty() ? "?" : "&";
        out += encodeQuery(key) + "=" + encodeQuery(value);
    };
    for (const auto& [key, value] : m_all) {
        // The capture gives key a new name because C++17 lambdas cannot capture a structured
        // binding directly.
        const auto changed = std::find_if(changes.begin(), changes.end(),
                                          [&key = key](const auto& c) { return c.first == key; });
        add(key, changed == changes.end() ? value : changed->second);
    }
    for (const auto& [key, value] : changes)
        if (std::none_of(m_all.begin(), m_all.end(),
                         [&key = key](const auto& kv) { return kv.first == key; }))
            add(key, value);
    return out;
}

} // namespace sandbox::content
