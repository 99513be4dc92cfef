#pragma once

#include "nimbrel/NimbrelCastState.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// What the cast screens ask of the video library: its receivers, the open session and what it
/// plays, and the cast events. The app implements it over the library; a test fakes it.
class CastSession {
public:
    virtual ~CastSession() = default;

    /// Whether casting is switched on for this brand; without it the menu lists no receivers.
    virtual bool enabled() const = 0;
    virtual std::vector<NimbrelChromecastDevice> devices() const = 0;
    virtual bool connected() const = 0;
    virtual std::optional<std::string> receiverName() const = 0;
    virtual std::optional<NimbrelCastPlayback> playback() const = 0;
    virtual void connect(const std::string& friendlyName) = 0;
    virtual void disconnect() = 0;
    /// The receiver's volume, 0 to 1.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;

    /// Tells `receiver` of each cast event by its subtype, and of each change of the receiver's
    /// playback status, until `receiver` goes.
    virtual void observe(QObject* receiver, std::function<void(unsigned subtype)> castEvent,
                         std::function<void()> statusChanged) = 0;
};

} // namespace ostrel
