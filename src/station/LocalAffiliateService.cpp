/*
 * Looks up a station, its logo and its call-to-action document, and hands the caller either a
 * finished DTO or an AppError wrapping the cause. The station lookup asks the provider passed to
 * the call and moves its answer to the thread this service lives on. The two document lookups
 * share getDocument, which fetches and parses JSON and leaves the DTO to a build function.
 * Failures fall into two kinds: serviceAPIError when the needed data did not arrive,
 * serviceJSONParseError when it arrived but could not be turned into a DTO.
 */
#include "station/LocalAffiliateService.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "net/ApiConnector.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QPointer>

namespace ostrel {

namespace {
const char* kRefreshSummary = "Unable to refresh Local Affiliate data";
}

LocalAffiliateService::LocalAffiliateService(std::unique_ptr<ApiConnector> ruvApi, QObject* parent)
    : QObject(parent)
    , m_ruvApi(ruvApi ? std::move(ruvApi) : std::make_unique<ApiConnector>()) {}

LocalAffiliateService::~LocalAffiliateService() = default;

void LocalAffiliateService::refreshLocalAffiliate(AffiliateMetadataProvider& provider,
                                                  StationSuccess onSuccess, Failure onFailure) {
    // Formatted once and captured, so the request and response log lines carry the same text and
    // can be paired.
    const QString started = QDateTime::currentDateTime().toString(Qt::ISODate);
    LOG_INFO("Calling fetchAffiliateMetadata: " + started.toStdString());
    QPointer<LocalAffiliateService> self(this);
    provider.fetchAffiliateMetadata([self, started, onSuccess = std::move(onSuccess),
                                     onFailure = std::move(onFailure)](
                                        std::optional<NimbrelProgramMetaData> metadata,
                                        std::optional<NimbrelUserEntitlement> entitlement,
                                        std::optional<PlatformError> error) {
        if (!self)
            return;
        // Queued even when the provider answers on this thread, so neither callback runs inside
        // refreshLocalAffiliate. Qt also discards the queued call if the service, its context
        // object, is destroyed first.
        QMetaObject::invokeMethod(
            self.data(),
            [started, onSuccess, onFailure, metadata = std::move(metadata),
             entitlement = std::move(entitlement), error = std::move(error)] {
                LOG_INFO("Response from fetchAffiliateMetadata: " + started.toStdString());
                const auto& failed = AllErrorDefinitions::serviceAPIError;
                // An error outranks any data that came with it, and both optionals are checked
                // before they are dereferenced for create.
                if (error)
                    return onFailure(
                        failed.makeError(kRefreshSummary, "Error fetching the Metadata", *error));
                if (!metadata)
                    return onFailure(failed.makeError(kRefreshSummary, "No metadata returned format: nil"));
                if (!entitlement)
                    return onFailure(
                        failed.makeError(kRefreshSummary, "No entitlement returned format: nil"));
                auto station = LocalAffiliateDTO::create(*metadata, *entitlement);
                if (!station.ok())
                    return onFailure(AllErrorDefinitions::serviceJSONParseError.makeError(
                        kRefreshSummary, "Error parsing Metadata: " + metadata->description(),
                        station.error()));
                onSuccess(std::move(station.value()));
            },
            Qt::QueuedConnection);
    });
}

// The two summaries are captured as bare pointers, so they must outlive the request; the callers
// pass string literals.
void LocalAffiliateService::getDocument(const QUrl& url, const char* retrieveSummary,
                                        const char* parseSummary,
                                        std::function<Result<void>(const Json&)> build, Failure onFailure) {
    // The parse failure is reported from the body handler; a transport failure by the connector.
    auto parseFailed = std::make_shared<bool>(false);
    m_ruvApi->getData(
        url, nullptr,
        [build, onFailure, parseSummary, parseFailed](const QByteArray& body) -> Result<void> {
            auto parsed = json::parse(body.toStdString());
            // build runs only on a document that parsed; a syntax error and a DTO rejection then
            // take the same path to onFailure.
            Result<void> built = parsed.ok() ? build(parsed.value()) : Result<void>(parsed.error());
            if (!built.ok()) {
                *parseFailed = true;
                onFailure(AllErrorDefinitions::serviceJSONParseError.makeError(
                    parseSummary, "Error parsing the RUV service response", built.error()));
            }
            // Success is returned even after a bad body, because that failure has been reported
            // already; the flag silences the error handler should it run as well.
            return Result<void>();
        },
        [onFailure, retrieveSummary, parseFailed](const AppError& error) {
            if (*parseFailed)
                return;
            onFailure(AllErrorDefinitions::serviceAPIError.makeError(
                retrieveSummary, "Error Communicating with the RUV service", error));
        });
}

void LocalAffiliateService::getLogo(const std::string& callsign, const QUrl& logoURL, LogoSuccess onSuccess,
                                    Failure onFailure) {
    getDocument(
        logoURL, "Unable to retrieve affiliate logo", "Unable to parse affiliate logo response",
        [callsign, onSuccess](const Json& document) -> Result<void> {
            // A rejected document is returned, not reported, so getDocument makes the one
            // onFailure call. onSuccess is called from inside build, before the body handler
            // returns.
            auto logo = LocalAffiliateLogoDTO::create(callsign, document);
            if (!logo.ok())
                return logo.error();
            onSuccess(std::move(logo.value()));
            return Result<void>();
        },
        std::move(onFailure));
}

void LocalAffiliateService::getCTA(const QUrl& ctaURL, CTASuccess onSuccess, Failure onFailure) {
    getDocument(
        ctaURL, "Unable to retrieve affiliate cta", "Unable to parse affiliate cta response",
        [onSuccess](const Json& document) -> Result<void> {
            auto cta = LocalAffiliateCTADTO::create(document);
            if (!cta.ok())
                return cta.error();
            onSuccess(std::move(cta.value()));
            return Result<void>();
        },
        std::move(onFailure));
}

} // namespace ostrel
