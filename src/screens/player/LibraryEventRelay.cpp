/*
 * Wraps each handler so that an event posted on the bus is copied and handled later, from the Qt
 * event loop of the receiver's thread. The receiver ties the queued calls to the relay's life, and
 * a shared flag silences those still waiting when the relay stops.
 */
#include "screens/player/LibraryEventRelay.h"

#include "nimbrel/NimbrelEvents.h"

namespace ostrel {

LibraryEventRelay::LibraryEventRelay(NimbrelEventBus& bus, Handlers handlers)
    : m_bus(bus) {
    bus.subscribe(ZREventType::ContentLoad, &m_receiver, queued(std::move(handlers.contentLoad)));
    bus.subscribe(ZREventType::PlaybackStatus, &m_receiver, queued(std::move(handlers.playbackStatus)));
    bus.subscribe(ZREventType::PlaybackProgressObserver, &m_receiver, queued(std::move(handlers.progress)));
    bus.subscribe(ZREventType::AdObserver, &m_receiver, queued(std::move(handlers.ad)));
    // Stream times are passed on without a subtype too; the other kinds are dropped when it is
    // missing.
    bus.subscribe(ZREventType::StreamTimes, &m_receiver, queued(std::move(handlers.streamTimes), false));
    bus.subscribe(ZREventType::AirplaySession, &m_receiver, queued(std::move(handlers.airplay)));
    bus.subscribe(ZREventType::Chromecast, &m_receiver, queued(std::move(handlers.cast)));
}

LibraryEventRelay::~LibraryEventRelay() {
    stop();
}

void LibraryEventRelay::stop() {
    *m_stopped = true;
    // Unsubscribing does not take back calls already in Qt's queue; the flag set above silences
    // those.
    m_bus.unsubscribeAll(&m_receiver);
}

LibraryEventRelay::Handler LibraryEventRelay::queued(Handler handler, bool needsSubtype) {
    // Shared, so that a queued call holds a pointer to the handler instead of a copy. It is called
    // untested, so it must not be empty.
    auto shared = std::make_shared<Handler>(std::move(handler));
    return [this, shared, needsSubtype, stopped = m_stopped](const NimbrelEvent& event) {
        // A notification without its number says nothing the player can act on.
        if (needsSubtype && !event.subtype)
            return;
        // Queued on the relay's receiver: a relay gone by then drops the call.
        QMetaObject::invokeMethod(
            &m_receiver,
            [shared, stopped, event] {
                if (!*stopped)
                    (*shared)(event);
            },
            Qt::QueuedConnection);
    };
}

} // namespace ostrel
