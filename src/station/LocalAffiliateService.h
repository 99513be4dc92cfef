#pragma once

#include "net/ApiConnector.h"

#include "nimbrel/NimbrelCompletions.h"
#include "station/LocalAffiliate.h"

#include <QObject>

#include <functional>
#include <memory>

namespace ostrel {

/// The source of the estimated station's programme metadata and user entitlement. Calls its
/// completion exactly once, on any thread.
class AffiliateMetadataProvider {
public:
    virtual ~AffiliateMetadataProvider() = default;
    virtual void fetchAffiliateMetadata(NimbrelStationCompletion completion) = 0;
};

/// Which station serves the device's location, and what its logo and call-to-action documents say.
/// Keeps no state between calls; every call answers exactly one of its callbacks, once.
class LocalAffiliateService : public QObject {
public:
    using StationSuccess = std::function<void(LocalAffiliateDTO)>;
    using LogoSuccess = std::function<void(LocalAffiliateLogoDTO)>;
    using CTASuccess = std::function<void(LocalAffiliateCTADTO)>;
    using Failure = std::function<void(AppError)>;

    /// Without a connector, one on the platform's default session (no headers of the app's own).
    explicit LocalAffiliateService(std::unique_ptr<ApiConnector> ruvApi = nullptr, QObject* parent = nullptr);
    ~LocalAffiliateService() override;

    /// Answers on the GUI thread, whatever thread the provider answers on.
    void refreshLocalAffiliate(AffiliateMetadataProvider& provider, StationSuccess onSuccess,
                               Failure onFailure);
    void getLogo(const std::string& callsign, const QUrl& logoURL, LogoSuccess onSuccess, Failure onFailure);
    void getCTA(const QUrl& ctaURL, CTASuccess onSuccess, Failure onFailure);

private:
    void getDocument(const QUrl& url, const char* retrieveSummary, const char* parseSummary,
                     std::function<Result<void>(const Json&)> build, Failure onFailure);

    std::unique_ptr<ApiConnector> m_ruvApi;
};

} // namespace ostrel
