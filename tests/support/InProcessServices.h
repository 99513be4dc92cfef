#pragma once

// Services of the sandbox inside the test's own process, on a loopback port of their own, journaling
// to a file of their own: for testing a service's routes without starting the whole sandbox.

#include "core/Server.h"
#include "support/SandboxJournal.h"

#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sandbox::testing {

class InProcessServices {
public:
    /// The registered services of those names, and no others.
    explicit InProcessServices(const std::set<std::string>& names)
        : m_journal(m_dir.path().toStdString() + "/journal.jsonl") {
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_context = std::make_unique<Context>(Context{m_http, m_journal, m_options, origin()});
        for (const auto& make : serviceRegistry()) {
            auto service = make();
            if (names.count(service->name()))
                service->install(*m_context);
        }
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~InProcessServices() {
        m_http.stop();
        m_thread.join();
    }
    InProcessServices(const InProcessServices&) = delete;
    InProcessServices& operator=(const InProcessServices&) = delete;

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    httplib::Client client() const { return httplib::Client(origin()); }
    /// What the journal holds, read as the tests that drive the app read it.
    std::vector<ostrel::testing::JournalEntry> journal() const {
        qint64 from = 0;
        return ostrel::testing::readJournal(m_dir.filePath(QStringLiteral("journal.jsonl")), from);
    }

private:
    QTemporaryDir m_dir;
    httplib::Server m_http;
    Journal m_journal;
    Options m_options;
    std::unique_ptr<Context> m_context;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace sandbox::testing
