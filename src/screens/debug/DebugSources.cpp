#include "screens/debug/DebugSources.h"

#include "account/AuthenticationManager.h"
#include "account/IdentityService.h"
#include "analytics/AnalyticsTracker.h"
#include "config/PlayerConfigurationManager.h"
#include "content/ContentEnvironment.h"
#include "content/debug/ServiceDebugData.h"
#include "foundation/Bundle.h"
#include "foundation/Handover.h"
#include "foundation/Log.h"
#include "foundation/LogService.h"
#include "nimbrel/Nimbrel.h"
#include "station/DebugStations.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliate.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocationService.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>

namespace ostrel {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
std::optional<QString> qs(const std::optional<std::string>& text) {
    return text ? std::optional<QString>(qs(*text)) : std::nullopt;
}

std::optional<QString> saveSnapshot(const QString& snapshot) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString target = QDir(folder).filePath(QFileInfo(snapshot).fileName());
    if (!QFile::copy(snapshot, target))
        return std::nullopt;
    return target;
}

bool copySnapshot(const QString& snapshot) {
    QFile file(snapshot);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QGuiApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
    return true;
}

EstimatedStationAnswer estimatedStation(const std::optional<NimbrelProgramMetaData>& metadata,
                                        const std::optional<NimbrelUserEntitlement>& entitlement,
                                        const std::optional<PlatformError>& error) {
    EstimatedStationAnswer answer;
    if (error) {
        answer.error = qs(error->domain) + QStringLiteral(" ") + QString::number(error->code) +
                       QStringLiteral(": ") + qs(error->localizedDescription);
    } else if (metadata && entitlement) {
        auto station = LocalAffiliateDTO::create(*metadata, *entitlement);
        if (station)
            answer.station = EstimatedStationAnswer::Station{qs(station->callsign), station->hasTveRights,
                                                             qs(station->geoLookupType)};
        else
            LOG_ERROR("parse error: " + station.error().description());
    } else {
        LOG_ERROR("scheduleMetadata was nil");
    }
    return answer;
}

std::optional<std::optional<std::vector<OstrelStationDTO>>> packagedStations() {
    const auto document =
        Bundle::main().jsonResource(QStringLiteral("DEBUGOwnedStationLocalizationInformation"));
    if (!document)
        return std::nullopt;
    const auto data = document->is_object() ? document->find("data") : document->end();
    if (!document->is_object() || data == document->end() || !data->is_array())
        return std::optional<std::vector<OstrelStationDTO>>();
    std::vector<OstrelStationDTO> stations;
    for (const Json& element : *data) {
        auto station = OstrelStationDTO::fromJson(element);
        if (!station)
            return std::optional<std::vector<OstrelStationDTO>>();
        stations.push_back(std::move(station).value());
    }
    return std::optional<std::vector<OstrelStationDTO>>(std::move(stations));
}

} // namespace

DebugMenuSources debugMenuSources(AuthenticationManager& authentication, analytics::AnalyticsTracker& tracker,
                                  Nimbrel& library) {
    DebugMenuSources sources;
    sources.providerTtl = [&authentication] {
        const auto mvpd = authentication.mvpd();
        return mvpd ? qs(mvpd->authNttl) : std::nullopt;
    };
    sources.libraryEnvironment = [&library] { return qs(library.environment()); };
    sources.frameworkVersion = []() -> std::optional<QString> {
        const std::string version = Nimbrel::frameworkVersion();
        return version.empty() ? std::nullopt : std::optional<QString>(qs(version));
    };
    sources.sessionId = [&tracker] { return tracker.sessionId(); };
    sources.version = qs(Bundle::main().shortVersion());
    sources.build = qs(Bundle::main().buildNumber());
    // The crash handler writes the report that the next launch finds.
    sources.forceCrash = [] { std::abort(); };
    return sources;
}

EndpointRequest endpointRequest(ContentEnvironment& env, DebugService& service) {
    return [&env, &service](ServiceName name, std::function<void(const ServiceDebugData&, bool)> onNewData,
                            std::function<void(ServiceDebugDataError)> onModelError) {
        return ServiceDebugData::getResponseString(env, name, std::move(onNewData), std::move(onModelError),
                                                   service);
    };
}

LogToolSources logToolSources(LogService& log) {
    LogToolSources sources;
    sources.snapshot = [&log] {
        log.flushLogs();
        return log.createLogSnapshot();
    };
    sources.save = saveSnapshot;
    sources.copy = copySnapshot;
    sources.crash = [] { std::abort(); };
    return sources;
}

ConfigOverrideSources configOverrideSources(PlayerConfigurationManager& configurations,
                                            std::function<void()> reload) {
    ConfigOverrideSources sources;
    sources.available = [&configurations] {
        std::vector<LibraryConfigurationChoice> choices;
        for (const NimbrelKeyConfiguration& entry : configurations.availableConfigurations())
            choices.push_back(LibraryConfigurationChoice{entry.id, entry.description});
        return choices;
    };
    sources.currentId = [&configurations] { return configurations.currentConfiguration().id; };
    sources.choose = [&configurations, reload = std::move(reload)](const QString& id) {
        for (const NimbrelKeyConfiguration& entry : configurations.availableConfigurations())
            if (entry.id == id) {
                configurations.setCurrentConfiguration(entry);
                break;
            }
        reload();
    };
    return sources;
}

LiveToolSources liveToolSources(LiveToolServices services) {
    LiveToolSources sources;
    LiveVideoAvailabilityManager& availability = services.availability;
    LocationService& location = services.location;
    LocalAffiliateManager& affiliates = services.affiliates;
    sources.callsign = [&availability]() -> std::optional<QString> {
        const auto& station = availability.localAffiliateDTO();
        return station ? std::optional<QString>(qs(station->callsign)) : std::nullopt;
    };
    sources.generatingLocationUpdates = [&location] { return location.isGeneratingLocationUpdates(); };
    sources.availableByGeoLocation = [&availability, &location] {
        const auto& station = availability.localAffiliateDTO();
        return location.isGeneratingLocationUpdates() && station && station->hasTveRights;
    };
    sources.availableByIP = [&affiliates](std::function<void(bool)> done) {
        affiliates.refresh(
            [done](std::optional<LocalAffiliateDTO> station) { done(station && station->hasTveRights); });
    };
    sources.checkEstimatedStation = estimatedStationCheck(std::move(services.checkEstimatedStation));
    return sources;
}

decltype(LiveToolSources::checkEstimatedStation)
estimatedStationCheck(std::function<void(NimbrelStationCompletion)> check) {
    return [check = std::move(check)](std::function<void(EstimatedStationAnswer)> done) {
        check([done](std::optional<NimbrelProgramMetaData> metadata,
                     std::optional<NimbrelUserEntitlement> entitlement, std::optional<PlatformError> error) {
            // The application object lives for the run: the hop only brings the answer to the
            // GUI thread, where the tool's own guard decides whether it still listens.
            handover::post(QCoreApplication::instance(),
                           [done, answer = estimatedStation(metadata, entitlement, error)] { done(answer); });
        });
    };
}

ProfileToolSources profileToolSources(AuthenticationManager& authentication,
                                      analytics::AnalyticsTracker& tracker, IdentityService& identity,
                                      DebugAlert alert) {
    ProfileToolSources sources;
    sources.user = [&authentication]() -> std::optional<ProfileFacts> {
        const auto& user = authentication.idmUser();
        if (!user || !authentication.isIDMEnabled())
            return std::nullopt;
        return ProfileFacts{qs(user->userName), qs(user->email), qs(user->accountStatus),
                            user->episodeCount, qs(user->token), qs(user->userId)};
    };
    sources.mParticleId = [&tracker] { return tracker.identity().mParticleId(); };
    sources.identityEnabled = [&authentication] { return authentication.isIDMEnabled(); };
    sources.signOut = [&authentication] { authentication.logoutOfIDM(true); };
    sources.expire = [&identity](const QString& token, std::function<void(bool)> done) {
        identity.logout(token.toStdString(),
                        [done](const IdentityResult<IdentitySignoutResponse>& result) { done(result.ok()); });
    };
    sources.alert = std::move(alert);
    return sources;
}

void addStationSources(LocationOverrideSources& sources, std::function<std::optional<QUrl>()> geoUrl) {
    auto adapter = std::make_shared<RemoteDebugStationAdapter>(std::move(geoUrl));
    sources.remoteStations = [adapter](std::function<void(std::vector<OstrelStationDTO>)> done,
                                       std::function<void()> failed) {
        adapter->getStationLocations(std::move(done), [failed](const AppError&) { failed(); });
    };
    sources.packagedStations = packagedStations;
}

} // namespace ostrel
