/*
 * Runs one receiver as a single loop on its own thread: wait on the sockets, run queued control
 * calls, accept a sender, read its lines, poll the player, send what is due, publish a snapshot.
 * The public control calls only queue closures for that loop, so sockets, session and player are
 * touched by one thread and need no lock. The mutex covers just the work queue and the snapshot,
 * while port and online flag are atomics. A session outlives its connection: dropping the client
 * leaves the player running until the sender resumes, another takes over or the session is ended.
 */
#include "cast/Receiver.h"

#include "core/Text.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace sandbox::cast {

namespace {

using nlohmann::json;

// Limit on what may stay buffered without a newline, 65536 bytes; readClient drops a sender that
// goes past it.
constexpr std::size_t kMaxLine = 64 * 1024;
// Longest wait of one pass of run(), so it also bounds how late a queued control, a due late line
// or m_quit is noticed on a quiet socket.
constexpr int kTickMs = 100;

// Monotonic time, so a change of the system clock can't hold back late lines or the periodic
// status. It is good for differences only, not as a time of day.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Looks a number up without throwing: a missing key or another type, such as "12" in quotes, gives
// nullopt. The message must be an object, which handle() has checked.
std::optional<double> number(const json& message, const char* key) {
    const auto it = message.find(key);
    if (it == message.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

} // namespace

Receiver::Receiver(ReceiverInfo info, std::string applicationId)
    : m_info(std::move(info))
    , m_applicationId(std::move(applicationId)) {}

// The thread has to be joined before the sockets are closed, since run() uses both descriptors
// without a lock. The join can take about one tick, until poll() returns and m_quit is seen.
Receiver::~Receiver() {
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    dropClient();
    closeListener();
}

bool Receiver::start() {
    if (!listen())
        return false;
    m_online = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// On the first call m_port is 0, so the kernel picks a free port and getsockname reads back which
// one. After vanish() the same call binds that stored port again, so a receiver that comes back
// has the address it had before.
bool Receiver::listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Lets the port be bound again while connections from before vanish() still linger in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port.load()));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_listener = fd;
    return true;
}

void Receiver::closeListener() {
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

// Both buffers belong to the connection and go with it. Otherwise half a line from the old sender
// would be joined to the first line of the next, and late answers would reach the wrong one.
// Session and player are left alone.
void Receiver::dropClient() {
    if (m_client >= 0)
        ::close(m_client);
    m_client = -1;
    m_buffer.clear();
    m_late.clear();
}

// Jobs run later, in the order queued, so a control call returns before its effect is in place.
void Receiver::runOnThread(std::function<void()> work) {
    const std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
}

void Receiver::stopCasting() {
    runOnThread([this] {
        if (m_session.empty())
            return;
        m_player.stop("stopped");
        send({{"type", "closed"}, {"reason", "stopped"}});
        endSession();
        dropClient();
    });
}

void Receiver::vanish() {
    runOnThread([this] {
        m_online = false;
        m_player.stop("stopped");
        endSession();
        dropClient();
        closeListener();
    });
}

// Undoes hanging, babbling and slowness but not refusing, which has its own switch. The listener
// is missing only after vanish(); after hang() it is still open, and so is the session.
void Receiver::comeBack() {
    runOnThread([this] {
        m_hanging = false;
        m_babbling = false;
        m_delayMsec = 0;
        if (m_listener < 0 && listen())
            m_online = true;
    });
}

void Receiver::setRefusing(bool refusing) {
    runOnThread([this, refusing] { m_refusing = refusing; });
}

void Receiver::hang() {
    runOnThread([this] { m_hanging = true; });
}

void Receiver::babble() {
    runOnThread([this] { m_babbling = true; });
}

void Receiver::slowDown(int delayMsec) {
    runOnThread([this, delayMsec] { m_delayMsec = std::max(0, delayMsec); });
}

// Returns the copy made at the end of the last pass, so callers never touch the player. It is an
// empty object until the first pass has finished.
json Receiver::snapshot() const {
    const std::lock_guard lock(m_mutex);
    return m_snapshot;
}

void Receiver::run() {
    while (!m_quit) {
        // A hanging receiver reads nothing: connections wait in the backlog unanswered.
        pollfd fds[2] = {{m_hanging ? -1 : m_listener, POLLIN, 0}, {m_hanging ? -1 : m_client, POLLIN, 0}};
        ::poll(fds, 2, kTickMs);
        // What the controls asked is done after the wait and before what came meanwhile is taken:
        // a sender that connects after a control was answered meets the receiver as it left it.
        std::vector<std::function<void()>> work;
        {
            // Swapping the queue out keeps the lock short: jobs run unlocked, and calls made
            // meanwhile land in the emptied m_work for the next pass.
            const std::lock_guard lock(m_mutex);
            work.swap(m_work);
        }
        for (auto& job : work)
            job();
        // Worked out after the jobs, since one may have just set m_hanging. The events belong to
        // the client polled above; if a new one replaces it below, the read merely finds nothing
        // waiting.
        const bool reading = !m_hanging && fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR));
        if (!m_hanging && fds[0].fd >= 0 && (fds[0].revents & POLLIN)) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                const int yes = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                // The latest sender takes the place of an earlier connection: the one that went
                // quiet comes back this way, and resumes its session by naming it.
                dropClient();
                m_client = fd;
            }
        }
        if (reading && m_client >= 0)
            readClient();
        // The player is polled first in the condition on purpose: a hanging receiver sends
        // nothing, but its media still has to move on and end.
        if (m_player.poll() && !m_hanging)
            sendStatus();
        // Any status sent restarts this second, so the periodic one fills only the gaps between
        // answers.
        if (!m_hanging && !m_session.empty() && nowSeconds() - m_lastStatus >= 1.0)
            sendStatus();
        sendLateLines();
        const std::lock_guard lock(m_mutex);
        m_snapshot = status();
        m_snapshot["online"] = m_online.load();
        m_snapshot["connected"] = m_client >= 0;
        m_snapshot["authorized"] = m_authorized;
        m_snapshot["title"] = m_title;
        const auto firstFrame = m_player.firstFrameAt();
        m_snapshot["firstFrameAt"] = firstFrame ? json(*firstFrame) : json(nullptr);
    }
}

void Receiver::readClient() {
    char chunk[4096];
    // The accepted socket is a blocking one, so MSG_DONTWAIT keeps a read with no data from
    // stalling the loop. One chunk is taken per pass; the rest makes the next poll() return at
    // once.
    const ssize_t got = ::recv(m_client, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        // The sender went without leaving: the session waits for it to come back, playing on.
        dropClient();
        return;
    }
    if (got < 0)
        return;
    m_buffer.append(chunk, static_cast<std::size_t>(got));
    std::size_t end = 0;
    // handle() may drop the client, which clears m_buffer. The line is therefore copied out and
    // erased first, and m_client is checked again before each search.
    while (m_client >= 0 && (end = m_buffer.find('\n')) != std::string::npos) {
        const std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        handle(line);
    }
    if (m_buffer.size() > kMaxLine)
        dropClient();
}

// A connect is the one message taken without a session. Accepted commands end in a status, except
// leave, which closes the connection, and connect, which answers for itself. A seek or volume
// without a usable number falls through to "unknown message".
void Receiver::handle(const std::string& line) {
    const json message = json::parse(line, nullptr, false);
    if (!message.is_object() || !message.contains("type") || !message["type"].is_string()) {
        send({{"type", "error"}, {"reason", "malformed"}});
        return;
    }
    const std::string type = message["type"];
    if (type == "connect") {
        handleConnect(message);
        return;
    }
    if (m_session.empty()) {
        send({{"type", "error"}, {"reason", "no session"}});
        return;
    }
    if (type == "load") {
        handleLoad(message);
    } else if (type == "play") {
        m_player.play();
    } else if (type == "pause") {
        m_player.pause();
    } else if (type == "seek" && number(message, "position")) {
        m_player.seek(*number(message, "position"));
    } else if (type == "volume" && number(message, "level")) {
        m_player.setVolume(*number(message, "level"));
    } else if (type == "captions") {
        const auto it = message.find("language");
        m_player.setCaptions(it != message.end() && it->is_string() ? std::optional(it->get<std::string>())
                                                                    : std::nullopt);
    } else if (type == "stop") {
        m_player.stop("stopped");
    } else if (type == "leave") {
        m_player.stop("stopped");
        endSession();
        dropClient();
        return;
    } else {
        send({{"type", "error"}, {"reason", "unknown message"}});
        return;
    }
    sendStatus();
}

void Receiver::handleConnect(const json& message) {
    // The type is checked on a json default first, because value() with a string default throws
    // when the key holds another type.
    const std::string appId = message.value("appId", json("")).is_string() ? message.value("appId", "") : "";
    const std::string resume = message.contains("session") && message["session"].is_string()
                                   ? message["session"].get<std::string>()
                                   : "";
    if (m_refusing) {
        send({{"type", "refused"}, {"reason", "declined"}});
        dropClient();
        return;
    }
    if (appId != m_applicationId) {
        send({{"type", "refused"}, {"reason", "unknown application"}});
        dropClient();
        return;
    }
    // The empty check matters: with no session, a connect that names none would compare "" with ""
    // and count as resumed.
    const bool resumed = !m_session.empty() && resume == m_session;
    // A sender that names no current session takes over: the old media stops and a new id is made.
    // The counter is never reset, so ids don't repeat: "study-1", then "study-2".
    if (!resumed) {
        m_player.stop("stopped");
        m_media = nullptr;
        m_title.clear();
        m_authorized = false;
        m_session = m_info.id + "-" + std::to_string(++m_sessions);
    }
    send({{"type", "connected"}, {"session", m_session}, {"resumed", resumed}});
    sendStatus();
}

void Receiver::handleLoad(const json& message) {
    const std::string url = message.value("url", json("")).is_string() ? message.value("url", "") : "";
    if (!isWebAddress(url)) {
        send({{"type", "error"}, {"reason", "load needs an http address"}});
        return;
    }
    std::string uri = url;
    const auto token = message.find("authorization");
    m_authorized = token != message.end() && token->is_string() && !token->get<std::string>().empty();
    // The token joins an existing query with "&": "/a?x=1" becomes "/a?x=1&token=...", while "/a"
    // becomes "/a?token=...".
    if (m_authorized)
        uri += (uri.find('?') == std::string::npos ? "?" : "&") + std::string("token=") +
               percentEncoded(token->get<std::string>());
    const bool live = message.value("live", json(false)).is_boolean() && message.value("live", false);
    const double position = number(message, "position").value_or(0);
    // Autoplay is on unless the message holds a literal false; a missing key or another type
    // starts playback.
    const bool autoplay = !message.contains("autoplay") || message["autoplay"] != false;
    m_media = message.contains("media") && message["media"].is_object() ? message["media"] : json(nullptr);
    m_title = message.value("title", json("")).is_string() ? message.value("title", "") : "";
    const auto captions = message.find("captions");
    // Set before load(), which applies the player's stored captions to the new pipeline.
    m_player.setCaptions(captions != message.end() && captions->is_string()
                             ? std::optional(captions->get<std::string>())
                             : std::nullopt);
    m_player.load(uri, live, position, autoplay);
}

json Receiver::status() const {
    const PlayerState s = m_player.state();
    json out = {{"type", "status"},
                {"session", m_session},
                {"state", s.state},
                {"position", s.position},
                {"duration", s.duration ? json(*s.duration) : json(nullptr)},
                {"live", s.live},
                {"volume", s.volume},
                {"captions", s.captions ? json(*s.captions) : json(nullptr)},
                {"media", m_media}};
    if (!s.idleReason.empty())
        out["idleReason"] = s.idleReason;
    return out;
}

void Receiver::sendStatus() {
    if (m_session.empty())
        return;
    m_lastStatus = nowSeconds();
    send(status());
}

void Receiver::send(const json& message) {
    if (m_client < 0 || m_hanging)
        return;
    // Rubbish that looks like the protocol to a careless reader, in turn.
    static const char* const kRubbish[] = {
        R"({"type": "status", "state": 7, "position": "soon", "duration": [], "media": "x"})",
        R"({"type": "closed", "reason": null})",
        R"({"type": "connected", "session": {"id": 1}})",
        R"([1, 2, )",
        R"({"type": "status", "session": "other", "state": "playing", "position": -1e308, "volume": 40})",
        "\x01\x02 not json at all",
    };
    // The counter runs on across messages and wraps over the six lines, so the seventh gets the
    // first again.
    std::string line =
        (m_babbling ? std::string(kRubbish[m_babbled++ % std::size(kRubbish)]) : message.dump()) + "\n";
    // A line also queues when the delay is back to 0 but older ones still wait, or it would
    // overtake them.
    if (m_delayMsec > 0 || !m_late.empty())
        m_late.emplace_back(nowSeconds() + m_delayMsec / 1000.0, std::move(line));
    else
        write(line);
}

void Receiver::sendLateLines() {
    // Only the front is looked at, so order wins over due time: after a cut from 500 to 100 ms, a
    // newer line still waits for the older. A failed write clears the queue, hence the line is
    // moved out and popped first.
    while (!m_late.empty() && m_client >= 0 && !m_hanging && m_late.front().first <= nowSeconds()) {
        const std::string line = std::move(m_late.front().second);
        m_late.pop_front();
        write(line);
    }
}

// MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE that
// would end the process.
void Receiver::write(const std::string& line) {
    if (::send(m_client, line.data(), line.size(), MSG_NOSIGNAL) < 0)
        dropClient();
}

void Receiver::endSession() {
    m_session.clear();
    m_media = nullptr;
    m_title.clear();
    m_authorized = false;
}

} // namespace sandbox::cast
