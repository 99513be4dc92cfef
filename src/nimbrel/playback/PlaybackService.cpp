/*
 * Builds the playback engine on the given pipeline, or on a GStreamer one when none is given, and
 * plugs it into the facade. install() sets the player factory, play flow, measurement clients and
 * cast manager; later the factory makes modules that get this service by reference and so share
 * its engine.
 */
#include "nimbrel/playback/PlaybackService.h"

#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/EnginePlayerModule.h"
#include "nimbrel/playback/MeasurementClients.h"
#include "nimbrel/playback/PlayFlow.h"

namespace ostrel {

PlaybackService::PlaybackService(NimbrelEventBus& events, QNetworkAccessManager& network, Clock& clock,
                                 std::unique_ptr<VideoPipeline> pipeline, QObject* parent)
    : QObject(parent)
    , m_events(events)
    , m_network(network)
    , m_engine(std::make_unique<PlaybackEngine>(pipeline ? std::move(pipeline) : makeGstVideoPipeline(),
                                                network, clock, this))
    , m_measurement(network, this) {}

PlaybackService::~PlaybackService() = default;

NimbrelPlayerFactory PlaybackService::playerFactory() {
    // The facade keeps the factory and may call it after the service is gone. The guarded pointer
    // is null by then, and the factory answers with no module instead of touching a dead service.
    QPointer<PlaybackService> self(this);
    return [self](const std::string& moduleClass, const std::string& moduleName,
                  const Json& moduleConfig) -> std::unique_ptr<NimbrelVideoPlayer> {
        if (!self || (moduleClass != "AnvatoPlayer" && moduleClass != "NativePlayer"))
            return nullptr;
        return std::make_unique<EnginePlayerModule>(*self, moduleClass, moduleName, moduleConfig);
    };
}

void PlaybackService::install(Nimbrel& facade) {
    facade.setPlayerFactory(playerFactory());
    facade.setPlayFlow(std::make_unique<EnginePlayFlow>(facade));
    facade.setMeasurement(std::make_unique<MeasurementClients>(m_measurement));
    facade.setCastManager(std::make_unique<NoReceiverCastManager>());
}

} // namespace ostrel
