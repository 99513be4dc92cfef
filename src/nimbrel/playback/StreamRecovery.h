#pragma once

#include "nimbrel/playback/PlaybackFailure.h"

#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;
class QUrl;

namespace ostrel {

class Clock;
class LoadRequests;
class TimerHandle;

/// What the engine does when its stream goes wrong: it asks the media service whether it refused
/// the stream and has it opened again past the bad spot, up to a number of times; a refused live
/// stream first waits for a fresh address; anything else, or one failure too many, gives up.
class StreamRecovery {
public:
    struct Tuning {
        int maxRecoveries = 3;
        /// How long to wait for the media service to say why a stream failed.
        int probeMsec = 5000;
        /// How long a refused live stream waits for a fresh address before it fails.
        int renewalMsec = 15000;
        /// How many fresh addresses a live stream may ask for before it has played again for a
        /// while.
        int maxRenewals = 3;
    };
    /// What the engine does on the recovery's word.
    struct Host {
        /// The stream is being looked into: no stall is judged meanwhile.
        std::function<void()> hold;
        /// Opens the stream again past the bad spot.
        std::function<void(PlaybackFailure, const QString&)> reopen;
        /// Opens the live stream again at its live edge, with the fresh address.
        std::function<void()> reopenAtLiveEdge;
        std::function<void(PlaybackFailure, const QString&)> fail;
        /// The live stream stops and waits for a fresh address (`addressCame`).
        std::function<void()> awaitAddress;
    };

    StreamRecovery(QNetworkAccessManager& network, LoadRequests& requests, Clock& clock, QObject& context,
                   Host host);
    ~StreamRecovery();

    void setTuning(const Tuning& tuning) { m_tuning = tuning; }
    /// A new load: nothing counted, nothing awaited.
    void reset();
    /// The stream at `url` failed for `failure`.
    void recover(PlaybackFailure failure, const QString& message, const QUrl& url, bool live);
    /// The media service refused the stream: a live stream first asks once for a fresh address.
    void refuse(const QString& message, bool live);
    /// The live stream's address changed: it may be refused once more before it fails.
    void addressChanged() { m_renewalAsked = false; }
    /// The answer to `awaitAddress`: a fresh address, or none. Heard only while waiting.
    void addressCame(bool fresh);
    /// The stream has played well for a while: what went wrong before is forgiven.
    void forgive() { m_recoveries = m_renewals = 0; }
    /// Recoveries since the stream last played well.
    int recoveries() const { return m_recoveries; }
    /// Stops waiting for a fresh address; `forgetAsked` lets the next refusal ask again.
    void stopWaiting(bool forgetAsked);

private:
    QNetworkAccessManager& m_network;
    LoadRequests& m_requests;
    Clock& m_clock;
    QObject& m_context;
    Host m_host;
    Tuning m_tuning;
    int m_recoveries = 0;
    int m_renewals = 0; // fresh addresses asked for since the stream last played for a while
    bool m_renewalAsked = false;
    QString m_refusal;
    std::unique_ptr<TimerHandle> m_renewalTimer; // set while a refused live stream waits
};

} // namespace ostrel
