/*
 * Turns descriptions of tables and columns into SQL: the select, insert and update texts of an
 * entity, and the tables, indexes and triggers of a whole schema. Placeholders and selected values
 * follow the order of the columns, with the row id first in a select and last in an update. It
 * also converts lists of strings to and from JSON text.
 */
#include "store/Entity.h"

#include <nlohmann/json.hpp>

namespace ostrel {

// Inner quotes are doubled, so a"b becomes "a""b".
std::string sqlName(std::string_view identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

EntityInfo::EntityInfo(std::string table, std::vector<ColumnInfo> columns)
    : m_table(std::move(table))
    , m_columns(std::move(columns)) {
    std::string names, marks, sets;
    for (const auto& c : m_columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
            sets += ", ";
        }
        names += sqlName(c.name);
        marks += "?";
        sets += sqlName(c.name) + " = ?";
    }
    const std::string t = sqlName(m_table);
    // For table Show with columns title and year this gives SELECT "Show".row, "Show"."title",
    // "Show"."year" FROM "Show".
    m_select = "SELECT " + t + ".row" + (names.empty() ? "" : ", ") +
               [&] {
                   std::string qualified;
                   for (const auto& c : m_columns)
                       qualified += (qualified.empty() ? "" : ", ") + t + "." + sqlName(c.name);
                   return qualified;
               }() +
               " FROM " + t;
    m_insert = "INSERT INTO " + t + " (" + names + ") VALUES (" + marks + ")";
    // With columns title and year the row id is the third parameter, which is why Context::update
    // appends it after the values.
    m_update = "UPDATE " + t + " SET " + sets + " WHERE row = ?";
}

const ColumnInfo& EntityInfo::column(std::string_view name) const {
    for (const auto& c : m_columns)
        if (c.name == name)
            return c;
    throw std::logic_error("No column " + std::string(name) + " in " + m_table);
}

bool EntityInfo::hasColumn(std::string_view name) const {
    for (const auto& c : m_columns)
        if (c.name == name)
            return true;
    return false;
}

namespace detail {

std::string encodeStrings(const std::vector<std::string>& values) {
    return nlohmann::json(values).dump();
}

// Text that isn't a JSON array gives an empty list, and elements other than strings are skipped:
// ["a", 1, "b"] gives a and b.
std::vector<std::string> decodeStrings(const std::string& text) {
    std::vector<std::string> out;
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_array())
        for (const auto& v : parsed)
            if (v.is_string())
                out.push_back(v.get<std::string>());
    return out;
}

} // namespace detail

namespace {

const char* sqlType(ColumnType type) {
    switch (type) {
    case ColumnType::integer:
        return "INTEGER";
    case ColumnType::real:
        return "REAL";
    case ColumnType::text:
        break;
    }
    return "TEXT";
}

// Deletes the target row once no row refers to it through this column. If two rows point at target
// 9, deleting the first keeps it and deleting the second removes it; references from other columns
// are not looked at. The column must have a target.
void addReleaseTriggers(const EntityInfo& e, const ColumnInfo& c, std::vector<std::string>& out) {
    const std::string t = sqlName(e.table()), col = sqlName(c.name), target = sqlName(c.target()->table());
    const std::string release = "DELETE FROM " + target + " WHERE row = OLD." + col +
                                " AND NOT EXISTS (SELECT 1 FROM " + t + " WHERE " + col + " = OLD." + col +
                                "); END";
    out.push_back("CREATE TRIGGER IF NOT EXISTS " + sqlName(e.table() + "_" + c.name + "_release_on_delete") +
                  " AFTER DELETE ON " + t + " WHEN OLD." + col + " IS NOT NULL BEGIN " + release);
    // IS NOT also compares nulls, so setting the column to null releases the target, while writing
    // the same value again does not.
    out.push_back("CREATE TRIGGER IF NOT EXISTS " + sqlName(e.table() + "_" + c.name + "_release_on_update") +
                  " AFTER UPDATE OF " + col + " ON " + t + " WHEN OLD." + col + " IS NOT NULL AND OLD." +
                  col + " IS NOT NEW." + col + " BEGIN " + release);
}

} // namespace

std::vector<std::string> Schema::statements() const {
    std::vector<std::string> out;
    for (const EntityInfo* e : entities) {
        // AUTOINCREMENT starts at 1 and doesn't reuse ids, which leaves 0 free to mark an unsaved
        // record in Context::save.
        std::string sql =
            "CREATE TABLE IF NOT EXISTS " + sqlName(e->table()) + " (row INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& c : e->columns()) {
            sql += ", " + sqlName(c.name) + " " + sqlType(c.type);
            // SQLite accepts a reference to a table not created yet, so a target may come later in
            // the list.
            if (c.target)
                sql += " REFERENCES " + sqlName(c.target()->table()) + "(row) ON DELETE " +
                       (c.onTargetDelete == OnTargetDelete::cascade ? "CASCADE" : "SET NULL");
        }
        out.push_back(sql + ")");
        for (const auto& c : e->columns()) {
            if (c.indexed)
                out.push_back("CREATE INDEX IF NOT EXISTS " + sqlName(e->table() + "_" + c.name) + " ON " +
                              sqlName(e->table()) + "(" + sqlName(c.name) + ")");
            if (c.releasesTarget)
                addReleaseTriggers(*e, c, out);
        }
    }
    for (const Link* l : links) {
        const std::string t = sqlName(l->table());
        // The primary key lets addMember() ignore a pair already held, and the cascades drop a
        // pair when either record is deleted.
        out.push_back(
            "CREATE TABLE IF NOT EXISTS " + t + " (owner INTEGER NOT NULL REFERENCES " +
            sqlName(l->owner().table()) + "(row) ON DELETE CASCADE, member INTEGER NOT NULL REFERENCES " +
            sqlName(l->member().table()) +
            "(row) ON DELETE CASCADE, position INTEGER NOT NULL, PRIMARY KEY (owner, member)) WITHOUT ROWID");
        // The primary key can't serve a sort by position or a lookup by member alone, so members()
        // and owners() each get an index.
        out.push_back("CREATE INDEX IF NOT EXISTS " + sqlName(l->table() + "_order") + " ON " + t +
                      "(owner, position)");
        out.push_back("CREATE INDEX IF NOT EXISTS " + sqlName(l->table() + "_member") + " ON " + t +
                      "(member)");
    }
    return out;
}

} // namespace ostrel
