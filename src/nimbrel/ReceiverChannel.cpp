/*
 * Turns the byte stream of one socket into session events. After open(), the connect message goes
 * out once TCP is up, and incoming bytes pass through readLines() to handle(), which calls the
 * owner's callbacks. Whether m_session is set decides which messages count: "connected" and
 * "refused" before it, "status", "closed" and "error" after. Each ending runs abort() before its
 * callback, and the m_done it sets keeps the socket's own signals from reporting the same ending
 * again.
 */
#include "nimbrel/ReceiverChannel.h"

#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrel {

namespace {

std::optional<std::string> text(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

bool finiteNumber(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

} // namespace

std::optional<ReceiverStatus> ReceiverStatus::read(const Json& message) {
    if (!message.is_object())
        return std::nullopt;
    ReceiverStatus s;
    const auto state = text(message, "state");
    if (!state || (*state != "idle" && *state != "buffering" && *state != "playing" && *state != "paused"))
        return std::nullopt;
    s.state = *state;
    s.idleReason = text(message, "idleReason").value_or("");
    // An absent position or volume takes its default, but one that is present with the wrong type,
    // null included, fails the check below and drops the whole message.
    const Json position = message.value("position", Json(0));
    const Json volume = message.value("volume", Json(1));
    if (!finiteNumber(position) || position.get<double>() < 0 || !finiteNumber(volume) ||
        volume.get<double>() < 0 || volume.get<double>() > 1)
        return std::nullopt;
    s.position = position.get<double>();
    s.volume = volume.get<double>();
    const Json duration = message.value("duration", Json(nullptr));
    // An absent or null duration just leaves the field unset, while 0, a negative number or a
    // string rejects the message.
    if (finiteNumber(duration) && duration.get<double>() > 0)
        s.duration = duration.get<double>();
    else if (!duration.is_null())
        return std::nullopt;
    // Comparing JSON values avoids a throwing conversion: anything but a literal true, such as 1
    // or "true", reads as not live.
    s.live = message.value("live", Json(false)) == Json(true);
    s.captions = text(message, "captions");
    const Json media = message.value("media", Json(nullptr));
    if (media.is_object()) {
        s.channelId = text(media, "channelId");
        s.eventId = text(media, "eventId");
    }
    return s;
}

ReceiverChannel::ReceiverChannel(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {
    QObject::connect(&m_socket, &QTcpSocket::connected, this, [this] {
        Json hello = {{"type", "connect"}, {"appId", m_applicationId}};
        if (m_resume)
            hello["session"] = *m_resume;
        write(hello);
    });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, this, [this] { readLines(); });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, this, [this] { lose(); });
    // One failure can raise both this signal and disconnected; lose() acts on the first alone.
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { lose(); });
}

ReceiverChannel::~ReceiverChannel() {
    m_done = true;
    m_socket.abort();
}

void ReceiverChannel::open(const QString& host, quint16 port, const std::string& applicationId,
                           const std::optional<std::string>& session) {
    m_applicationId = applicationId;
    m_resume = session;
    m_session.reset();
    m_buffer.clear();
    m_done = false;
    // Armed before connecting, so the same deadline covers the TCP connection and the wait for the
    // receiver's first answer.
    armSilence();
    m_socket.connectToHost(host, port);
}

void ReceiverChannel::send(const Json& message) {
    if (m_session)
        write(message);
}

void ReceiverChannel::leave() {
    if (m_session && m_socket.state() == QAbstractSocket::ConnectedState) {
        write({{"type", "stop"}});
        write({{"type", "leave"}});
        // abort() discards whatever is still in the write buffer, so the two messages are pushed
        // to the system first.
        m_socket.flush();
    }
    abort();
}

void ReceiverChannel::abort() {
    // Set before the socket is aborted, because that can emit disconnected at once and re-enter
    // lose().
    m_done = true;
    m_session.reset();
    m_silence.reset();
    m_socket.abort();
}

void ReceiverChannel::write(const Json& message) {
    // dump() escapes line breaks inside strings, so the newline added below is the only one and
    // ends the message. It throws on text that is not valid UTF-8.
    QByteArray line = QByteArray::fromStdString(message.dump());
    line.append('\n');
    m_socket.write(line);
}

void ReceiverChannel::armSilence() {
    m_silence = m_clock.after(kSilenceMsec, this, [this] { lose(); });
}

void ReceiverChannel::lose() {
    if (m_done)
        return;
    // Closing first means the callback sees isOpen() as false and may call open() again without
    // its new state being wiped afterwards.
    abort();
    if (onLost)
        onLost();
}

void ReceiverChannel::readLines() {
    m_buffer.append(m_socket.readAll());
    qsizetype end = 0;
    // m_done is tested again for each line because handling one can close the channel; lines
    // buffered after a "closed" are then not handled.
    while (!m_done && (end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        const Json message = Json::parse(line.toStdString(), nullptr, false);
        if (message.is_object())
            handle(message);
    }
    // Only the unfinished tail is measured, since complete lines are already taken out: 65536
    // bytes without a newline still wait, 65537 lose the connection.
    if (!m_done && m_buffer.size() > kMaxLine)
        lose(); // a line without end is no receiver of ours
}

void ReceiverChannel::handle(const Json& message) {
    const auto type = text(message, "type");
    if (!type)
        return;
    // Only a message that reads as the protocol shows the receiver is there: one that answers
    // rubbish counts as silent, and its deadline runs out.
    if (*type == "connected" && !m_session) {
        const auto session = text(message, "session");
        if (!session || session->empty() || session->size() > 200) {
            lose();
            return;
        }
        armSilence();
        // Stored before the callback, so the owner can send() from inside onConnected; until then
        // send() drops messages silently.
        m_session = session;
        if (onConnected)
            onConnected(*session, message.value("resumed", Json(false)) == Json(true));
    } else if (*type == "refused" && !m_session) {
        const std::string reason = text(message, "reason").value_or("refused");
        abort();
        if (onRefused)
            onRefused(reason);
    } else if (*type == "status" && m_session) {
        // A status with no session id, or another session's, is ignored and does not extend the
        // silence deadline.
        if (text(message, "session") != m_session)
            return;
        const auto status = ReceiverStatus::read(message);
        if (!status)
            return;
        armSilence();
        if (onStatus)
            onStatus(*status);
    } else if (*type == "closed" && m_session) {
        const auto reason = text(message, "reason");
        if (!reason)
            return;
        abort();
        if (onClosed)
            onClosed(*reason);
    } else if (*type == "error" && m_session && text(message, "reason")) {
        armSilence();
        if (onError)
            onError(*text(message, "reason"));
    }
}

} // namespace ostrel
