#pragma once

#include "analytics/Backends.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <map>

namespace ostrel::analytics {

class AnalyticsTracker;

/// The app's sessions: each activation's "Launch", the campaign of the link that opened the app,
/// and "Session End" with what the session's tally added up.
class SessionEvents {
public:
    explicit SessionEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    /// How the app comes to the foreground this time: "Direct Open", "Push", "Custom Schema
    /// Deep-Link", "Universal Link" or "Force Touch". Each activation puts it back to "Direct Open".
    void setOpenType(QString openType) { m_openType = std::move(openType); }
    /// The app came to the foreground: one "Launch", and install attribution starts.
    void appDidBecomeActive();
    void trackAppOpen(const QString& openType);
    /// Keeps the campaign values of a launch link for the next app opens; sends nothing.
    void trackDeeplinkComponents(const QUrl& link);
    void trackMPWeb(const QString& value);
    void trackSessionEnded(const QDateTime& start, const QDateTime& end);
    /// Clears the session's tally; the app shell calls it each time the app becomes active.
    void resetSessionProperties();
    void setGoogleCastEnabled();

private:
    AnalyticsTracker& m_tracker;
    QString m_openType = QStringLiteral("Direct Open");
    std::map<QString, QString> m_deeplink;
};

} // namespace ostrel::analytics
