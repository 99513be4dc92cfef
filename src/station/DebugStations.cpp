#include "station/DebugStations.h"

#include "foundation/ErrorDefinitions.h"
#include "net/ApiConnector.h"

#include <nlohmann/json.hpp>

namespace ostrel {

Result<OstrelStationDTO> OstrelStationDTO::fromJson(const Json& o) {
    auto fail = [](const std::string& key) {
        return AllErrorDefinitions::serviceJSONParseError.makeError(
            std::nullopt, "station: \"" + key + "\" is missing or of the wrong kind");
    };
    if (!o.is_object())
        return fail("(object)");
    for (const char* key : {"call_sign", "zip_code", "city"})
        if (!o.contains(key) || !o[key].is_string())
            return fail(key);
    for (const char* key : {"latitude", "longitude"})
        if (!o.contains(key) || !o[key].is_number())
            return fail(key);
    return OstrelStationDTO{o["call_sign"].get<std::string>(), o["latitude"].get<double>(),
                            o["longitude"].get<double>(), o["zip_code"].get<std::string>(),
                            o["city"].get<std::string>()};
}

Json OstrelStationDTO::toJson() const {
    return {{"call_sign", callSign},
            {"latitude", latitude},
            {"longitude", longitude},
            {"zip_code", zipCode},
            {"city", city}};
}

RemoteDebugStationAdapter::RemoteDebugStationAdapter(std::function<std::optional<QUrl>()> geoUrl,
                                                     std::unique_ptr<ApiConnector> connector)
    : m_geoUrl(std::move(geoUrl))
    , m_connector(connector ? std::move(connector) : std::make_unique<ApiConnector>()) {}

RemoteDebugStationAdapter::~RemoteDebugStationAdapter() = default;

const std::optional<QUrl>& RemoteDebugStationAdapter::url() {
    if (!m_url) {
        const auto geo = m_geoUrl ? m_geoUrl() : std::nullopt;
        m_url = geo ? std::optional<QUrl>(geo->resolved(
                          QUrl(QStringLiteral("DEBUGOwnedStationLocalizationInformation.json"))))
                    : std::nullopt;
    }
    return *m_url;
}

void RemoteDebugStationAdapter::getStationLocations(
    std::function<void(std::vector<OstrelStationDTO>)> onSuccess, std::function<void(AppError)> onFailure) {
    const auto& address = url();
    if (!address) {
        onFailure(AllErrorDefinitions::appConfigurationError.makeError(
            "Unable to retrieve Geo URL from iOS App Config"));
        return;
    }
    m_connector->getData(
        *address, nullptr,
        [onSuccess](const QByteArray& body) -> Result<void> {
            auto document = json::parse(body.toStdString());
            if (!document.ok())
                return document.error();
            const Json& d = document.value();
            if (!d.is_object() || !d.contains("data") || !d["data"].is_array())
                return AllErrorDefinitions::serviceJSONParseError.makeError(std::nullopt, "no \"data\" list");
            std::vector<OstrelStationDTO> stations;
            for (const Json& element : d["data"]) {
                auto station = OstrelStationDTO::fromJson(element);
                if (!station.ok())
                    return station.error();
                stations.push_back(std::move(station.value()));
            }
            onSuccess(std::move(stations));
            return Result<void>();
        },
        [onFailure](const AppError& error) { onFailure(error); });
}

} // namespace ostrel
