#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel {

/// The content API endpoints the API explorer can fetch; the raw value is also the path.
enum class ServiceName { Collections, Images, Schedules, Seasons, Shows, ClientProperties, Videos };
std::string_view rawValue(ServiceName name);
std::string_view caseName(ServiceName name);
std::optional<ServiceName> serviceNameFromRaw(std::string_view raw);

enum class ServiceDebugDataError { serviceError, peristenceError, other };

/// The last raw response of one endpoint, kept for the API explorer.
struct ServiceDebugData {
    RowId row = 0;
    std::optional<std::string> serviceName, responseString;
    std::optional<double> responseTime;
    std::optional<bool> isError;
    static const Entity<ServiceDebugData>& entity();

    /// Hands over the stored response at once (not fresh), then fetches the endpoint again and
    /// hands over what was stored (fresh). Answers the address asked.
    static std::string getResponseString(ContentEnvironment& env, ServiceName service,
                                         std::function<void(const ServiceDebugData&, bool fresh)> onNewData,
                                         std::function<void(ServiceDebugDataError)> onModelError,
                                         DebugService& debugService);
};

} // namespace ostrel
