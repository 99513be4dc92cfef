#pragma once

#include "nimbrel/playback/AdTimeline.h"
#include "nimbrel/playback/PlaybackFailure.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;

namespace ostrel {

class Clock;
class LoadRequests;
class TimerHandle;

/// Reads an on-demand stream's ad cue list. A host that says the list is not there (a 404, or as
/// storage hosts answer for a missing file, a 403 or 410) means a stream without ads; a list that
/// does not come, or cannot be read, is asked for again a few times before the reading fails.
class CueListReader {
public:
    struct Tuning {
        int msec = 5000;      // how long one reading may take
        int attempts = 3;     // readings in all
        int retryMsec = 1000; // the pause before the second, growing with each further one
    };
    using Read = std::function<void(AdTimeline)>;
    using Unread = std::function<void(PlaybackFailure, const QString& why)>;

    CueListReader(QNetworkAccessManager& network, LoadRequests& requests, Clock& clock, QObject& context);
    ~CueListReader();

    /// Reads the list at `url`: `read` hears the timeline, or `unread` why there is none.
    void read(const QUrl& url, const Tuning& tuning, Read read, Unread unread);
    /// Stops asking again.
    void stop();

private:
    void ask(int attempt);
    void unread(int attempt, PlaybackFailure failure, const QString& why);

    QNetworkAccessManager& m_network;
    LoadRequests& m_requests;
    Clock& m_clock;
    QObject& m_context;
    QUrl m_url;
    Tuning m_tuning;
    Read m_read;
    Unread m_unread;
    std::unique_ptr<TimerHandle> m_retry;
};

} // namespace ostrel
