/*
 * Runs SQL over one SQLite handle: query() takes a statement from the cache, binds the values,
 * steps it and hands out the rows, and run() and scalar() are built on it. A refused open,
 * prepare, bind or step is thrown as StoreFailure. Nothing here locks the connection's mutex, so
 * callers that share a connection between threads lock it themselves.
 */
#include "store/Connection.h"

#include <sqlite3.h>

namespace ostrel {

bool Row::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t Row::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double Row::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

// The text is fetched before its byte count, since fetching may convert the value. The count keeps
// embedded zero bytes. Null reads as an empty string, which isNull() tells apart.
std::string Row::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                 : std::string();
}

std::unique_ptr<Connection> Connection::open(const std::string& target, bool memory) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the handle, so two threads may share it only under
    // mutex().
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    std::string name = target;
    if (memory) {
        flags |= SQLITE_OPEN_URI | SQLITE_OPEN_MEMORY;
        name = "file:" + target + "?mode=memory";
    }
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, which can exist even after a failed open, so it is
        // copied before the close.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw StoreFailure(rc, "Unable to open " + target + ": " + message);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 500);
    return std::unique_ptr<Connection>(new Connection(db));
}

Connection::~Connection() {
    // Cached statements go first, since sqlite3_close_v2 would keep the handle alive while one
    // remained.
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void Connection::fail(int code, const std::string& what) const {
    throw StoreFailure(code, what + ": " + sqlite3_errmsg(m_db));
}

void Connection::exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw StoreFailure(rc, message + " in: " + sql);
    }
}

sqlite3_stmt* Connection::prepare(const std::string& sql) {
    if (auto it = m_statements.find(sql); it != m_statements.end())
        return it->second;
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "Unable to prepare " + sql);
    m_statements.emplace(sql, statement);
    return statement;
}

namespace {

struct Binder {
    sqlite3_stmt* statement;
    int index;
    int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
    int operator()(std::int64_t v) const { return sqlite3_bind_int64(statement, index, v); }
    int operator()(double v) const { return sqlite3_bind_double(statement, index, v); }
    int operator()(const std::string& v) const {
        return sqlite3_bind_text(statement, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
};

// Resets the statement however the step loop ends, so the cache never holds a busy one.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        // A reset alone keeps the bound values, which a later run would then see.
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

// onRow must not run the same SQL on this connection: it would get the very statement being
// stepped here.
void Connection::query(const std::string& sql, const std::vector<SqlValue>& params,
                       const std::function<void(const Row&)>& onRow) {
    sqlite3_stmt* statement = prepare(sql);
    ResetOnExit reset{statement};
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to index 1.
        if (const int rc = std::visit(Binder{statement, static_cast<int>(i + 1)}, params[i]); rc != SQLITE_OK)
            fail(rc, "Unable to bind " + sql);
    }
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            fail(rc, "Unable to run " + sql);
        if (onRow)
            onRow(Row(statement));
    }
}

// The count covers rows the statement changed itself, not those changed by triggers or cascades.
std::int64_t Connection::run(const std::string& sql, const std::vector<SqlValue>& params) {
    query(sql, params, nullptr);
    return sqlite3_changes64(m_db);
}

RowId Connection::lastInsertRow() const {
    return sqlite3_last_insert_rowid(m_db);
}

// Answers 0 when there is no row or the value is null; of several rows the last one counts.
std::int64_t Connection::scalar(const std::string& sql, const std::vector<SqlValue>& params) {
    std::int64_t value = 0;
    query(sql, params, [&](const Row& row) { value = row.integer(0); });
    return value;
}

} // namespace ostrel
