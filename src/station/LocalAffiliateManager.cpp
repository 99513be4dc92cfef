#include "station/LocalAffiliateManager.h"

#include "foundation/Log.h"

#include <QPointer>

namespace ostrel {

LocalAffiliateManager::LocalAffiliateManager(AffiliateMetadataProvider& provider,
                                             LocalAffiliateService& service,
                                             std::function<void(const std::string&)> trackLocalStation,
                                             QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_service(service)
    , m_track(std::move(trackLocalStation)) {}

void LocalAffiliateManager::refresh(std::function<void(std::optional<LocalAffiliateDTO>)> onComplete) {
    QPointer<LocalAffiliateManager> self(this);
    m_service.refreshLocalAffiliate(
        m_provider,
        [self, onComplete](LocalAffiliateDTO station) {
            LOG_VERBOSE("Received new Local Affiliate Data for: " + station.callsign);
            if (self) {
                self->m_current = station;
                if (self->m_track)
                    self->m_track(station.callsign);
            }
            if (onComplete)
                onComplete(std::move(station));
        },
        [onComplete](const AppError& error) {
            Log::error(error);
            if (onComplete)
                onComplete(std::nullopt);
        });
}

} // namespace ostrel
