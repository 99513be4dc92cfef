#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace ostrel {

/// One request of the library's own services.
struct NimbrelHttpRequest {
    QByteArray method = "GET";
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMsec = 30000;
    /// Follow redirects within http and https; the login follower handles custom schemes itself.
    bool followRedirects = true;
};

/// Its answer. `status` is 0 when no HTTP response arrived (then `transportError` says why).
struct NimbrelHttpResponse {
    int status = 0;
    std::map<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    int transportErrorCode = 0;
    QString transportError;
    QUrl finalUrl;

    QByteArray header(const QByteArray& lowerName) const;
    bool isTransportFailure() const { return status == 0; }
};

/// The library's HTTP client. The answer comes once, on the GUI thread, after the call returns;
/// `context` dying drops it.
class NimbrelHttp {
public:
    virtual ~NimbrelHttp() = default;
    virtual void send(NimbrelHttpRequest request, QObject* context,
                      std::function<void(NimbrelHttpResponse)> done) = 0;
};

/// The client on Qt Network. Only http and https are sent; other schemes fail as transport errors.
/// With `longestWaitMsec`, no request waits longer than that for its answer, whatever its own limit.
class QtNimbrelHttp final : public NimbrelHttp {
public:
    explicit QtNimbrelHttp(QNetworkAccessManager* manager = nullptr,
                           std::optional<int> longestWaitMsec = std::nullopt);
    ~QtNimbrelHttp() override;
    void send(NimbrelHttpRequest request, QObject* context,
              std::function<void(NimbrelHttpResponse)> done) override;

private:
    QNetworkAccessManager* m_manager;
    bool m_ownsManager;
    std::optional<int> m_longestWaitMsec;
};

/// Reason phrase of a status code ("not found"), as the platform's text for a status.
QString httpStatusText(int status);

} // namespace ostrel
