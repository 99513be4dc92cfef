#pragma once

#include "cast/ReceiverPlayer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sandbox::cast {

/// How a receiver names itself in the directory. A receiver may have no name.
struct ReceiverInfo {
    std::string id;
    std::optional<std::string> name;
    std::string model;
};

/// One cast receiver: a TCP port on 127.0.0.1 that speaks the receiver protocol (one JSON object a
/// line), one session at a time for the one receiver application it runs, and a player of its own.
/// Its work runs on a thread of its own; the control calls may come from any thread and are
/// carried out there.
class Receiver {
public:
    Receiver(ReceiverInfo info, std::string applicationId);
    ~Receiver();
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    /// Binds a free port and starts answering; false when no port can be had.
    bool start();
    const ReceiverInfo& info() const { return m_info; }
    int port() const { return m_port; }
    bool online() const { return m_online; }

    /// Its owner stops it: the media ends and the sender is told the session was stopped.
    void stopCasting();
    /// Gone from the network at once: connections drop without a word and the port closes.
    void vanish();
    /// Back on the network after vanishing or hanging.
    void comeBack();
    /// Sessions asked for from now on are refused (or accepted again).
    void setRefusing(bool refusing);
    /// Keeps its connection but stops reading and answering.
    void hang();
    /// Answers with rubbish from now on: each message it would send becomes a line of malformed or
    /// mistyped JSON, until it comes back.
    void babble();
    /// Answers late from now on: each message it would send leaves `delayMsec` after it was
    /// written, in order, until it comes back.
    void slowDown(int delayMsec);
    /// What it plays and how, as its own player sees it.
    nlohmann::json snapshot() const;

private:
    void run();
    void runOnThread(std::function<void()> work);
    bool listen();
    void closeListener();
    void dropClient();
    void readClient();
    void handle(const std::string& line);
    void handleConnect(const nlohmann::json& message);
    void handleLoad(const nlohmann::json& message);
    void send(const nlohmann::json& message);
    void write(const std::string& line);
    void sendLateLines();
    void sendStatus();
    nlohmann::json status() const;
    void endSession();

    ReceiverInfo m_info;
    std::string m_applicationId;
    std::atomic<int> m_port{0}; // read by the directory while the receiver comes back
    std::atomic<bool> m_online{false};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;

    // The thread's own state.
    int m_listener = -1;
    int m_client = -1;
    bool m_hanging = false;
    bool m_babbling = false;
    int m_babbled = 0;
    int m_delayMsec = 0;
    /// Lines a slow receiver has yet to send, each with the time it leaves.
    std::deque<std::pair<double, std::string>> m_late;
    bool m_refusing = false;
    std::string m_buffer;
    std::string m_session;
    int m_sessions = 0;
    nlohmann::json m_media;
    std::string m_title;
    bool m_authorized = false;
    ReceiverPlayer m_player;
    double m_lastStatus = 0;

    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_work;
    nlohmann::json m_snapshot = nlohmann::json::object();
};

} // namespace sandbox::cast
