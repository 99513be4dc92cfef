/*
 * Moves analytics items from per-path queues to the backend. enqueue and flush both lead to send,
 * which takes items from the front of a channel, wraps them in the channel's envelope and posts
 * them; the answer's handler then lets the items go or puts them back. post bypasses the queues
 * and reports to its caller instead. The functions at the end turn Qt property maps into the JSON
 * that the clients enqueue.
 */
#include "analytics/delivery/AnalyticsSender.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "net/ApiConnector.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <cmath>

#include <deque>

namespace ostrel::analytics {

// Items being sent are no longer in `items`: until the answer comes they live in the batch alone,
// and queued() does not count them.
struct AnalyticsSender::Channel {
    std::string listKey = "items";
    Json fields;
    std::deque<Json> items;
    bool inFlight = false;
};

// Creates the channel on first use, so setEnvelope and enqueue may come in either order. A path
// without an envelope sends its list under "items".
AnalyticsSender::Channel& AnalyticsSender::channel(const std::string& path) {
    auto& slot = m_channels[path];
    if (!slot)
        slot = std::make_unique<Channel>();
    return *slot;
}

AnalyticsSender::AnalyticsSender(QUrl base, const Clock& clock, Options options, QObject* parent)
    : QObject(parent)
    , m_base(std::move(base))
    , m_clock(clock)
    , m_options(options) {
    SessionConfiguration session = SessionConfiguration::platformDefault();
    session.timeoutMsecs = m_options.timeoutMsecs;
    m_connector = std::make_unique<ApiConnector>(session);
    m_timer = const_cast<Clock&>(m_clock).every(m_options.flushIntervalMsecs, this, [this] { flush(); });
}

// Defined here because the unique_ptr members can delete Channel and ApiConnector only where those
// types are complete.
AnalyticsSender::~AnalyticsSender() = default;

void AnalyticsSender::setEnvelope(const std::string& path, std::string listKey, Json fields) {
    Channel& channel = this->channel(path);
    channel.listKey = std::move(listKey);
    channel.fields = std::move(fields);
}

void AnalyticsSender::enqueue(const std::string& path, Json item) {
    Channel& channel = this->channel(path);
    channel.items.push_back(std::move(item));
    trim();
    // With the default size the 50th waiting item triggers a send. While a batch is in flight send
    // returns at once, so a queue can grow past the batch size.
    if (int(channel.items.size()) >= m_options.batchSize)
        send(path);
}

std::size_t AnalyticsSender::queued() const {
    std::size_t total = 0;
    for (const auto& [path, channel] : m_channels)
        total += channel->items.size();
    return total;
}

void AnalyticsSender::trim() {
    // Drop the oldest item of the longest queue until the total fits again.
    while (int(queued()) > m_options.maxQueued) {
        // Among queues of equal length the first in path order gives up the item. With a limit of
        // 5, queues of 4 and 2 items lose one from the queue of 4.
        auto longest = m_channels.begin();
        for (auto it = m_channels.begin(); it != m_channels.end(); ++it)
            if (it->second->items.size() > longest->second->items.size())
                longest = it;
        longest->second->items.pop_front();
        ++m_dropped;
    }
}

void AnalyticsSender::flush() {
    for (auto& [path, channel] : m_channels)
        if (!channel->items.empty())
            send(path);
}

void AnalyticsSender::send(const std::string& path) {
    Channel& channel = this->channel(path);
    if (channel.inFlight || channel.items.empty())
        return;
    const std::size_t count = std::min<std::size_t>(channel.items.size(), std::size_t(m_options.batchSize));
    // The batch is shared with the answer's handler, which needs the items again if they have to
    // go back in the queue.
    auto batch =
        std::make_shared<std::vector<Json>>(channel.items.begin(), channel.items.begin() + long(count));
    channel.items.erase(channel.items.begin(), channel.items.begin() + long(count));
    // Fields that were never set are a null value, so an empty object takes their place before the
    // list is added.
    Json body = channel.fields.is_object() ? channel.fields : Json::object();
    body[channel.listKey] = *batch;
    auto request = ApiConnector::buildURLRequest(m_base.toString().toStdString() + path, std::nullopt,
                                                 HttpMethod::post, {}, &body, ParamEncoding::json);
    if (!request)
        return;
    channel.inFlight = true;
    // The answer can arrive after this sender is destroyed; the token lets the handler notice that
    // before it touches a member.
    const LifetimeGuard::Token alive = m_lifetime.token();
    auto finish = [this, alive, path, batch](const HttpExchange& exchange, bool ok) {
        if (!alive.alive())
            return;
        Channel& done = this->channel(path);
        done.inFlight = false;
        const auto status = exchange.statusCode();
        // A 503 or no status at all returns the items to the front, keeping their order; a 400
        // falls to the next branch and they are dropped. Items queued meanwhile may push the total
        // over the limit, hence the trim. Nothing is resent here: the next flush or full batch
        // does that.
        if (!ok && !(status && *status >= 400 && *status < 500)) {
            done.items.insert(done.items.begin(), batch->begin(), batch->end());
            trim();
        } else if (!ok) {
            LOG_WARNING("Analytics batch refused by " + path + ": status " + std::to_string(*status));
        }
    };
    m_connector->send(
        std::move(*request), [finish](const HttpExchange& e) { finish(e, true); },
        [finish](const HttpExchange& e) { finish(e, false); });
}

void AnalyticsSender::post(const std::string& path, const Json& body, Completion<Json> done) {
    auto request = ApiConnector::buildURLRequest(m_base.toString().toStdString() + path, std::nullopt,
                                                 HttpMethod::post, {}, &body, ParamEncoding::json);
    if (!request) {
        // Queued, so that the caller's completion does not run before post has returned, just as
        // with a real answer.
        QMetaObject::invokeMethod(
            this, [done, error = request.error()] { done(error); }, Qt::QueuedConnection);
        return;
    }
    // Both handlers need the one completion, so they share it. They do not capture this sender,
    // and callers guard their own lifetime.
    auto once = std::make_shared<Completion<Json>>(std::move(done));
    m_connector->send(
        std::move(*request),
        [once](const HttpExchange& exchange) {
            auto parsed = json::parse(exchange.data.value_or(QByteArray()).toStdString());
            (*once)(std::move(parsed));
        },
        [once](const HttpExchange& exchange) {
            const std::string summary = exchange.errorText("analytics service failed");
            // A refusal that names its own error code ({"code": 1}) carries it as the root cause.
            const auto body = json::parse(exchange.data.value_or(QByteArray()).toStdString());
            // The order matters: the body must have parsed and be an object before its members are
            // looked up. A body without a whole-number code falls through to the plain error
            // below.
            if (body && body->is_object() && body->contains("code") && (*body)["code"].is_number_integer()) {
                const PlatformError cause{kAnalyticsServiceErrorDomain,
                                          (*body)["code"].get<long long>(),
                                          {},
                                          body->value("message", summary)};
                (*once)(AllErrorDefinitions::serviceAPIError.makeError(summary, {}, cause));
                return;
            }
            (*once)(AllErrorDefinitions::serviceAPIError.makeError(summary));
        });
}

Json propertyJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // JSON has no form for NaN or infinity.
        return std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    case QMetaType::QDateTime:
        // The text carries no zone mark: 14:30 at two hours ahead of UTC goes out as 12:30.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (const QVariant& element : value.toList())
            list.push_back(propertyJson(element));
        return list;
    }
    case QMetaType::QVariantMap:
        return propertiesJson(value.toMap());
    case QMetaType::QString:
        return value.toString().toStdString();
    default:
        return value.isValid() ? Json(value.toString().toStdString()) : Json(nullptr);
    }
}

Json propertiesJson(const QVariantMap& properties) {
    // Starts as an object so that an empty map becomes {} and not null.
    Json object = Json::object();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        object[it.key().toStdString()] = propertyJson(it.value());
    return object;
}

} // namespace ostrel::analytics
