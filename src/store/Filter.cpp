/*
 * Builds a condition as a list of clauses, each holding SQL text and the values for its ?
 * placeholders. The condition methods append clauses and return the filter for chaining; sql()
 * joins the texts with AND and params() concatenates the values in the same order, so the two
 * results belong together. Columns are looked up in an entity's declaration as the filter is
 * built, so an undeclared name throws there and not when the statement runs.
 */
#include "store/Filter.h"

#include <nlohmann/json.hpp>

namespace ostrel {

// A default-constructed filter has no entity and still works as "match everything", because sql()
// and params() never come through here.
const EntityInfo& Filter::requireEntity() const {
    if (!m_entity)
        throw std::logic_error("A filter with conditions needs its entity");
    return *m_entity;
}

// The table prefix keeps a column unambiguous once the clause sits inside a subquery over another
// table.
std::string Filter::qualified(std::string_view column) const {
    const EntityInfo& e = requireEntity();
    return sqlName(e.table()) + "." + sqlName(e.column(column).name);
}

void Filter::add(std::string sql, std::vector<SqlValue> params) {
    m_clauses.push_back({std::move(sql), std::move(params)});
}

Filter& Filter::eq(std::string_view column, SqlValue value) {
    // In SQL "= NULL" is never true, so null becomes IS NULL, which binds no value.
    if (std::holds_alternative<std::monostate>(value))
        return isNull(column);
    add(qualified(column) + " = ?", {std::move(value)});
    return *this;
}

Filter& Filter::isNull(std::string_view column) {
    add(qualified(column) + " IS NULL");
    return *this;
}

Filter& Filter::notNull(std::string_view column) {
    add(qualified(column) + " IS NOT NULL");
    return *this;
}

// A null column matches neither this nor atLeast(), since comparing NULL is never true.
Filter& Filter::lessThan(std::string_view column, SqlValue value) {
    add(qualified(column) + " < ?", {std::move(value)});
    return *this;
}

Filter& Filter::atLeast(std::string_view column, SqlValue value) {
    add(qualified(column) + " >= ?", {std::move(value)});
    return *this;
}

Filter& Filter::referenceEq(std::string_view column, std::string_view targetColumn, SqlValue value) {
    const ColumnInfo& c = requireEntity().column(column);
    if (!c.target)
        throw std::logic_error(c.name + " is not a reference");
    // The inner filter checks targetColumn against the target's declaration and handles null
    // through eq(). With column "show" of table "episode" referring to table "show", target column
    // "id" gives "episode"."show" IN (SELECT row FROM "show" WHERE "show"."id" = ?).
    Filter inner(*c.target());
    inner.eq(targetColumn, std::move(value));
    add(qualified(column) + " IN (SELECT row FROM " + sqlName(c.target()->table()) + " WHERE " + inner.sql() +
            ")",
        inner.params());
    return *this;
}

Filter& Filter::rowIn(const std::vector<RowId>& rows) {
    // The whole list is bound as one JSON text, so rows 3 and 5 become [3,5] and the statement
    // text stays the same for any length. An empty list becomes [] and matches nothing.
    add(sqlName(requireEntity().table()) + ".row IN (SELECT value FROM json_each(?))",
        {nlohmann::json(rows).dump()});
    return *this;
}

Filter& Filter::noMembers(const Link& link) {
    // Entities are compared by address, so each must be one shared object, not a copy.
    if (&link.owner() != &requireEntity())
        throw std::logic_error(link.table() + " is not owned by " + requireEntity().table());
    add("NOT EXISTS (SELECT 1 FROM " + sqlName(link.table()) +
        " WHERE owner = " + sqlName(m_entity->table()) + ".row)");
    return *this;
}

Filter& Filter::notMember(const Link& link) {
    return memberClause(link, true);
}

Filter& Filter::isMember(const Link& link) {
    return memberClause(link, false);
}

Filter& Filter::memberClause(const Link& link, bool negate) {
    if (&link.member() != &requireEntity())
        throw std::logic_error(link.table() + " does not hold " + requireEntity().table());
    add(std::string(negate ? "NOT " : "") + "EXISTS (SELECT 1 FROM " + sqlName(link.table()) +
        " WHERE member = " + sqlName(m_entity->table()) + ".row)");
    return *this;
}

Filter& Filter::noReferrers(const Filter& among, std::string_view column) {
    return referrerClause(among, column, true);
}

Filter& Filter::hasReferrers(const Filter& among, std::string_view column) {
    return referrerClause(among, column, false);
}

Filter& Filter::referrerClause(const Filter& among, std::string_view column, bool negate) {
    const EntityInfo& other = among.requireEntity();
    const ColumnInfo& c = other.column(column);
    // The target is tested before it is called, as a plain attribute has none.
    if (!c.target || c.target() != &requireEntity())
        throw std::logic_error(other.table() + "." + c.name + " does not refer to " + m_entity->table());
    // An empty `among` renders as "1", so any referring row then counts. Its values must travel
    // with the embedded text.
    add(std::string(negate ? "NOT " : "") + "EXISTS (SELECT 1 FROM " + sqlName(other.table()) + " WHERE " +
            sqlName(other.table()) + "." + sqlName(c.name) + " = " + sqlName(m_entity->table()) +
            ".row AND " + among.sql() + ")",
        among.params());
    return *this;
}

Filter& Filter::either(const Filter& a, const Filter& b) {
    auto params = a.params();
    auto more = b.params();
    params.insert(params.end(), more.begin(), more.end());
    // The outer parentheses stop a neighbouring AND from binding to one half of the OR; values of
    // `a` precede those of `b`, as in the text.
    add("((" + a.sql() + ") OR (" + b.sql() + "))", std::move(params));
    return *this;
}

Filter& Filter::all(const Filter& other) {
    // Tested before the entities are compared, so an empty filter without an entity can be joined.
    if (other.empty())
        return *this;
    if (other.m_entity != &requireEntity())
        throw std::logic_error("Filters of different entities cannot be joined");
    m_clauses.insert(m_clauses.end(), other.m_clauses.begin(), other.m_clauses.end());
    return *this;
}

std::string Filter::sql() const {
    // A constant true condition lets callers place the result directly after WHERE or AND.
    if (m_clauses.empty())
        return "1";
    std::string out;
    for (const auto& c : m_clauses)
        out += (out.empty() ? "" : " AND ") + c.sql;
    return out;
}

std::vector<SqlValue> Filter::params() const {
    std::vector<SqlValue> out;
    for (const auto& c : m_clauses)
        out.insert(out.end(), c.params.begin(), c.params.end());
    return out;
}

// Values follow the text in placeholder order, such as "show"."timestamp" < ? [100.000000] for the
// real value 100.
std::string Filter::description() const {
    std::string out = sql() + " [";
    bool first = true;
    for (const auto& v : params()) {
        out += first ? "" : ", ";
        first = false;
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::monostate>)
                    out += "null";
                else if constexpr (std::is_same_v<X, std::string>)
                    out += "\"" + x + "\"";
                else
                    out += std::to_string(x);
            },
            v);
    }
    return out + "]";
}

} // namespace ostrel
