#include "account/WexaService.h"

#include "account/Credentials.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Json.h"
#include "foundation/Text.h"
#include "net/ApiConnector.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrel {

std::optional<WexaResponseCode> wexaResponseCodeFromRaw(std::int64_t raw) {
    switch (raw) {
    case 100:
        return WexaResponseCode::newEmailRegistered;
    case 101:
        return WexaResponseCode::emailAlreadyRegistered;
    default:
        return std::nullopt;
    }
}

struct WexaAdapter::Request {
    QString path;
    const ValidEmail& email;
    std::optional<QString> mpxGuid;
    Json extra = Json::object();
};

WexaAdapter::WexaAdapter(SettingsSource settings, const Clock& clock)
    : WexaAdapter(std::move(settings), clock, std::make_unique<ApiConnector>()) {}

WexaAdapter::WexaAdapter(SettingsSource settings, const Clock& clock, std::unique_ptr<ApiConnector> connector)
    : m_settings(std::move(settings))
    , m_clock(clock)
    , m_connector(std::move(connector)) {}

WexaAdapter::~WexaAdapter() = default;

QString WexaAdapter::signature(const QString& apiKey, const QString& secret, std::int64_t secondsSince1970) {
    return text::sha256(apiKey + secret + QString::number(secondsSince1970)).value_or(QString());
}

void WexaAdapter::send(Request request, std::function<Result<void>(const QByteArray&)> onBody,
                       WexaFailure onFailure) {
    const WexaSettings settings = m_settings();
    // The path is one more segment of the configured address, whether or not it ends in "/".
    QUrl url = settings.url;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + request.path);

    Json params = Json::object();
    params["email"] = request.email.emailString().toStdString();
    params["api_key"] = settings.apiKey.toStdString();
    params["referrer"] = settings.referrer.toStdString();
    if (request.mpxGuid)
        params["asset_id"] = request.mpxGuid->toStdString();
    const std::int64_t seconds = m_clock.now().toSecsSinceEpoch();
    params["sig"] = signature(settings.apiKey, settings.secret, seconds).toStdString();
    for (const auto& [key, value] : request.extra.items())
        params[key] = value;

    const QDateTime started = m_clock.now();
    std::weak_ptr<int> alive = m_alive;
    const double tolerance = settings.timeToleranceSeconds;
    m_connector->getDataWithServerTime(
        url, &params, std::move(onBody),
        [alive, started, tolerance, onFailure](const AppError& error, std::optional<QDateTime> serverTime) {
            const bool mismatch = !alive.expired() && serverTime &&
                                  std::abs(static_cast<double>(started.secsTo(*serverTime))) >= tolerance;
            onFailure(AllErrorDefinitions::serviceAPIError.makeError(std::nullopt, {}, error), mismatch);
        });
}

void WexaAdapter::registerUser(const ValidEmail& email, const std::optional<QString>& mpxGuid,
                               std::function<void(WexaResponseCode)> onSuccess, WexaFailure onFailure) {
    send(
        Request{QStringLiteral("subscribe"), email, mpxGuid},
        [onSuccess, onFailure](const QByteArray& body) -> Result<void> {
            auto parsed = json::parse(std::string_view(body.constData(), size_t(body.size())));
            if (!parsed.ok()) {
                onFailure(parsed.error(), false);
                return {};
            }
            const auto code = json::integer(*parsed, "code");
            if (!code) {
                onFailure(AllErrorDefinitions::serviceJSONParseError.makeError(
                              std::nullopt, "The answer has no integer \"code\""),
                          false);
                return {};
            }
            if (const auto known = wexaResponseCodeFromRaw(*code))
                onSuccess(*known);
            else
                onFailure(AllErrorDefinitions::serviceAPIError.makeError("Unrecognized WEXA response code: " +
                                                                         std::to_string(*code)),
                          false);
            return {};
        },
        onFailure);
}

void WexaAdapter::addWatchForUser(const ValidEmail& email, const QString& mpxGuid, const QString& assetTitle,
                                  const QString& assetSeriesTitle, double elapsed, double duration,
                                  std::function<void()> onSuccess, WexaFailure onFailure) {
    Request request{QStringLiteral("add-recently-watched"), email, mpxGuid};
    request.extra["asset_elapsed"] = elapsed;
    request.extra["asset_duration"] = duration;
    request.extra["asset_title"] = assetTitle.toStdString();
    request.extra["asset_series_title"] = assetSeriesTitle.toStdString();
    send(
        std::move(request),
        [onSuccess](const QByteArray&) -> Result<void> {
            onSuccess();
            return {};
        },
        onFailure);
}

void WexaAdapter::updateMvpdForUser(const ValidEmail& email, std::function<void()> onSuccess,
                                    WexaFailure onFailure) {
    send(
        Request{QStringLiteral("mvpdAuthN"), email, std::nullopt},
        [onSuccess](const QByteArray&) -> Result<void> {
            onSuccess();
            return {};
        },
        onFailure);
}

} // namespace ostrel
