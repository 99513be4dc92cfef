/*
 * Polls an HTTP document and turns successive readings into came, went and updated callbacks.
 * start() polls at once and then on a timer; each answer goes through read(), which validates it,
 * and take(), which merges it into m_receivers by id. The difference between no value and an empty
 * list from read() matters throughout: the first counts as a missed poll, the second is a real
 * answer that removes the receivers at once. Stopping keeps the list as it was last read.
 */
#include "nimbrel/ReceiverDirectory.h"

#include "nimbrel/HttpTransport.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QUrl>

#include <algorithm>

namespace ostrel {

namespace {

/// A name with its ends trimmed; none when nothing is left.
std::optional<std::string> nameIn(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    std::string name = it->get<std::string>();
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    // For "  TV " the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters are
    // taken.
    return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

ReceiverDirectory::ReceiverDirectory(NimbrelHttp& http, Clock& clock, std::string address, QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_clock(clock)
    , m_address(std::move(address)) {}

// Defined here because destroying the unique_ptr needs the complete TimerHandle, which the header
// only declares.
ReceiverDirectory::~ReceiverDirectory() = default;

void ReceiverDirectory::start() {
    if (m_scanning || m_address.empty())
        return;
    // Must be set before the first poll(), which returns at once when no scan is on.
    m_scanning = true;
    poll();
    m_timer = m_clock.every(kPollMsec, this, [this] { poll(); });
}

void ReceiverDirectory::stop() {
    m_scanning = false;
    // The callback that normally clears this is dropped with its request, and a flag left set
    // would block every poll after the next start().
    m_polling = false;
    m_timer.reset();
    for (QObject* child : m_requests.children())
        delete child;
}

// Names need not be unique: the first match in list order wins, and receivers without a name never
// match. The pointer refers into m_receivers, so it must not be kept past the next reading.
const FoundReceiver* ReceiverDirectory::byName(const std::string& name) const {
    const auto it = std::find_if(m_receivers.begin(), m_receivers.end(),
                                 [&](const FoundReceiver& r) { return r.name && *r.name == name; });
    return it == m_receivers.end() ? nullptr : &*it;
}

std::optional<std::vector<FoundReceiver>> ReceiverDirectory::read(const std::string& document) {
    const auto json = nlohmann::json::parse(document, nullptr, false);
    if (!json.is_object() || !json.contains("receivers") || !json["receivers"].is_array())
        return std::nullopt;
    std::vector<FoundReceiver> found;
    for (const auto& entry : json["receivers"]) {
        if (!entry.is_object())
            continue;
        const auto id = entry.find("id");
        const auto host = entry.find("host");
        const auto port = entry.find("port");
        if (id == entry.end() || !id->is_string() || id->get<std::string>().empty() ||
            id->get<std::string>().size() > kMaxNameLength || host == entry.end() || !host->is_string() ||
            port == entry.end() || !port->is_number_integer())
            continue;
        // Read wide and checked before narrowing: 70000 cast straight to quint16 would wrap to
        // 4464 and pass as a port.
        const auto number = port->get<long long>();
        if (number < 1 || number > 65535)
            continue;
        // A name past the limit is no name a viewer can read: the receiver is left out.
        if (entry.contains("name") && entry["name"].is_string() &&
            entry["name"].get<std::string>().size() > kMaxNameLength)
            continue;
        FoundReceiver r{id->get<std::string>(), nameIn(entry, "name"), nameIn(entry, "model"),
                        QString::fromStdString(host->get<std::string>()), static_cast<quint16>(number)};
        // When an id is listed twice the first entry is kept, as take() matches receivers by id.
        const bool seen =
            std::any_of(found.begin(), found.end(), [&](const FoundReceiver& f) { return f.id == r.id; });
        if (!seen)
            found.push_back(std::move(r));
    }
    return found;
}

void ReceiverDirectory::poll() {
    if (!m_scanning || m_polling)
        return;
    // A request may take up to twice the poll interval, so timer ticks that fall during a slow one
    // are skipped instead of stacking up requests.
    m_polling = true;
    NimbrelHttpRequest request;
    request.url = QUrl(QString::fromStdString(m_address));
    request.timeoutMsec = kPollMsec * 2;
    auto* scope = new QObject(&m_requests);
    m_http.send(std::move(request), scope, [this, scope](const NimbrelHttpResponse& response) {
        // Deleted later, not here, because the running callback was handed to send() with this
        // object as its scope.
        scope->deleteLater();
        m_polling = false;
        if (!m_scanning)
            return;
        // An answer that lists nothing readable says nothing about the receivers: like no answer,
        // it empties the list only when it keeps coming.
        auto found = response.status == 200 ? read(response.body.toStdString()) : std::nullopt;
        if (found) {
            m_missed = 0;
            take(std::move(*found));
        } else if (++m_missed >= kMissedPolls) {
            // The first two misses leave the list alone and the third empties it; any readable
            // answer in between restarts the count.
            take({});
        }
    });
}

// Survivors keep their place and newcomers go to the end: with A, B held and C, B found, A goes,
// the list becomes B, C, and C is announced. onWent runs while m_receivers still holds the old
// list, onCame and onUpdated once the new one is in place.
void ReceiverDirectory::take(std::vector<FoundReceiver> found) {
    std::vector<FoundReceiver> kept;
    bool changed = false;
    for (const FoundReceiver& old : m_receivers) {
        const auto now =
            std::find_if(found.begin(), found.end(), [&](const FoundReceiver& f) { return f.id == old.id; });
        if (now == found.end()) {
            changed = true;
            if (onWent)
                onWent(old);
            continue;
        }
        // A receiver whose name, model, host or port changed under the same id counts as an
        // update, not as one leaving and another coming.
        changed = changed || !(*now == old);
        kept.push_back(*now);
    }
    std::vector<FoundReceiver> came;
    for (const FoundReceiver& f : found)
        if (std::none_of(kept.begin(), kept.end(), [&](const FoundReceiver& k) { return k.id == f.id; })) {
            kept.push_back(f);
            came.push_back(f);
        }
    m_receivers = std::move(kept);
    for (const FoundReceiver& f : came)
        if (onCame)
            onCame(f);
    if ((changed || !came.empty()) && onUpdated)
        onUpdated();
}

} // namespace ostrel
