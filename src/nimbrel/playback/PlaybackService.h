#pragma once

#include "nimbrel/PlayerModule.h"
#include "nimbrel/playback/MeasurementSender.h"
#include "nimbrel/playback/PlaybackEngine.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;

namespace ostrel {

class Clock;
class Nimbrel;
class NimbrelEventBus;

/// Owns the one engine that both player module classes drive, so that a new module (one per load,
/// dropped on stop) finds the pipeline warm. Hands the facade its player factory.
class PlaybackService : public QObject {
public:
    PlaybackService(NimbrelEventBus& events, QNetworkAccessManager& network, Clock& clock,
                    std::unique_ptr<VideoPipeline> pipeline = nullptr, QObject* parent = nullptr);
    ~PlaybackService() override;

    PlaybackEngine& engine() { return *m_engine; }
    MeasurementSender& measurement() { return m_measurement; }
    NimbrelEventBus& events() { return m_events; }
    QNetworkAccessManager& network() { return m_network; }

    /// playerWithModule: "AnvatoPlayer" and "NativePlayer" make a module on the shared engine; any other
    /// class makes none.
    NimbrelPlayerFactory playerFactory();

    /// Gives the library its playback side: the player factory, the play flows, the measurement
    /// clients and casting without receivers.
    void install(Nimbrel& facade);

    /// The player's volume, 0 to 1.
    void setVolume(double volume) { m_engine->setVolume(volume); }
    double volume() const { return m_engine->volume(); }

private:
    NimbrelEventBus& m_events;
    QNetworkAccessManager& m_network;
    std::unique_ptr<PlaybackEngine> m_engine;
    MeasurementSender m_measurement;
};

} // namespace ostrel
