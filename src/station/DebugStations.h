#pragma once

#include "net/ApiConnector.h"

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One of the network's owned stations, for the debug location override.
struct OstrelStationDTO {
    std::string callSign;
    double latitude = 0;
    double longitude = 0;
    std::string zipCode;
    std::string city;

    /// All five keys are required; other keys are ignored.
    static Result<OstrelStationDTO> fromJson(const Json& object);
    Json toJson() const;
    /// Stations are the same station when their call signs are.
    bool operator==(const OstrelStationDTO& other) const { return callSign == other.callSign; }
};

/// Downloads the owned-station list from beside the configuration's geo address.
class RemoteDebugStationAdapter {
public:
    /// `geoUrl` is read once, on first use.
    RemoteDebugStationAdapter(std::function<std::optional<QUrl>()> geoUrl,
                              std::unique_ptr<ApiConnector> connector = nullptr);
    ~RemoteDebugStationAdapter();

    const std::optional<QUrl>& url();
    /// Exactly one callback, once; one bad station fails the whole list.
    void getStationLocations(std::function<void(std::vector<OstrelStationDTO>)> onSuccess,
                             std::function<void(AppError)> onFailure);

private:
    std::function<std::optional<QUrl>()> m_geoUrl;
    std::unique_ptr<ApiConnector> m_connector;
    std::optional<std::optional<QUrl>> m_url;
};

} // namespace ostrel
