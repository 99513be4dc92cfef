#pragma once

#include "net/HttpTypes.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

class ApiConnector;

/// The help desk of a brand and environment: its application id, base address and client id.
/// It is set up only when the configuration holds all three (an empty value counts as given).
struct HelpDeskSettings {
    QString appId;
    QUrl url;
    QString clientId;

    static std::optional<HelpDeskSettings> from(const std::optional<QString>& appId,
                                                const std::optional<QString>& url,
                                                const std::optional<QString>& clientId);
};

/// One support request: subject, description and tags, filed under the requester's e-mail address
/// when there is one.
struct HelpDeskRequest {
    QString subject;
    QString description;
    std::vector<QString> tags;
    std::optional<QString> email;
};

/// How one request ended: filed under its id, or why not. A desk that refused it keeps nothing;
/// a request that got no answer we could read (timed out, cut off, garbled) may have been filed
/// all the same, so sending it again may file it twice.
struct HelpDeskAnswer {
    std::optional<qint64> requestId;
    QString failure;
    bool mayHaveBeenFiled = false;
};

/// Our client of the help desk's request protocol (docs/sandbox.md): one POST per request, the
/// answer carrying the new request's id. Every request ends in exactly one answer. It never sends
/// a request again by itself.
class HelpDeskClient {
public:
    using Answer = std::function<void(const HelpDeskAnswer& answer)>;
    /// Sends a request and calls back once with the exchange.
    using Transport = std::function<void(HttpRequest request, std::function<void(const HttpExchange&)> done)>;

    HelpDeskClient(HelpDeskSettings settings, Transport transport);
    /// Sends through the connector, which must outlive the client.
    static Transport connectorTransport(const ApiConnector& connector);

    const HelpDeskSettings& settings() const { return m_settings; }
    /// The request as it goes on the wire.
    HttpRequest encode(const HelpDeskRequest& request) const;
    void create(const HelpDeskRequest& request, Answer answer) const;

private:
    HelpDeskSettings m_settings;
    Transport m_transport;
};

} // namespace ostrel
