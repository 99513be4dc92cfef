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
    const LifetimeGuard::Token alive = m_lifetime.token();
    const double tolerance = settings.timeToleranceSeconds;
    m_connector->getDataWithServerTime(
        url, &params, std::move(onBody),
        [alive, started, tolerance, onFailure](const AppError& error, std::optional<QDateTime> serverTime) {
            const bool mismatch = alive.alive() && serverTime &&
                                  std::abs(static_cast<double>(started.secsTo(*serverTime))) >= tolerance;
            onFailure(AllErrorDefinitions::serviceAPIError.makeError(std::nullopt, {}, error), mismatch);
        });
}

namespace {

std::optional<WexaPass> passOf(const Json& answer) {
    const Json* pass = json::member(answer, "pass");
    if (!pass || !pass->is_object())
        return std::nullopt;
    const auto state = json::string(*pass, "state").value_or("");
    WexaPass out;
    if (state == "pending")
        out.state = WexaPass::State::pending;
    else if (state == "active")
        out.state = WexaPass::State::active;
    else if (state == "spent")
        out.state = WexaPass::State::spent;
    else if (state == "expired")
        out.state = WexaPass::State::expired;
    else
        return std::nullopt;
    out.credits = std::max<std::int64_t>(0, json::integer(*pass, "credits").value_or(0));
    return out;
}

std::optional<WexaActivationVerdict> verdictFromRaw(const std::string& raw) {
    static const std::pair<const char*, WexaActivationVerdict> table[] = {
        {"valid", WexaActivationVerdict::valid},
        {"alreadyActivated", WexaActivationVerdict::alreadyActivated},
        {"expired", WexaActivationVerdict::expired},
        {"forged", WexaActivationVerdict::forged},
        {"profileSignInNeeded", WexaActivationVerdict::profileSignInNeeded}};
    for (const auto& [text, verdict] : table)
        if (raw == text)
            return verdict;
    return std::nullopt;
}

/// The answer's JSON object, or the failure told to `onFailure`.
std::optional<Json> answerObject(const QByteArray& body, const WexaFailure& onFailure) {
    auto parsed = json::parse(std::string_view(body.constData(), size_t(body.size())));
    if (!parsed.ok()) {
        onFailure(parsed.error(), false);
        return std::nullopt;
    }
    return std::move(parsed).value();
}

} // namespace

void WexaAdapter::registerUser(const ValidEmail& email, const std::optional<QString>& mpxGuid,
                               std::function<void(const WexaRegistration&)> onSuccess,
                               WexaFailure onFailure) {
    send(
        Request{QStringLiteral("subscribe"), email, mpxGuid},
        [onSuccess, onFailure](const QByteArray& body) -> Result<void> {
            const auto answer = answerObject(body, onFailure);
            if (!answer)
                return {};
            const auto code = json::integer(*answer, "code");
            if (!code) {
                onFailure(AllErrorDefinitions::serviceJSONParseError.makeError(
                              std::nullopt, "The answer has no integer \"code\""),
                          false);
                return {};
            }
            if (const auto known = wexaResponseCodeFromRaw(*code))
                onSuccess(WexaRegistration{*known, passOf(*answer)});
            else
                onFailure(AllErrorDefinitions::serviceAPIError.makeError("Unrecognized WEXA response code: " +
                                                                         std::to_string(*code)),
                          false);
            return {};
        },
        onFailure);
}

void WexaAdapter::checkActivation(const ValidEmail& email, const QString& linkSignature,
                                  const std::optional<QString>& assetId, const QString& profileEmail,
                                  std::function<void(WexaActivationVerdict)> onSuccess,
                                  WexaFailure onFailure) {
    Request request{QStringLiteral("activation/check"), email, assetId};
    request.extra =
        Json{{"link_sig", linkSignature.toStdString()}, {"profile_email", profileEmail.toStdString()}};
    send(
        std::move(request),
        [onSuccess, onFailure](const QByteArray& body) -> Result<void> {
            const auto answer = answerObject(body, onFailure);
            if (!answer)
                return {};
            if (const auto verdict = verdictFromRaw(json::string(*answer, "verdict").value_or("")))
                onSuccess(*verdict);
            else
                onFailure(AllErrorDefinitions::serviceAPIError.makeError("Unrecognized activation verdict"),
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
