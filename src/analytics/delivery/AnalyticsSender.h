#pragma once

#include "foundation/Json.h"
#include "foundation/LifetimeGuard.h"
#include "foundation/Result.h"

#include <QObject>
#include <QUrl>

#include <map>
#include <memory>
#include <string>

namespace ostrel {

class ApiConnector;
class Clock;
class TimerHandle;

namespace analytics {

/// The domain of the error code a service names in its refusal (`{"code": 1}`).
inline constexpr const char* kAnalyticsServiceErrorDomain = "AnalyticsServiceErrorDomain";

/// The one HTTP sender of every analytics backend. Items wait in a bounded queue per path and
/// go out in batches: when a batch is full, on the flush interval, or when asked. One batch per
/// path is in flight at a time; a batch the service could not take for a passing reason
/// (no answer, a 5xx) goes back to the front, one it refused (4xx) is dropped. Nothing here ever
/// blocks the caller, and a full queue drops its oldest items. GUI thread only.
class AnalyticsSender : public QObject {
public:
    struct Options {
        int flushIntervalMsecs = 60'000;
        int batchSize = 50;
        /// Items kept across all paths.
        int maxQueued = 1000;
        int timeoutMsecs = 10'000;
    };

    AnalyticsSender(QUrl base, const Clock& clock, Options options, QObject* parent = nullptr);
    ~AnalyticsSender() override;

    /// Fields sent with every batch of `path`, beside the list.
    void setEnvelope(const std::string& path, std::string listKey, Json fields);
    void enqueue(const std::string& path, Json item);
    /// Sends what waits now.
    void flush();
    /// One request answered on its own, outside the batches; always completes once. A refusal
    /// whose body names a code ({"code": 1, "message": ...}) fails with that code as its root cause.
    void post(const std::string& path, const Json& body, Completion<Json> done);

    std::size_t queued() const;
    std::size_t dropped() const { return m_dropped; }

private:
    struct Channel;
    Channel& channel(const std::string& path);
    void send(const std::string& path);
    void trim();

    QUrl m_base;
    const Clock& m_clock;
    Options m_options;
    std::unique_ptr<ApiConnector> m_connector;
    std::unique_ptr<TimerHandle> m_timer;
    std::map<std::string, std::unique_ptr<Channel>> m_channels;
    std::size_t m_dropped = 0;
    LifetimeGuard m_lifetime;
};

/// A property dictionary's value in JSON: dates as UTC "yyyy-MM-ddTHH:mm:ss", non-finite
/// numbers as null.
Json propertyJson(const QVariant& value);
Json propertiesJson(const QVariantMap& properties);

} // namespace analytics
} // namespace ostrel
