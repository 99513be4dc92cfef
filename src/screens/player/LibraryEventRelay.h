#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace ostrel {

class NimbrelEventBus;
struct NimbrelEvent;

/// Hands the player the library's notifications it acts on. The library posts from inside its
/// own work, so each one arrives after it, on the GUI loop; none arrives once the relay stops.
class LibraryEventRelay {
public:
    using Handler = std::function<void(const NimbrelEvent&)>;
    struct Handlers {
        Handler contentLoad, playbackStatus, progress, ad, streamTimes, airplay, cast;
    };

    LibraryEventRelay(NimbrelEventBus& bus, Handlers handlers);
    ~LibraryEventRelay();

    /// Stops listening; notifications already on their way are dropped.
    void stop();

private:
    Handler queued(Handler handler, bool needsSubtype = true);

    NimbrelEventBus& m_bus;
    QObject m_receiver; // the bus drops its handlers with it
    std::shared_ptr<bool> m_stopped = std::make_shared<bool>(false);
};

} // namespace ostrel
