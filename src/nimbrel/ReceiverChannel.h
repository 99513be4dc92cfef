#pragma once

#include "nimbrel/NimbrelJson.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

class Clock;
class TimerHandle;

/// What a receiver says it plays, from one of its status messages.
struct ReceiverStatus {
    /// "idle", "buffering", "playing" or "paused".
    std::string state = "idle";
    /// Why it is idle after a stream: "finished", "error", "stopped"; empty otherwise.
    std::string idleReason;
    double position = 0;
    std::optional<double> duration;
    bool live = false;
    double volume = 1;
    std::optional<std::string> captions;
    std::optional<std::string> channelId;
    std::optional<std::string> eventId;

    /// A status message read, or none for one that is not (wrong types, unknown state, numbers
    /// out of range): a receiver's rubbish is dropped, not shown.
    static std::optional<ReceiverStatus> read(const Json& message);
};

/// One connection to a receiver, speaking the receiver protocol: one JSON object a line over TCP.
/// It opens a session for the receiver application and carries the media commands; what the
/// receiver answers comes back through the callbacks, on the GUI thread, never during the call
/// that caused it. A receiver reports its status every second: one that lets `kSilenceMsec` go
/// by without a message that reads as the protocol (silent, or answering rubbish) counts as lost.
/// Nothing sent is logged: a load carries the stream's authorisation.
class ReceiverChannel : public QObject {
public:
    static constexpr int kSilenceMsec = 2000;
    static constexpr qsizetype kMaxLine = 64 * 1024;

    ReceiverChannel(Clock& clock, QObject* parent = nullptr);
    ~ReceiverChannel() override;

    /// Connects and asks for a session of `applicationId`; with `session`, resumes that one.
    void open(const QString& host, quint16 port, const std::string& applicationId,
              const std::optional<std::string>& session = std::nullopt);
    /// Sends one message of the media channel ("load", "play", "seek", ...).
    void send(const Json& message);
    /// Says goodbye ("leave") and closes; no callback follows.
    void leave();
    /// Closes at once; no callback follows.
    void abort();
    bool isOpen() const { return m_session.has_value(); }

    std::function<void(const std::string& session, bool resumed)> onConnected;
    std::function<void(const std::string& reason)> onRefused;
    std::function<void(const ReceiverStatus&)> onStatus;
    /// The receiver ended the session itself ("stopped").
    std::function<void(const std::string& reason)> onClosed;
    /// The receiver could not take a message sent in the session ("error").
    std::function<void(const std::string& reason)> onError;
    /// The connection failed, dropped, or went silent.
    std::function<void()> onLost;

private:
    void readLines();
    void handle(const Json& message);
    void write(const Json& message);
    void armSilence();
    void lose();

    Clock& m_clock;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    std::string m_applicationId;
    std::optional<std::string> m_resume;
    std::optional<std::string> m_session;
    std::unique_ptr<TimerHandle> m_silence;
    bool m_done = false;
};

} // namespace ostrel
