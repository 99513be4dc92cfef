#pragma once

#include "net/ApiConnector.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

/// A raw answer of the versioned road, fresh or from the response cache.
struct APIResponse {
    bool isFromCache = false;
    HttpRequest request;
    HttpResponseHead response;
    QByteArray data;
    QDateTime createdTimestamp = QDateTime::currentDateTimeUtc();
    std::string key; // the cache key it is stored under
    std::optional<int> statusCode() const { return response.status; }
    std::string description() const;
};

/// GET answers kept on disk for a time-to-live, one file per request, written atomically.
/// The store is the folder named `name` under `cachesFolder`, so two caches of one name share
/// their entries across launches. The key is 64 bits of SHA-256 of the built request, stable
/// across launches. When the folder cannot be used the cache logs it once and every read goes
/// to the network.
class ResponseCache {
public:
    ResponseCache(QString name, const QString& cachesFolder, double timeToLiveSecs);

    const QString& name() const { return m_name; }

    bool isUsable() const { return m_usable; }
    /// Failure gets either the request-building error or the failed exchange.
    using Failure = std::function<void(std::optional<AppError>, std::optional<HttpExchange>)>;
    void read(const ApiConnector& connector, const std::string& tag, const QUrl& url, const Json* params,
              std::function<void(APIResponse)> onSuccess, Failure onFailure) const;
    /// Drops the entry, so that an answer that turned out unusable is asked for again.
    void remove(const std::string& key) const;
    /// Removes expired entries after `delaySecs`, once.
    void purge(double delaySecs = 300.0) const;
    void purgeNow() const;

    static std::string keyFor(const HttpRequest& request);

private:
    std::optional<APIResponse> load(const std::string& key, const HttpRequest& request) const;
    void store(const std::string& key, const HttpResponseHead& head, const QByteArray& body) const;

    QString m_name;
    QString m_folder;
    double m_timeToLive;
    bool m_usable = false;
};

} // namespace ostrel
