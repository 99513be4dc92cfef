/*
 * Turns enumeration values into text names and delivers notifications to subscribers matched by
 * those names. A subscription by event type is stored under its name, so typed and plain-name
 * subscriptions share one list and one matching rule. Immediate posts go straight to `post`;
 * queued ones reach it later through the Qt event loop. The observer list is shared, unlocked
 * state that handlers may change while a delivery is running.
 */
#include "nimbrel/NimbrelEvents.h"

#include <QMetaObject>

#include <algorithm>

namespace ostrel {

namespace {
// Scans the table from the front, with its length deduced from the array. With the content-load
// table, 4 gives "ZRContentLoadStatusFailure".
template <size_t N>
std::string nameIn(const char* prefix, const std::pair<unsigned, const char*> (&table)[N], unsigned v) {
    for (const auto& [value, name] : table)
        if (value == v)
            return std::string(prefix) + name;
    return std::string(prefix) + "Unknown";
}
// Swaps the arguments to fit the pair and turns the case name into text: X(Failure, 4) becomes {4,
// "Failure"}.
#define NIMBREL_NAME_ROW(name, value) {value, #name},
const std::pair<unsigned, const char*> kEventTypes[] = {NIMBREL_EVENT_TYPES(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kContentLoad[] = {NIMBREL_CONTENT_LOAD_STATUSES(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kPlaybackStatus[] = {NIMBREL_PLAYBACK_STATUSES(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kProgress[] = {NIMBREL_PLAYBACK_PROGRESS(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kAd[] = {NIMBREL_AD_OBSERVERS(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kAirplay[] = {NIMBREL_AIRPLAY_SESSIONS(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kChromecast[] = {NIMBREL_CHROMECAST(NIMBREL_NAME_ROW)};
const std::pair<unsigned, const char*> kAdBreak[] = {NIMBREL_AD_BREAK_TYPES(NIMBREL_NAME_ROW)};
#undef NIMBREL_NAME_ROW
} // namespace

std::string ZREventTypeName(unsigned v) {
    return nameIn("ZREventType", kEventTypes, v);
}
std::string ZRContentLoadStatusName(unsigned v) {
    return nameIn("ZRContentLoadStatus", kContentLoad, v);
}
std::string ZRPlaybackStatusName(unsigned v) {
    return nameIn("ZRPlaybackStatus", kPlaybackStatus, v);
}
std::string ZRPlaybackProgressName(unsigned v) {
    return nameIn("ZRPlaybackProgress", kProgress, v);
}
std::string ZRAdObserverName(unsigned v) {
    return nameIn("ZRAdObserver", kAd, v);
}
std::string ZRAirplaySessionName(unsigned v) {
    return nameIn("ZRAirplaySession", kAirplay, v);
}
std::string ZRChromecastName(unsigned v) {
    return nameIn("ZRChromecast", kChromecast, v);
}
std::string ZRAdBreakTypeName(unsigned v) {
    return nameIn("ZRAdBreakType", kAdBreak, v);
}

NimbrelEventBus::NimbrelEventBus(QObject* parent)
    : QObject(parent) {}

void NimbrelEventBus::subscribe(const std::string& name, QObject* receiver, Handler handler) {
    // Duplicates aren't filtered: subscribing the same receiver to a name twice gives two calls
    // per post, and one `unsubscribe` removes both.
    auto o = std::make_shared<Observer>();
    o->name = name;
    o->receiver = receiver;
    o->handler = std::move(handler);
    o->id = m_nextId++;
    m_observers.push_back(std::move(o));
}

void NimbrelEventBus::subscribe(ZREventType type, QObject* receiver, Handler handler) {
    subscribe(ZREventTypeName(static_cast<unsigned>(type)), receiver, std::move(handler));
}

void NimbrelEventBus::unsubscribe(const std::string& name, QObject* receiver) {
    std::erase_if(m_observers, [&](const auto& o) { return o->name == name && o->receiver == receiver; });
}

void NimbrelEventBus::unsubscribeAll(QObject* receiver) {
    std::erase_if(m_observers, [&](const auto& o) { return o->receiver == receiver; });
}

int NimbrelEventBus::observerCount(const std::string& name) const {
    // Entries of destroyed receivers stay in the list until the next `post` purges them, so they
    // must be left out here.
    return static_cast<int>(std::count_if(m_observers.begin(), m_observers.end(),
                                          [&](const auto& o) { return o->name == name && o->receiver; }));
}

void NimbrelEventBus::post(NimbrelEvent event) {
    std::erase_if(m_observers, [](const auto& o) { return !o->receiver; });
    // A handler may subscribe or unsubscribe; deliver to the observers present now that are still there.
    const auto snapshot = m_observers;
    // The copied shared pointers keep a handler alive while it runs, even if it unsubscribes
    // itself. An observer added during delivery isn't in the copy and first hears the next post.
    for (const auto& o : snapshot) {
        if (o->name != event.name || !o->receiver)
            continue;
        // Ids are never reused, so if an earlier handler removes and re-adds a subscription, the
        // old entry is skipped and the new one waits for the next post.
        const bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                            [&](const auto& current) { return current->id == o->id; });
        if (stillThere)
            o->handler(event);
    }
}

void NimbrelEventBus::postQueued(NimbrelEvent event) {
    // Observers are looked up when the queued call runs, not when it is queued. Qt discards the
    // call if the bus is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, e = std::move(event)]() mutable { post(std::move(e)); }, Qt::QueuedConnection);
}

void NimbrelEventBus::postEvent(ZREventType type, unsigned subtype, std::optional<NimbrelEventInfo> info) {
    post({ZREventTypeName(static_cast<unsigned>(type)), subtype, std::move(info)});
}

void NimbrelEventBus::postEventQueued(ZREventType type, unsigned subtype,
                                      std::optional<NimbrelEventInfo> info) {
    postQueued({ZREventTypeName(static_cast<unsigned>(type)), subtype, std::move(info)});
}

void NimbrelEventBus::postNotification(const std::string& name, std::optional<NimbrelEventInfo> info) {
    // An absent subtype stays distinct from subtype 0, which is the Unknown case.
    post({name, std::nullopt, std::move(info)});
}

void NimbrelEventBus::postGeneralError(std::uint64_t code) {
    NimbrelEventInfo info;
    // Handlers find this failure in `domainError`; the `error` member stays empty.
    info.domainError = nimbrelDomainError(code);
    postQueued(
        {ZREventTypeName(static_cast<unsigned>(ZREventType::GeneralError)), std::nullopt, std::move(info)});
}

} // namespace ostrel
