/*
 * Turns errors, audience signals and the census start into JSON beacons and passes each to the
 * shared sender under its own client name. Audience settings gather over calls and go out with
 * each signal, once a call has enabled them. Error and census beacons are built from their
 * arguments alone. The cast manager just stores its configuration.
 */
#include "nimbrel/playback/MeasurementClients.h"

#include "nimbrel/playback/MeasurementSender.h"

#include <nlohmann/json.hpp>

namespace ostrel {

MeasurementClients::MeasurementClients(MeasurementSender& sender)
    : m_sender(sender) {}

void MeasurementClients::reportFatalError(const NimbrelError& error, const Json& qualitySettings) {
    Json beacon = {{"fatal", true},
                   {"summary", error.summary()},
                   {"errorCode", error.errorCode.value_or("")},
                   {"errorType", error.errorType}};
    // Settings that are null, or whose key is not a string, leave the key out; the beacon still
    // goes.
    if (qualitySettings.is_object() && qualitySettings.contains("customerKey") &&
        qualitySettings["customerKey"].is_string())
        beacon["customerKey"] = qualitySettings["customerKey"];
    m_sender.send("conviva", "error", std::move(beacon));
}

void MeasurementClients::configureAudienceManager(const Json& settings, bool enabled) {
    // Settings merge into those held: a key given again replaces its value, and one left out
    // stays. A numeric dpid of 12 is kept as the text 12.
    if (settings.is_object()) {
        for (const auto& [key, value] : settings.items()) {
            if (key == "dpid")
                m_dataProviderId = value.is_string() ? value.get<std::string>() : value.dump();
            else
                m_audienceSignals[key] = value;
        }
    }
    if (enabled)
        m_audienceEnabled = true; // it never turns itself off
}

void MeasurementClients::sendAudienceSignal(const NimbrelResearchMetadata& m, const std::string& kind) {
    if (!m_audienceEnabled)
        return;
    // Works on a copy, so the fields below stay out of the kept settings; they win over settings
    // of the same name.
    Json beacon = m_audienceSignals;
    beacon["dpid"] = m_dataProviderId;
    beacon["kind"] = kind;
    beacon["contentId"] = m.contentId;
    beacon["contentType"] = m.contentType;
    beacon["channelId"] = m.channelId;
    beacon["show"] = m.show;
    beacon["streamType"] = m.streamType;
    beacon["callSign"] = m.callSign;
    beacon["appsessionid"] = m.appSessionId;
    m_sender.send("audience", "signal", std::move(beacon));
}

void MeasurementClients::configureCensus(const Json& settings) {
    // Without a c2 the publisher is empty, and the beacon is sent all the same.
    Json beacon = {{"publisher", settings.is_object() ? settings.value("c2", Json("")) : Json("")}};
    m_sender.send("comscore", "start", std::move(beacon));
}

void NoReceiverCastManager::configure(const std::string& appId, const std::string& livePosterUrl,
                                      const std::string& liveThumbnailUrl,
                                      const std::string& captionLanguage) {
    m_appId = appId;
    m_livePoster = livePosterUrl;
    m_liveThumbnail = liveThumbnailUrl;
    m_captionLanguage = captionLanguage;
}

} // namespace ostrel
