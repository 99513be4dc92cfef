#pragma once

#include "store/Connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrel {

class EntityInfo;
using EntityRef = const EntityInfo* (*)();

enum class ColumnType { text, integer, real };

/// What a reference does when the row it points at is deleted.
enum class OnTargetDelete {
    clear,  ///< the reference becomes null
    cascade ///< this row is deleted with its target
};

/// One stored attribute or to-one reference of an entity.
struct ColumnInfo {
    std::string name;
    ColumnType type = ColumnType::text;
    bool indexed = false;
    EntityRef target = nullptr; ///< set for a reference to another entity
    OnTargetDelete onTargetDelete = OnTargetDelete::clear;
    /// When this row is deleted, or the reference moves, the old target is deleted too
    /// once no row of this entity refers to it any more.
    bool releasesTarget = false;
};

/// The type-erased half of an entity declaration: enough to build its table and its statements.
class EntityInfo {
public:
    EntityInfo(std::string table, std::vector<ColumnInfo> columns);
    virtual ~EntityInfo() = default;

    const std::string& table() const { return m_table; }
    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    /// The column of that name; a name that is not declared is a programming error and throws.
    const ColumnInfo& column(std::string_view name) const;
    bool hasColumn(std::string_view name) const;

    const std::string& selectSql() const { return m_select; }
    const std::string& insertSql() const { return m_insert; }
    const std::string& updateSql() const { return m_update; }

private:
    std::string m_table;
    std::vector<ColumnInfo> m_columns;
    std::string m_select, m_insert, m_update;
};

/// Double-quotes an identifier taken from a declaration.
std::string sqlName(std::string_view identifier);

namespace detail {
std::string encodeStrings(const std::vector<std::string>& values);
std::vector<std::string> decodeStrings(const std::string& text);
} // namespace detail

/// One column bound to a member of the record type T.
template <typename T> struct Column {
    ColumnInfo info;
    std::function<SqlValue(const T&)> get;
    std::function<void(T&, const Row&, int)> set;
};

/// A stored attribute: std::optional of text, integer, Boolean, real or a list of texts.
template <typename T, typename M>
Column<T> attribute(std::string name, std::optional<M> T::*member, bool indexed = false) {
    Column<T> c;
    c.info.name = std::move(name);
    c.info.indexed = indexed;
    if constexpr (std::is_same_v<M, std::string>) {
        c.info.type = ColumnType::text;
        c.get = [member](const T& r) { return r.*member ? SqlValue(*(r.*member)) : SqlValue(); };
        c.set = [member](T& r, const Row& row, int i) {
            r.*member = row.isNull(i) ? std::nullopt : std::optional<std::string>(row.text(i));
        };
    } else if constexpr (std::is_same_v<M, bool>) {
        c.info.type = ColumnType::integer;
        c.get = [member](const T& r) {
            return r.*member ? SqlValue(std::int64_t(*(r.*member) ? 1 : 0)) : SqlValue();
        };
        c.set = [member](T& r, const Row& row, int i) {
            r.*member = row.isNull(i) ? std::nullopt : std::optional<bool>(row.integer(i) != 0);
        };
    } else if constexpr (std::is_integral_v<M>) {
        c.info.type = ColumnType::integer;
        c.get = [member](const T& r) {
            return r.*member ? SqlValue(static_cast<std::int64_t>(*(r.*member))) : SqlValue();
        };
        c.set = [member](T& r, const Row& row, int i) {
            r.*member = row.isNull(i) ? std::nullopt : std::optional<M>(static_cast<M>(row.integer(i)));
        };
    } else if constexpr (std::is_same_v<M, double>) {
        c.info.type = ColumnType::real;
        c.get = [member](const T& r) { return r.*member ? SqlValue(*(r.*member)) : SqlValue(); };
        c.set = [member](T& r, const Row& row, int i) {
            r.*member = row.isNull(i) ? std::nullopt : std::optional<double>(row.real(i));
        };
    } else {
        static_assert(std::is_same_v<M, std::vector<std::string>>, "unsupported attribute type");
        c.info.type = ColumnType::text;
        c.get = [member](const T& r) {
            return r.*member ? SqlValue(detail::encodeStrings(*(r.*member))) : SqlValue();
        };
        c.set = [member](T& r, const Row& row, int i) {
            r.*member = row.isNull(i)
                            ? std::nullopt
                            : std::optional<std::vector<std::string>>(detail::decodeStrings(row.text(i)));
        };
    }
    return c;
}

/// A to-one reference to a record of another entity, held as its row id.
template <typename T>
Column<T> reference(std::string name, std::optional<RowId> T::*member, EntityRef target,
                    OnTargetDelete onTargetDelete = OnTargetDelete::clear, bool releasesTarget = false) {
    Column<T> c = attribute(std::move(name), member, true);
    c.info.target = target;
    c.info.onTargetDelete = onTargetDelete;
    c.info.releasesTarget = releasesTarget;
    return c;
}

/// An entity declaration: the table, its columns and how they map to the record type.
/// The schema, every read and every write follow from it.
template <typename T> class Entity final : public EntityInfo {
public:
    Entity(std::string table, std::vector<Column<T>> columns)
        : EntityInfo(std::move(table), infos(columns))
        , m_columns(std::move(columns)) {}

    std::vector<SqlValue> values(const T& record) const {
        std::vector<SqlValue> out;
        out.reserve(m_columns.size() + 1);
        for (const auto& c : m_columns)
            out.push_back(c.get(record));
        return out;
    }

    /// Reads a record from a row of selectSql(): the row id first, then the columns.
    T read(const Row& row) const {
        T record;
        record.row = row.integer(0);
        for (size_t i = 0; i < m_columns.size(); ++i)
            m_columns[i].set(record, row, static_cast<int>(i + 1));
        return record;
    }

private:
    static std::vector<ColumnInfo> infos(const std::vector<Column<T>>& columns) {
        std::vector<ColumnInfo> out;
        out.reserve(columns.size());
        for (const auto& c : columns)
            out.push_back(c.info);
        return out;
    }
    std::vector<Column<T>> m_columns;
};

template <typename T> const EntityInfo* entityOf() {
    return &T::entity();
}

/// A to-many relationship kept in a join table: owner, member and the member's position.
/// Members are unique per owner; the position keeps ordered relationships in order.
class Link {
public:
    Link(std::string table, EntityRef owner, EntityRef member)
        : m_table(std::move(table))
        , m_owner(owner)
        , m_member(member) {}
    const std::string& table() const { return m_table; }
    const EntityInfo& owner() const { return *m_owner(); }
    const EntityInfo& member() const { return *m_member(); }

private:
    std::string m_table;
    EntityRef m_owner;
    EntityRef m_member;
};

/// Every entity and join table of one store, with the model version.
struct Schema {
    int version = 1;
    std::vector<const EntityInfo*> entities;
    std::vector<const Link*> links;

    /// The statements that create the tables, indexes and triggers; each can run again.
    std::vector<std::string> statements() const;
};

} // namespace ostrel
