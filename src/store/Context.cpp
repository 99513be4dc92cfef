/*
 * Deletes records by filter, keeps the ordered member lists of links and prints records as text.
 * Each method quotes the table name, passes values as parameters and holds the connection's
 * recursive mutex while it runs, so a transaction that already holds the mutex on the same thread
 * can call in.
 */
#include "store/Context.h"

#include <unordered_set>

namespace ostrel {

// The check throws std::logic_error for a filter made on another entity, before anything is
// deleted. The answer leaves out rows removed by cascades and triggers.
std::int64_t Context::removeWhere(const EntityInfo& entity, const Filter& filter) {
    check(filter, entity);
    std::lock_guard lock(m_db.mutex());
    return m_db.run("DELETE FROM " + sqlName(entity.table()) + " WHERE " + filter.sql(), filter.params());
}

std::vector<RowId> Context::members(const Link& link, RowId owner) {
    std::vector<RowId> out;
    std::lock_guard lock(m_db.mutex());
    m_db.query("SELECT member FROM " + sqlName(link.table()) + " WHERE owner = ? ORDER BY position", {owner},
               [&](const Row& row) { out.push_back(row.integer(0)); });
    return out;
}

// Relies on the caller's transaction: the old members go first, so without one a failing insert
// would leave the list partly written.
void Context::setMembers(const Link& link, RowId owner, const std::vector<RowId>& members) {
    const std::string t = sqlName(link.table());
    std::lock_guard lock(m_db.mutex());
    m_db.run("DELETE FROM " + t + " WHERE owner = ?", {owner});
    std::unordered_set<RowId> seen;
    std::int64_t position = 0;
    // Positions advance only for rows not seen before: {5, 7, 5} stores 5 at 0 and 7 at 1.
    for (RowId m : members)
        if (seen.insert(m).second)
            m_db.run("INSERT INTO " + t + " (owner, member, position) VALUES (?, ?, ?)",
                     {owner, m, position++});
}

void Context::addMember(const Link& link, RowId owner, RowId member) {
    const std::string t = sqlName(link.table());
    std::lock_guard lock(m_db.mutex());
    // max() over no rows is null, so the first member gets 0; after positions 0 and 3 the next is
    // 4. A pair already present hits the primary key and is ignored, keeping its place.
    m_db.run("INSERT OR IGNORE INTO " + t +
                 " (owner, member, position) SELECT ?, ?, coalesce(max(position) + 1, 0) FROM " + t +
                 " WHERE owner = ?",
             {owner, member, owner});
}

void Context::removeMember(const Link& link, RowId owner, RowId member) {
    std::lock_guard lock(m_db.mutex());
    m_db.run("DELETE FROM " + sqlName(link.table()) + " WHERE owner = ? AND member = ?", {owner, member});
}

std::vector<RowId> Context::owners(const Link& link, RowId member) {
    std::vector<RowId> out;
    std::lock_guard lock(m_db.mutex());
    m_db.query("SELECT owner FROM " + sqlName(link.table()) + " WHERE member = ? ORDER BY owner", {member},
               [&](const Row& row) { out.push_back(row.integer(0)); });
    return out;
}

std::int64_t Context::memberCount(const Link& link, RowId owner) {
    std::lock_guard lock(m_db.mutex());
    return m_db.scalar("SELECT count(*) FROM " + sqlName(link.table()) + " WHERE owner = ?", {owner});
}

std::vector<std::string> Context::describeAll(const EntityInfo& entity) {
    std::vector<std::string> out;
    std::lock_guard lock(m_db.mutex());
    m_db.query(entity.selectSql() + " WHERE 1", {}, [&](const Row& row) {
        std::string line = entity.table() + " (row " + std::to_string(row.integer(0)) + ")";
        const auto& columns = entity.columns();
        for (size_t i = 0; i < columns.size(); ++i) {
            // Column 0 of the select is the row id, so columns[0] is read at 1.
            const int at = static_cast<int>(i + 1);
            line += (i == 0 ? ": " : ", ") + columns[i].name + " = ";
            if (row.isNull(at))
                line += "nil";
            else if (columns[i].type == ColumnType::integer)
                line += std::to_string(row.integer(at));
            else if (columns[i].type == ColumnType::real)
                line += std::to_string(row.real(at));
            else
                line += "\"" + row.text(at) + "\"";
        }
        out.push_back(std::move(line));
    });
    return out;
}

} // namespace ostrel
