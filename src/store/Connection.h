#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ostrel {

/// The row id of a stored record. Row ids are never reused within one store.
using RowId = std::int64_t;

/// A value as SQLite stores it: null, integer, real or text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

/// Raised inside the store layer when SQLite refuses an operation. It never crosses a
/// public asynchronous API: the data store turns it into an AppError.
class StoreFailure : public std::runtime_error {
public:
    StoreFailure(int code, const std::string& message)
        : std::runtime_error(message)
        , m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

/// One result row, valid only inside the row callback.
class Row {
public:
    explicit Row(sqlite3_stmt* statement)
        : m_statement(statement) {}
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* m_statement;
};

/// One SQLite connection with a cache of prepared statements. Every value is bound,
/// never spliced into the statement text. The mutex lets two contexts share one
/// connection (the in-memory store).
class Connection {
public:
    /// Opens `target` (a file path, or an in-memory name when `memory`). Throws StoreFailure.
    static std::unique_ptr<Connection> open(const std::string& target, bool memory);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const std::string& sql);
    void query(const std::string& sql, const std::vector<SqlValue>& params,
               const std::function<void(const Row&)>& onRow);
    /// Runs a statement that returns no rows; answers the number of changed rows.
    std::int64_t run(const std::string& sql, const std::vector<SqlValue>& params = {});
    RowId lastInsertRow() const;
    std::int64_t scalar(const std::string& sql, const std::vector<SqlValue>& params = {});

    std::recursive_mutex& mutex() { return m_mutex; }

private:
    explicit Connection(sqlite3* db)
        : m_db(db) {}
    sqlite3_stmt* prepare(const std::string& sql);
    [[noreturn]] void fail(int code, const std::string& what) const;

    sqlite3* m_db;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
    std::recursive_mutex m_mutex;
};

} // namespace ostrel
