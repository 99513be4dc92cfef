#pragma once

#include "station/LocalAffiliateService.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace ostrel {

/// Keeps the app's current local affiliate station and refreshes it on request.
class LocalAffiliateManager : public QObject {
public:
    /// `trackLocalStation` reports the station's call sign to analytics after each successful refresh.
    LocalAffiliateManager(AffiliateMetadataProvider& provider, LocalAffiliateService& service,
                          std::function<void(const std::string&)> trackLocalStation = {},
                          QObject* parent = nullptr);

    /// The station of the last successful refresh; a failed refresh keeps it.
    const std::optional<LocalAffiliateDTO>& currentLocalAffiliate() const { return m_current; }
    /// Answers exactly once: the station, or none on failure (which is logged).
    void refresh(std::function<void(std::optional<LocalAffiliateDTO>)> onComplete);

private:
    AffiliateMetadataProvider& m_provider;
    LocalAffiliateService& m_service;
    std::function<void(const std::string&)> m_track;
    std::optional<LocalAffiliateDTO> m_current;
};

} // namespace ostrel
