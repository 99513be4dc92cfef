/*
 * Opens the store and runs its writes one after another on a single thread. A write is queued by
 * enqueue(), taken by runWriter(), run inside a Transaction and answered through answer(); the
 * queue, m_busy and m_stopping are guarded by m_queueMutex. A file store reads and writes through
 * two connections, a memory store through one, whose mutex a transaction holds until it ends.
 */
#include "store/DataStore.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Handover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace ostrel {

namespace {

// Both settings belong to a connection and not to the file, so each connection needs them. Without
// foreign_keys the schema's ON DELETE clauses would do nothing.
void configure(Connection& db) {
    db.exec("PRAGMA foreign_keys = ON");
    db.exec("PRAGMA recursive_triggers = OFF");
}

// A store file is usable when it opens in WAL mode, passes the quick check and either is
// empty or carries this schema's version. Anything else is abandoned, never repaired.
void prepareSchema(Connection& db, const Schema& schema, bool memory) {
    configure(db);
    if (!memory) {
        std::string mode;
        db.query("PRAGMA journal_mode = WAL", {}, [&](const Row& r) { mode = r.text(0); });
        if (mode != "wal")
            throw StoreFailure(SQLITE_CANTOPEN, "The store refuses WAL mode");
        db.exec("PRAGMA synchronous = NORMAL");
    }
    std::string check;
    db.query("PRAGMA quick_check", {}, [&](const Row& r) {
        if (check.empty())
            check = r.text(0);
    });
    if (check != "ok")
        throw StoreFailure(SQLITE_CORRUPT, "The store failed its check: " + check);
    // The check read every page into this connection's cache, which later writes seldom need.
    db.exec("PRAGMA shrink_memory");
    const auto version = db.scalar("PRAGMA user_version");
    const auto tables = db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    if (version == schema.version)
        return;
    // A new file has version 0 and no tables. Version 0 with tables, or a different version, is
    // refused.
    if (version != 0 || tables != 0)
        throw StoreFailure(SQLITE_SCHEMA, "The store holds model version " + std::to_string(version));
    // Tables and version are committed together, so an interrupted setup leaves an empty store
    // that the next open can set up again.
    db.exec("BEGIN IMMEDIATE");
    try {
        for (const auto& statement : schema.statements())
            db.exec(statement);
        db.exec("PRAGMA user_version = " + std::to_string(schema.version));
        db.exec("COMMIT");
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
}

} // namespace

AppError DataStore::failure(const std::string& what) {
    PlatformError cause{"SQLite", 0, {}, what};
    return AllErrorDefinitions::dataModelError.makeError(std::nullopt, what, cause);
}

DataStore::DataStore(Kind kind, QString path)
    : m_kind(kind)
    , m_path(std::move(path)) {}

Result<std::shared_ptr<DataStore>> DataStore::openFile(const QString& path, const Schema& schema) {
    std::shared_ptr<DataStore> store(new DataStore(Kind::persistent, path));
    try {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw StoreFailure(SQLITE_CANTOPEN, "Unable to create the folder of " + path.toStdString());
        // The writer goes first: it creates the file, switches it to WAL and builds the schema
        // that the reading connection then finds.
        store->m_ownWriterConnection = Connection::open(path.toStdString(), false);
        prepareSchema(*store->m_ownWriterConnection, schema, false);
        store->m_mainConnection = Connection::open(path.toStdString(), false);
        configure(*store->m_mainConnection);
        store->m_mainConnection->exec("PRAGMA query_only = ON");
    } catch (const std::exception& e) {
        return failure(e.what());
    }
    store->m_writerConnection = store->m_ownWriterConnection.get();
    store->m_main = std::make_unique<Context>(*store->m_mainConnection);
    store->m_writer = std::make_unique<Context>(*store->m_writerConnection);
    // Started last, when the contexts and connections it uses are in place. It holds a plain
    // pointer, as a shared one would keep the store from being destroyed.
    store->m_thread = std::thread([s = store.get()] { s->runWriter(); });
    return store;
}

Result<std::shared_ptr<DataStore>> DataStore::openMemory(const Schema& schema) {
    std::shared_ptr<DataStore> store(new DataStore(Kind::memory, {}));
    try {
        // One connection serves both contexts; its mutex keeps their statements apart.
        store->m_mainConnection = Connection::open("ostrel-memory", true);
        prepareSchema(*store->m_mainConnection, schema, true);
    } catch (const std::exception& e) {
        return failure(e.what());
    }
    store->m_writerConnection = store->m_mainConnection.get();
    store->m_main = std::make_unique<Context>(*store->m_mainConnection);
    store->m_writer = std::make_unique<Context>(*store->m_writerConnection);
    store->m_thread = std::thread([s = store.get()] { s->runWriter(); });
    return store;
}

// The writer leaves its loop only once the queue is empty, so queued writes still run here. A
// store whose opening failed has no thread to join.
DataStore::~DataStore() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

QString DataStore::description() const {
    return m_kind == Kind::memory ? QStringLiteral("in-memory store") : QStringLiteral("store at ") + m_path;
}

void DataStore::write(std::function<void(Context&)> block, std::function<void(Result<void>)> done,
                      QObject* receiver) {
    // The template stores a value from the block, so true is returned as a filler and dropped
    // again before done is called.
    write<bool>(
        [block = std::move(block)](Context& c) {
            block(c);
            return true;
        },
        [done = std::move(done)](Result<bool> r) {
            if (!done)
                return;
            if (r.ok())
                done(Result<void>());
            else
                done(r.error());
        },
        receiver);
}

void DataStore::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(m_queueMutex);
        m_jobs.push_back(std::move(job));
    }
    m_queueChanged.notify_all();
}

void DataStore::answer(std::function<void()> delivery) {
    handover::post(this, std::move(delivery));
}

void DataStore::runWriter() {
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and everything queued has run
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before the lock is released, so drain() can't take an empty queue for finished work
        // while the job runs. The job itself runs unlocked, which lets others queue meanwhile.
        m_busy = true;
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        m_queueChanged.notify_all();
    }
}

// Must not be called from a write block, as m_busy stays true until that block returns. Answers
// may still await delivery afterwards.
void DataStore::drain() {
    std::unique_lock lock(m_queueMutex);
    m_queueChanged.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

Result<void> DataStore::removeFiles() {
    if (m_kind == Kind::memory)
        return {};
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile file(m_path + suffix);
        if (file.exists() && !file.remove())
            return AllErrorDefinitions::dataModelError.makeError(
                "Unable to delete " + (m_path + suffix).toStdString(), file.errorString().toStdString());
    }
    return {};
}

// The lock is taken before BEGIN and is recursive, so the context's methods can lock again.
// IMMEDIATE claims SQLite's write lock at once rather than at the first change.
DataStore::Transaction::Transaction(Connection& db)
    : m_db(db)
    , m_lock(db.mutex()) {
    m_db.exec("BEGIN IMMEDIATE");
}

DataStore::Transaction::~Transaction() {
    // This runs before m_lock is released. SQLite may already have rolled back on its own, which
    // makes ROLLBACK fail, and a destructor must not throw.
    if (m_open) {
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void DataStore::Transaction::commit() {
    m_db.exec("COMMIT");
    // Reached only if COMMIT succeeded; otherwise the destructor rolls back.
    m_open = false;
}

} // namespace ostrel
