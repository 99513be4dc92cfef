#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Clock;
class NimbrelHttp;
class TimerHandle;

/// A receiver on the network, as the directory lists it.
struct FoundReceiver {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> model;
    QString host;
    quint16 port = 0;

    bool operator==(const FoundReceiver&) const = default;
};

/// Cast discovery: reads the directory of receivers every `kPollMsec` while scanning and keeps
/// them in the order first found. Entries that are not receivers (no id, no port, a name past
/// `kMaxNameLength`) are dropped; a directory that stops answering, or answers with something
/// that is no directory, empties the list after `kMissedPolls` tries.
class ReceiverDirectory : public QObject {
public:
    static constexpr int kPollMsec = 2000;
    static constexpr int kMissedPolls = 3;
    static constexpr std::size_t kMaxNameLength = 200;

    ReceiverDirectory(NimbrelHttp& http, Clock& clock, std::string address, QObject* parent = nullptr);
    ~ReceiverDirectory() override;

    void start();
    void stop();
    const std::vector<FoundReceiver>& receivers() const { return m_receivers; }
    const FoundReceiver* byName(const std::string& name) const;

    /// Receivers that came and went with one reading, then whether the list changed.
    std::function<void(const FoundReceiver&)> onCame;
    std::function<void(const FoundReceiver&)> onWent;
    std::function<void()> onUpdated;

    /// The receivers of a directory document, in its order; rubbish entries are dropped. None
    /// when the document is no directory at all.
    static std::optional<std::vector<FoundReceiver>> read(const std::string& document);

private:
    void poll();
    void take(std::vector<FoundReceiver> found);

    NimbrelHttp& m_http;
    Clock& m_clock;
    std::string m_address;
    std::vector<FoundReceiver> m_receivers;
    std::unique_ptr<TimerHandle> m_timer;
    QObject m_requests; // answers to a stopped scan are dropped with it
    int m_missed = 0;
    bool m_scanning = false;
    bool m_polling = false;
};

} // namespace ostrel
