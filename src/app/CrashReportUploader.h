#pragma once

#include "net/ApiConnector.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace ostrel {

/// Sends the crash reports and non-fatal records that earlier runs left in the crash-report
/// folder to the collector, one at a time. A report the collector has taken is removed; one it
/// did not take (down, refused, no answer within 30 s) stays for the next launch.
class CrashReportUploader : public QObject {
public:
    explicit CrashReportUploader(QUrl collector, QObject* parent = nullptr);

    /// Starts on these files, oldest first; `done` runs after the last with how many were sent.
    void send(std::vector<QString> files, std::function<void(int sent)> done = {});

private:
    void sendNext();

    QUrl m_collector;
    ApiConnector m_connector;
    std::vector<QString> m_files;
    size_t m_next = 0;
    int m_sent = 0;
    std::function<void(int)> m_done;
};

} // namespace ostrel
