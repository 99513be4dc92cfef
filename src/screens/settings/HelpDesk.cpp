/*
 * Speaks the help desk's request protocol: encode turns a support request into a JSON POST, create
 * hands it to the transport and sorts the outcome into one HelpDeskAnswer. Each answer carries
 * either the new request's id or a failure text, plus whether the desk may have filed the request
 * despite the failure. Callers use that last flag to decide what to tell the viewer.
 */
#include "HelpDesk.h"

#include "foundation/Json.h"
#include "net/ApiConnector.h"

#include <nlohmann/json.hpp>

namespace ostrel {

std::optional<HelpDeskSettings> HelpDeskSettings::from(const std::optional<QString>& appId,
                                                       const std::optional<QString>& url,
                                                       const std::optional<QString>& clientId) {
    // Only presence is tested here; whether the address can be used is checked by create.
    if (!appId || !url || !clientId)
        return std::nullopt;
    return HelpDeskSettings{*appId, QUrl(*url), *clientId};
}

HelpDeskClient::HelpDeskClient(HelpDeskSettings settings, Transport transport)
    : m_settings(std::move(settings))
    , m_transport(std::move(transport)) {}

HelpDeskClient::Transport HelpDeskClient::connectorTransport(const ApiConnector& connector) {
    return [&connector](HttpRequest request, std::function<void(const HttpExchange&)> done) {
        // The same callback serves both of sendRaw's outcomes, since create tells success from
        // failure by the exchange itself. The connector is held by reference.
        connector.sendRaw(std::move(request), done, done);
    };
}

HttpRequest HelpDeskClient::encode(const HelpDeskRequest& request) const {
    nlohmann::json tags = nlohmann::json::array();
    for (const QString& tag : request.tags)
        tags.push_back(tag.toStdString());
    nlohmann::json body = {{"app_id", m_settings.appId.toStdString()},
                           {"client_id", m_settings.clientId.toStdString()},
                           {"request",
                            {{"subject", request.subject.toStdString()},
                             {"description", request.description.toStdString()},
                             {"tags", tags}}}};
    // Without an address the "requester" key is left out altogether rather than sent empty.
    if (request.email)
        body["request"]["requester"] = {{"email", request.email->toStdString()}};
    HttpRequest out;
    out.method = HttpMethod::post;
    QUrl url = m_settings.url;
    // One trailing slash is cut before the path is joined, so base paths "/desk" and "/desk/" both
    // give "/desk/api/v2/requests".
    url.setPath(url.path().chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) +
                QStringLiteral("/api/v2/requests"));
    out.url = url;
    out.headers.set("Content-Type", "application/json");
    out.headers.set("Accept", "application/json");
    out.body = QByteArray::fromStdString(body.dump());
    return out;
}

void HelpDeskClient::create(const HelpDeskRequest& request, Answer answer) const {
    // Here the answer runs before create returns, so callers must have their own state ready
    // before calling.
    if (!m_settings.url.isValid() || m_settings.url.scheme().isEmpty()) {
        answer({std::nullopt, QStringLiteral("The help desk's address is not usable"), false});
        return;
    }
    // Holds a copy of the answer function and nothing of the client. Each branch answers and
    // returns, which keeps it to one answer per exchange.
    m_transport(encode(request), [answer](const HttpExchange& exchange) {
        const auto status = exchange.statusCode();
        if (!status) {
            // No answer at all (timed out, cut off): what reached the desk may still be filed,
            // unless no connection was ever made.
            answer({std::nullopt, QString::fromStdString(exchange.errorText("No answer")), !exchange.unsent});
            return;
        }
        // A 422, for example, is a refusal and reported as not filed, while a 504 sets
        // mayHaveBeenFiled.
        if (*status < 200 || *status >= 300) {
            // A gateway's time-out is the desk not answering in time, told by the one in between.
            answer({std::nullopt,
                    QString::fromStdString(
                        exchange.errorText("The help desk answered " + std::to_string(*status))),
                    *status == 504});
            return;
        }
        // Parsing with exceptions turned off yields a discarded value for malformed JSON, and a
        // missing body yields null. Neither is an object, so both fall through to the last answer.
        const auto body = exchange.data ? nlohmann::json::parse(exchange.data->toStdString(), nullptr, false)
                                        : nlohmann::json();
        // Every level is tested before it is read, as the body is whatever the desk sent.
        // {"request": {"id": 35}} gives 35; an id sent as the string "35" counts as unreadable.
        if (body.is_object() && body.contains("request") && body["request"].is_object() &&
            body["request"].contains("id") && body["request"]["id"].is_number_integer()) {
            answer({body["request"]["id"].get<qint64>(), {}, false});
            return;
        }
        // The desk said yes in a way we cannot read.
        answer({std::nullopt,
                QString::fromStdString(exchange.errorText("The help desk's answer carries no request id")),
                true});
    });
}

} // namespace ostrel
