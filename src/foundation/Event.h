#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrel {

namespace detail {
struct EventEntryBase {
    virtual ~EventEntryBase() = default;
};
using EventEntries = std::vector<std::shared_ptr<EventEntryBase>>;
} // namespace detail

/// A subscription. Dropping it keeps the subscription for as long as the event lives;
/// dispose() ends it. Disposing twice, or after the event has gone, does nothing.
class Disposable {
public:
    Disposable() = default;
    Disposable(std::weak_ptr<detail::EventEntries> entries, std::weak_ptr<detail::EventEntryBase> entry)
        : m_entries(std::move(entries))
        , m_entry(std::move(entry)) {}

    void dispose() {
        auto entries = m_entries.lock();
        auto entry = m_entry.lock();
        if (!entries || !entry)
            return;
        // Replace the list rather than edit it, so a raise under way keeps its snapshot.
        detail::EventEntries kept;
        kept.reserve(entries->size());
        for (auto& e : *entries) {
            if (e != entry)
                kept.push_back(e);
        }
        *entries = std::move(kept);
    }

private:
    std::weak_ptr<detail::EventEntries> m_entries;
    std::weak_ptr<detail::EventEntryBase> m_entry;
};

/// A list of handlers bound to targets that the event never keeps alive. A raise calls
/// every handler whose target still exists, in the order they were added. It works on
/// the list as it was when the raise began: a handler added during a raise is first
/// called by the next one, and a handler disposed of during a raise is still called in it.
/// One thread at a time.
template <typename T> class Event {
public:
    Event()
        : m_entries(std::make_shared<detail::EventEntries>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// `handler` is a member function of Target taking `const T&`, or any callable taking
    /// (Target&, const T&). Targets are QObjects (tracked by QPointer) or shared objects
    /// (tracked by weak_ptr).
    template <typename Target, typename Handler> Disposable addHandler(Target* target, Handler handler) {
        static_assert(std::is_base_of_v<QObject, Target>, "use a QObject target or a shared_ptr");
        QPointer<Target> weak(target);
        return add([weak, handler = std::move(handler)](const T& data) {
            if (Target* strong = weak.data()) {
                std::invoke(handler, *strong, data);
                return;
            }
        });
    }

    template <typename Target, typename Handler>
    Disposable addHandler(const std::shared_ptr<Target>& target, Handler handler) {
        std::weak_ptr<Target> weak = target;
        return add([weak, handler = std::move(handler)](const T& data) {
            if (auto strong = weak.lock())
                std::invoke(handler, *strong, data);
        });
    }

    void raise(const T& data) const {
        const detail::EventEntries snapshot = *m_entries;
        for (const auto& entry : snapshot)
            static_cast<const Entry&>(*entry).invoke(data);
    }

    /// Handlers still listed, including those whose target has gone.
    size_t handlerCount() const { return m_entries->size(); }

private:
    struct Entry final : detail::EventEntryBase {
        explicit Entry(std::function<void(const T&)> fn)
            : invoke(std::move(fn)) {}
        std::function<void(const T&)> invoke;
    };

    Disposable add(std::function<void(const T&)> fn) {
        auto entry = std::make_shared<Entry>(std::move(fn));
        m_entries->push_back(entry);
        return Disposable(m_entries, entry);
    }

    std::shared_ptr<detail::EventEntries> m_entries;
};

/// A value with an event raised with (old, new) on every set, also when nothing changed.
template <typename T> class Observable {
public:
    explicit Observable(T value)
        : m_value(std::move(value)) {}

    T get() const { return m_value; }
    void set(T value) {
        T old = std::exchange(m_value, std::move(value));
        didChange.raise(std::pair<T, T>(std::move(old), m_value));
    }

    Event<std::pair<T, T>> didChange;

private:
    T m_value;
};

} // namespace ostrel
