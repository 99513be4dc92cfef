#pragma once

#include "store/Filter.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace ostrel {

/// Typed reads and writes of records over one connection. A context belongs to one thread:
/// the main context to the GUI thread, the write context to the store's writer.
/// Failures throw StoreFailure; the data store turns them into errors at its boundary.
class Context {
public:
    explicit Context(Connection& connection)
        : m_db(connection) {}

    template <typename T>
    std::vector<T> fetch(const Filter& filter = {}, const std::optional<Sort>& sort = {},
                         std::optional<int> limit = {}) {
        const auto& e = T::entity();
        check(filter, e);
        std::string sql = e.selectSql() + " WHERE " + filter.sql();
        if (sort)
            sql += " ORDER BY " + sqlName(e.table()) + "." + sqlName(e.column(sort->column).name) +
                   (sort->ascending ? " ASC" : " DESC") + ", " + sqlName(e.table()) + ".row ASC";
        if (limit)
            sql += " LIMIT " + std::to_string(*limit);
        std::vector<T> out;
        std::lock_guard lock(m_db.mutex());
        m_db.query(sql, filter.params(), [&](const Row& row) { out.push_back(e.read(row)); });
        return out;
    }

    template <typename T>
    std::optional<T> first(const Filter& filter = {}, const std::optional<Sort>& sort = {}) {
        auto found = fetch<T>(filter, sort, 1);
        return found.empty() ? std::nullopt : std::optional<T>(std::move(found.front()));
    }

    template <typename T> std::optional<T> get(RowId row) {
        auto found = fetch<T>(Filter::of<T>().rowIn({row}));
        return found.empty() ? std::nullopt : std::optional<T>(std::move(found.front()));
    }

    /// The records of those rows that still exist, in the order of `rows`.
    template <typename T> std::vector<T> get(const std::vector<RowId>& rows) {
        if (rows.empty())
            return {};
        auto found = fetch<T>(Filter::of<T>().rowIn(rows));
        std::unordered_map<RowId, size_t> index;
        for (size_t i = 0; i < found.size(); ++i)
            index.emplace(found[i].row, i);
        std::vector<T> out;
        out.reserve(rows.size());
        for (RowId r : rows)
            if (auto it = index.find(r); it != index.end())
                out.push_back(found[it->second]);
        return out;
    }

    template <typename T> std::int64_t count(const Filter& filter = {}) {
        const auto& e = T::entity();
        check(filter, e);
        std::lock_guard lock(m_db.mutex());
        return m_db.scalar("SELECT count(*) FROM " + sqlName(e.table()) + " WHERE " + filter.sql(),
                           filter.params());
    }

    /// Stores a new record and gives it its row id.
    template <typename T> void insert(T& record) {
        const auto& e = T::entity();
        std::lock_guard lock(m_db.mutex());
        m_db.run(e.insertSql(), e.values(record));
        record.row = m_db.lastInsertRow();
    }

    template <typename T> void update(const T& record) {
        const auto& e = T::entity();
        auto values = e.values(record);
        values.emplace_back(record.row);
        std::lock_guard lock(m_db.mutex());
        m_db.run(e.updateSql(), values);
    }

    /// Inserts a record without a row id, updates one with.
    template <typename T> void save(T& record) {
        if (record.row == 0)
            insert(record);
        else
            update(record);
    }

    template <typename T> void remove(RowId row) { removeWhere<T>(Filter::of<T>().rowIn({row})); }

    template <typename T> std::int64_t removeWhere(const Filter& filter) {
        return removeWhere(T::entity(), filter);
    }
    std::int64_t removeWhere(const EntityInfo& entity, const Filter& filter);

    /// The members of an owner, in position order.
    std::vector<RowId> members(const Link& link, RowId owner);
    template <typename T> std::vector<T> memberRecords(const Link& link, RowId owner) {
        return get<T>(members(link, owner));
    }
    /// Replaces the members; a row listed twice keeps its first place.
    void setMembers(const Link& link, RowId owner, const std::vector<RowId>& members);
    /// Appends a member unless it is already there.
    void addMember(const Link& link, RowId owner, RowId member);
    void removeMember(const Link& link, RowId owner, RowId member);
    /// The owners that hold a member.
    std::vector<RowId> owners(const Link& link, RowId member);
    std::int64_t memberCount(const Link& link, RowId owner);

    /// Every record of an entity as one line of text each ("Show (row 3): title = ..., ..."),
    /// in the store's order; for inspecting a store, not for reading records.
    std::vector<std::string> describeAll(const EntityInfo& entity);

    Connection& connection() { return m_db; }

private:
    static void check(const Filter& filter, const EntityInfo& e) {
        if (filter.entity() && filter.entity() != &e)
            throw std::logic_error("A filter on " + filter.entity()->table() + " used for " + e.table());
    }
    Connection& m_db;
};

} // namespace ostrel
