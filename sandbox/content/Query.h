#pragma once

#include <httplib.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sandbox::content {

/// A request the server refuses, with the HTTP status and the JSON:API error it answers with.
struct ApiError : std::runtime_error {
    ApiError(int status, std::string title, const std::string& detail)
        : std::runtime_error(detail)
        , status(status)
        , title(std::move(title)) {}
    int status;
    std::string title;
};

/// The JSON:API query of one request: sparse field sets, include paths, filters, sort, page and
/// the image derivatives. Parsing refuses what a JSON:API server refuses: a repeated or unknown
/// parameter, a field or relationship that does not exist, a page that is not a positive number.
class Query {
public:
    static Query parse(const httplib::Request& req, int defaultPageSize = 20, int maxPageSize = 10000);

    const std::map<std::string, std::set<std::string>>& fields() const { return m_fields; }
    const std::vector<std::vector<std::string>>& includes() const { return m_includes; }
    const std::vector<std::pair<std::string, bool>>& sort() const { return m_sort; } // field, descending
    const std::vector<std::string>& derivatives() const { return m_derivatives; }
    int pageNumber() const { return m_pageNumber; }
    int pageSize() const { return m_pageSize; }
    bool hasPage() const { return m_hasPage; }
    std::optional<long long> pageOffset() const { return m_offset; }
    std::optional<long long> pageLimit() const { return m_limit; }

    /// Takes a filter by its key without the leading "filter" (for example "[show][operator]").
    std::optional<std::string> take(const std::string& key);
    /// Takes every "[name][value][i]" of a list filter, in index order; refuses gaps.
    std::optional<std::vector<std::string>> takeList(const std::string& prefix);
    /// Refuses the filters that the endpoint did not take.
    void finish() const;
    /// Refuses every filter, for endpoints that take none.
    void noFilters() const { finish(); }
    /// Refuses includes, sort and paging for endpoints that have none.
    void noSortOrPage() const;

    /// The query string as received, with some parameters set anew, for paging links.
    std::string with(const std::vector<std::pair<std::string, std::string>>& changes) const;

private:
    std::map<std::string, std::set<std::string>> m_fields;
    std::vector<std::vector<std::string>> m_includes;
    std::vector<std::pair<std::string, bool>> m_sort;
    std::vector<std::string> m_derivatives;
    std::map<std::string, std::string> m_filters; // key after "filter" -> value
    std::vector<std::pair<std::string, std::string>> m_all;
    int m_pageNumber = 1;
    int m_pageSize = 20;
    bool m_hasPage = false;
    std::optional<long long> m_offset, m_limit;
};

/// Whole number from decimal text: digits with an optional minus sign, nothing else.
std::optional<long long> wholeNumber(const std::string& text);
/// Percent-encodes a query key or value.
std::string encodeQuery(const std::string& text);

} // namespace sandbox::content
