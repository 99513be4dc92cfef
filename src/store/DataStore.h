#pragma once

#include "foundation/Result.h"
#include "store/Context.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

namespace ostrel {

/// The app's record store: SQLite in WAL mode, read on the GUI thread through the main
/// context and written by one writer thread with its own connection, one transaction per
/// write. Completions come back on the GUI thread, after the commit.
class DataStore final : public QObject {
    Q_OBJECT
public:
    enum class Kind { persistent, memory };

    /// Opens or creates the store file and checks that it is a store of this schema.
    static Result<std::shared_ptr<DataStore>> openFile(const QString& path, const Schema& schema);
    /// A store that lives only as long as the process.
    static Result<std::shared_ptr<DataStore>> openMemory(const Schema& schema);
    ~DataStore() override;

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    QString description() const;

    /// The GUI thread's context. Reads only; every change goes through write().
    Context& mainContext() { return *m_main; }

    /// Runs a read on the main context; a store failure becomes a dataModelError.
    template <typename R> Result<R> read(const std::function<R(Context&)>& block) {
        try {
            return block(*m_main);
        } catch (const std::exception& e) {
            return failure(e.what());
        }
    }

    /// Queues `block` for the writer thread, which runs it inside one transaction. `done`
    /// receives the block's result (or the failure that rolled it back) on the GUI thread,
    /// unless `receiver` is gone by then. Neither may hold this store: it closes, its writer
    /// finishing what was queued, when its last holder lets go.
    template <typename R>
    void write(std::function<R(Context&)> block, std::function<void(Result<R>)> done = {},
               QObject* receiver = nullptr) {
        enqueue([this, block = std::move(block), done = std::move(done),
                 receiver = QPointer<QObject>(receiver ? receiver : this)]() mutable {
            auto result = std::make_shared<std::optional<Result<R>>>();
            try {
                Transaction transaction(*m_writerConnection);
                result->emplace(block(*m_writer));
                transaction.commit();
            } catch (const std::exception& e) {
                result->emplace(failure(e.what()));
            }
            if (!done)
                return;
            // The receiver is deleted on the GUI thread, so it is asked there whether it still
            // exists: the answer waits with the store, which outlives every write it runs.
            answer([done = std::move(done), result, receiver = std::move(receiver)] {
                if (receiver)
                    done(std::move(**result));
            });
        });
    }
    void write(std::function<void(Context&)> block, std::function<void(Result<void>)> done = {},
               QObject* receiver = nullptr);

    /// Waits until every write queued so far has finished. Used at exit and by tests.
    void drain();
    /// Deletes the store's files; the store goes on working on what it has open.
    Result<void> removeFiles();

private:
    DataStore(Kind kind, QString path);
    class Transaction {
    public:
        explicit Transaction(Connection& db);
        ~Transaction();
        void commit();

    private:
        Connection& m_db;
        std::unique_lock<std::recursive_mutex> m_lock;
        bool m_open = true;
    };
    static AppError failure(const std::string& what);
    void enqueue(std::function<void()> job);
    void runWriter();
    /// From the writer: `delivery` runs on the GUI thread, after the answers queued before it,
    /// handed over where the thread sanitizer sees it.
    void answer(std::function<void()> delivery);

    Kind m_kind;
    QString m_path;
    std::unique_ptr<Connection> m_mainConnection;
    std::unique_ptr<Connection> m_ownWriterConnection;
    Connection* m_writerConnection = nullptr;
    std::unique_ptr<Context> m_main;
    std::unique_ptr<Context> m_writer;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace ostrel
