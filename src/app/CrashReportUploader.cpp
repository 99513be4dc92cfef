#include "app/CrashReportUploader.h"

#include "foundation/AppError.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace ostrel {

namespace {

/// The collector's answer comes quickly or not at all; a report not sent waits for the next launch.
SessionConfiguration collectorSession() {
    SessionConfiguration session = SessionConfiguration::platformDefault();
    session.timeoutMsecs = 30'000;
    return session;
}

// A crash report holds the last log lines; a file much larger is not one of ours.
constexpr qint64 kLargestReport = 1 << 20;

/// The request body for one report file, or none when the file cannot be read.
std::optional<Json> bodyFor(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestReport)
        return std::nullopt;
    const std::string content = file.readAll().toStdString();
    const QFileInfo info(path);
    // The crash handler writes text; non-fatal records are JSON documents.
    const bool crash = info.suffix() == QLatin1String("txt");
    Json body{{"name", info.fileName().toStdString()}, {"kind", crash ? "crash" : "non-fatal"}};
    Json record = crash ? Json() : Json::parse(content, nullptr, false);
    body["report"] = record.is_object() ? std::move(record) : Json(content);
    return body;
}

} // namespace

CrashReportUploader::CrashReportUploader(QUrl collector, QObject* parent)
    : QObject(parent)
    , m_collector(std::move(collector))
    , m_connector(collectorSession()) {}

void CrashReportUploader::send(std::vector<QString> files, std::function<void(int sent)> done) {
    m_files = std::move(files);
    m_next = 0;
    m_sent = 0;
    m_done = std::move(done);
    sendNext();
}

void CrashReportUploader::sendNext() {
    while (m_next < m_files.size()) {
        const QString path = m_files[m_next++];
        const std::string name = QFileInfo(path).fileName().toStdString();
        const auto body = bodyFor(path);
        if (!body) {
            // Unreadable or not ours: it would fail the same way at every launch.
            LOG_WARNING("Removing the unreadable crash report " + name);
            QFile::remove(path);
            continue;
        }
        // Answers to the connector die with it, and so with this object.
        m_connector.postJSON(
            m_collector, &*body, {}, false,
            [this, path, name](const QByteArray&) -> Result<void> {
                LOG_INFO("Sent the crash report " + name);
                QFile::remove(path);
                ++m_sent;
                sendNext();
                return {};
            },
            [this, name](const AppError& error) {
                LOG_WARNING("The crash report " + name +
                            " stays for the next launch: " + error.description());
                sendNext();
            });
        return;
    }
    if (m_done)
        m_done(m_sent);
}

} // namespace ostrel
