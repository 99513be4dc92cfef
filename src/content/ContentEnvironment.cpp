/*
 * Wires the records, clock, services and settings together for the content code.
 */
#include "content/ContentEnvironment.h"

namespace ostrel {

// The records are initialised first and capture their own copy of the settings function, so moving
// the original into m_settings afterwards is harmless.
ContentEnvironment::ContentEnvironment(StoreSlot& store, Clock& clock, ContentServices services,
                                       std::function<ContentSettings()> settings,
                                       std::function<void(const AppError&)> reportError)
    : m_records(store, clock, [settings] { return settings().cacheExpireSeconds; })
    , m_clock(clock)
    , m_services(services)
    , m_settings(std::move(settings))
    , m_reportError(std::move(reportError)) {}

BuildContext ContentEnvironment::buildContext() const {
    // One snapshot, so address and channel match.
    const auto s = settings();
    return BuildContext{s.imageBaseUrl, s.channel, now(), prefetchImages};
}

void ContentEnvironment::report(const AppError& error) const {
    if (m_reportError)
        m_reportError(error);
}

} // namespace ostrel
