#pragma once

#include "store/Entity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

/// A typed condition on the records of one entity, compiled to SQL with bound values.
/// Column names come from the entity's declaration and are checked against it; values never
/// become part of the statement text. An empty filter matches every record.
class Filter {
public:
    Filter() = default;
    explicit Filter(const EntityInfo& entity)
        : m_entity(&entity) {}
    template <typename T> static Filter of() { return Filter(T::entity()); }

    /// column = value; a null value tests for null.
    Filter& eq(std::string_view column, SqlValue value);
    Filter& isNull(std::string_view column);
    Filter& notNull(std::string_view column);
    Filter& lessThan(std::string_view column, SqlValue value);
    Filter& atLeast(std::string_view column, SqlValue value);
    /// The record that `column` points at has `targetColumn` = value ("show.id" = ...).
    Filter& referenceEq(std::string_view column, std::string_view targetColumn, SqlValue value);
    Filter& rowIn(const std::vector<RowId>& rows);
    /// As the owner of `link`, the record has no member.
    Filter& noMembers(const Link& link);
    /// As a member of `link`, no owner holds the record.
    Filter& notMember(const Link& link);
    /// As a member of `link`, at least one owner holds the record.
    Filter& isMember(const Link& link);
    /// No record of `among` (a filter on another entity) points at this one through `column`.
    Filter& noReferrers(const Filter& among, std::string_view column);
    /// At least one record of `among` points at this one through `column`.
    Filter& hasReferrers(const Filter& among, std::string_view column);
    Filter& hasReferrers(const EntityInfo& other, std::string_view column) {
        return hasReferrers(Filter(other), column);
    }
    Filter& noReferrers(const EntityInfo& other, std::string_view column) {
        return noReferrers(Filter(other), column);
    }
    /// At least one of the two filters (on this entity) holds.
    Filter& either(const Filter& a, const Filter& b);
    Filter& all(const Filter& other);

    const EntityInfo* entity() const { return m_entity; }
    bool empty() const { return m_clauses.empty(); }
    /// The condition with ? placeholders, qualified by the entity's table; "1" when empty.
    std::string sql() const;
    std::vector<SqlValue> params() const;
    /// A readable rendering for log lines.
    std::string description() const;

private:
    struct Clause {
        std::string sql;
        std::vector<SqlValue> params;
    };
    const EntityInfo& requireEntity() const;
    std::string qualified(std::string_view column) const;
    void add(std::string sql, std::vector<SqlValue> params = {});
    Filter& memberClause(const Link& link, bool negate);
    Filter& referrerClause(const Filter& among, std::string_view column, bool negate);

    const EntityInfo* m_entity = nullptr;
    std::vector<Clause> m_clauses;
};

/// One sort key.
struct Sort {
    std::string column;
    bool ascending = true;
};

} // namespace ostrel
