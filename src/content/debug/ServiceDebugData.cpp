/*
 * Names the endpoints and keeps a stored response for each, keyed by the endpoint's raw name. A
 * request first hands over the stored record and then fetches. Whatever text comes back, body or
 * failure, goes through the same save, whose completion hands the record over again, so one call
 * can reach `onNewData` twice.
 */
#include "content/debug/ServiceDebugData.h"

#include "foundation/ErrorDefinitions.h"

namespace ostrel {

namespace {
struct NameRow {
    ServiceName name;
    const char* caseName;
    const char* raw;
};
// The enum value is the index into this table, so the rows must stay in the order of
// `ServiceName`: `Shows` is 4 and reads the fifth row. A new enumerator needs its row at the same
// position.
constexpr NameRow kNames[] = {
    {ServiceName::Collections, "Collections", "collections"},
    {ServiceName::Images, "Images", "images"},
    {ServiceName::Schedules, "Schedules", "schedules"},
    {ServiceName::Seasons, "Seasons", "seasons"},
    {ServiceName::Shows, "Shows", "shows"},
    {ServiceName::ClientProperties, "ClientProperties", "clientProperties"},
    {ServiceName::Videos, "Videos", "videos"},
};
} // namespace

std::string_view rawValue(ServiceName name) {
    return kNames[static_cast<int>(name)].raw;
}

std::string_view caseName(ServiceName name) {
    return kNames[static_cast<int>(name)].caseName;
}

// The match is exact, including case: `clientProperties` is found, `ClientProperties` is not.
std::optional<ServiceName> serviceNameFromRaw(std::string_view raw) {
    for (const auto& n : kNames)
        if (raw == n.raw)
            return n.name;
    return std::nullopt;
}

// Built on the first call and shared from then on, so the returned reference stays valid.
const Entity<ServiceDebugData>& ServiceDebugData::entity() {
    static const Entity<ServiceDebugData> e("ServiceDebugData",
                                            {attribute("serviceName", &ServiceDebugData::serviceName, true),
                                             attribute("responseString", &ServiceDebugData::responseString),
                                             attribute("responseTime", &ServiceDebugData::responseTime),
                                             attribute("isError", &ServiceDebugData::isError)});
    return e;
}

std::string ServiceDebugData::getResponseString(ContentEnvironment& env, ServiceName service,
                                                std::function<void(const ServiceDebugData&, bool)> onNewData,
                                                std::function<void(ServiceDebugDataError)> onModelError,
                                                DebugService& debugService) {
    const std::string raw(rawValue(service));
    const Filter byName = Filter::of<ServiceDebugData>().eq("serviceName", raw);
    auto stored = env.records().store().read<std::optional<ServiceDebugData>>(
        [&](Context& c) { return c.first<ServiceDebugData>(byName); });
    // A failed read is only logged; the fetch below still goes ahead and can deliver data.
    if (!stored.ok())
        LOG_ERROR(AllErrorDefinitions::serviceOther
                      .makeError("Unable to fetch cached debug data for " + std::string(caseName(service)),
                                 {}, stored.error())
                      .description());
    else if (stored.value())
        onNewData(*stored.value(), false);
    // Everything is captured by copy, as this may run after the function has returned, except
    // `env`, which must still be alive then.
    auto save = [&env, raw, byName, onNewData, onModelError](std::string text, bool isError) {
        // Taken when the text arrives, so `responseTime` is the time of the answer and not of the
        // request.
        const double now = env.now();
        env.records().save<ServiceDebugData>(
            byName, false,
            [raw, text, isError, now](ServiceDebugData& d, Context&) {
                d.responseString = text;
                d.isError = isError;
                d.responseTime = now;
                d.serviceName = raw;
            },
            [onNewData, onModelError](Result<std::optional<ServiceDebugData>> r) {
                // The text of a failed fetch also arrives here, with `isError` set; `onModelError`
                // tells only that the record could not be saved.
                if (r.ok() && r.value())
                    onNewData(*r.value(), true);
                else
                    onModelError(ServiceDebugDataError::peristenceError);
            },
            &env);
    };
    return debugService.getRawResponse(
        raw, [save](std::string body) { save(std::move(body), false); },
        [save](std::string failure) { save(std::move(failure), true); });
}

} // namespace ostrel
