#pragma once

#include "nimbrel/Nimbrel.h"

namespace ostrel {

class MeasurementSender;

/// The library's measurement clients as small senders: quality (fatal errors), the audience
/// manager (its settings and signals) and census. Each sends only once switched on by its settings.
class MeasurementClients final : public NimbrelMeasurement {
public:
    explicit MeasurementClients(MeasurementSender& sender);

    void reportFatalError(const NimbrelError& error, const Json& qualitySettings) override;
    void configureAudienceManager(const Json& settings, bool enabled) override;
    void sendAudienceSignal(const NimbrelResearchMetadata& metadata, const std::string& kind) override;
    void configureCensus(const Json& settings) override;

    bool audienceEnabled() const { return m_audienceEnabled; }

private:
    MeasurementSender& m_sender;
    Json m_audienceSignals = Json::object();
    std::string m_dataProviderId;
    bool m_audienceEnabled = false;
};

/// Casting without receivers: discovery finds nothing and nothing connects.
class NoReceiverCastManager final : public NimbrelCastManager {
public:
    void configure(const std::string& appId, const std::string& livePosterUrl,
                   const std::string& liveThumbnailUrl, const std::string& captionLanguage) override;
    void startScanning() override { m_scanning = true; }
    void stopScanning() override { m_scanning = false; }
    unsigned status() const override { return 0; }

    bool scanning() const { return m_scanning; }
    const std::string& appId() const { return m_appId; }

private:
    bool m_scanning = false;
    std::string m_appId, m_livePoster, m_liveThumbnail, m_captionLanguage;
};

} // namespace ostrel
