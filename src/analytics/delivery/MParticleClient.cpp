/*
 * Feeds four analytics backends through the shared AnalyticsSender. The mParticle client runs
 * identity requests strictly one after another: start identifies the device or profile, login and
 * logout queue behind it, and each answer, retry or abandonment leads through finish to the next
 * request. The user it learns is kept in memory, while the id and its known flag are also stored
 * in the user defaults. The Kochava client posts one install request and turns the attribution it
 * gets into properties for its delegate. The Answers and Omniture clients shape events and enqueue
 * them for batched delivery.
 */
#include "analytics/delivery/MParticleClient.h"

#include "analytics/MixpanelVocabulary.h"
#include "analytics/SignInVocabulary.h"
#include "analytics/delivery/AnalyticsSender.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QPointer>

namespace ostrel::analytics {

namespace {

// Gives none for a body that is not an object, a missing member or a member that is not text. The
// member must be known to exist before it is read, since indexing a const Json with a missing key
// is undefined.
std::optional<QString> optionalText(const Json& body, const char* name) {
    if (!body.is_object() || !body.contains(name) || !body[name].is_string())
        return std::nullopt;
    return QString::fromStdString(body[name].get<std::string>());
}

} // namespace

// One identity request, held by shared pointer because the queue, m_underWay, m_latest and the
// pending answer can refer to the same one. A change to `attempts` or `answered` is therefore seen
// through all of them. The order of Kind is also the index into the names in operationName.
struct MParticleClient::Request {
    enum Kind { identify, login, logout } kind;
    QString customerId, email;
    int attempts = 0;
    bool answered = false;
};

MParticleClient::MParticleClient(Options options, AnalyticsSender& sender, UserDefaults& defaults,
                                 Clock& clock, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_sender(sender)
    , m_defaults(defaults)
    , m_clock(clock) {}

MParticleClient::~MParticleClient() = default;

// Replaces both ids, including with none, so ids from the constructor's options do not survive
// this call.
void MParticleClient::start(const std::optional<QString>& idmUserId, const std::optional<QString>& email) {
    m_options.idmUserId = idmUserId;
    m_options.email = email;
    start();
}

void MParticleClient::start() {
    m_started = true;
    // The profile is identified only with both its ids; otherwise the device alone.
    Json identities = Json::object();
    if (m_options.idmUserId && m_options.email) {
        identities["customerid"] = m_options.idmUserId->toStdString();
        identities["email"] = m_options.email->toStdString();
    }
    // Kept as a member because a later identify request sends this same body again in attempt.
    m_identify = {{"key", m_options.key.toStdString()},
                  {"app_id", m_options.appId.toStdString()},
                  {"environment", m_options.environment.toStdString()},
                  {"device_id", m_options.deviceId.toStdString()},
                  {"identities", identities}};
    LOG_VERBOSE("Starting mParticle " + m_options.environment.toStdString() +
                " idmUserId=" + mask::secret(m_options.idmUserId.value_or(QString())) +
                " email=" + mask::secret(m_options.email.value_or(QString())));
    // The start's identify is one of the identity requests, and the first: a login asked meanwhile
    // (a sign-in before the start is answered) waits for the start's identity, whose answer would
    // otherwise take the place of the login's when it came later.
    m_underWay = std::make_shared<Request>(Request{Request::identify, {}, {}});
    // The answer may come after the client is gone; the QPointer is then null and the handler does
    // nothing.
    QPointer<MParticleClient> self(this);
    m_sender.post("/mparticle/identify", m_identify, [self](Result<Json> answer) {
        if (!self)
            return;
        // An answer without a text "mpid" is treated like a failed one. A missing "is_logged_in"
        // counts as anonymous.
        if (const auto id = answer ? optionalText(*answer, "mpid") : std::nullopt) {
            self->identified(*id, (*answer).value("is_logged_in", false));
            self->finish();
            return;
        }
        LOG_WARNING("mParticle error trying to start the SDK");
        self->forgetUser();
        // Identified again before what was asked meanwhile, for the same reason.
        self->m_restart = self->m_clock.after(self->m_options.restartMsecs, self, [self] {
            if (!self)
                return;
            self->m_queue.push_front(std::make_shared<Request>(Request{Request::identify, {}, {}}));
            self->finish();
        });
    });
}

// Takes over the answer to an identify request, from start or from attempt. The user and the
// stored values are set before the delegate is called, so a delegate that asks for them sees the
// new identity.
void MParticleClient::identified(const QString& id, bool known) {
    m_user = User{id, known ? m_options.idmUserId : std::nullopt, m_options.email};
    setStoredUserId(id);
    // Stored with the id, so that the next launch hands both to the id listeners at once.
    setStoredUserIdIsKnown(known);
    LOG_DEBUG(std::string(known ? "mParticle known ID=" : "mParticle anonymous ID=") + mask::secret(id));
    // The delegate receives the opposite flag: true means the user is anonymous.
    if (m_delegate)
        m_delegate->didInitializeMParticle(!known);
}

void MParticleClient::forgetUser() {
    m_user.reset();
    setStoredUserId(std::nullopt);
}

std::optional<QString> MParticleClient::mParticleId() const {
    return m_user ? std::optional(m_user->id) : std::nullopt;
}

std::optional<QString> MParticleClient::userEmail() const {
    return m_user ? m_user->email : std::nullopt;
}

// Three answers: none while there is no current user, false for an anonymous one, true for one
// with a customer id.
std::optional<bool> MParticleClient::isKnownUser() const {
    return m_user ? std::optional(m_user->customerId.has_value()) : std::nullopt;
}

std::optional<QString> MParticleClient::customerId() const {
    return m_user ? m_user->customerId : std::nullopt;
}

bool MParticleClient::isRegisterEvent() const {
    return m_defaults.boolean(kRegisterEventKey).value_or(false);
}

void MParticleClient::setRegisterEvent(bool value) {
    m_defaults.setBoolean(kRegisterEventKey, value);
}

// Reads the id kept in the user defaults, which is there before the first answer of this run;
// mParticleId gives the id learned in this run.
std::optional<QString> MParticleClient::storedUserId() const {
    auto id = m_defaults.string(kUserIdKey);
    return id ? std::optional(QString::fromStdString(*id)) : std::nullopt;
}

// Having no id removes the key, so that storedUserId reads back none instead of an empty id.
void MParticleClient::setStoredUserId(const std::optional<QString>& id) {
    if (id)
        m_defaults.setString(kUserIdKey, id->toStdString());
    else
        m_defaults.remove(kUserIdKey);
}

std::optional<bool> MParticleClient::storedUserIdIsKnown() const {
    return m_defaults.boolean(kUserIdIsKnownKey);
}

void MParticleClient::setStoredUserIdIsKnown(const std::optional<bool>& known) {
    if (known)
        m_defaults.setBoolean(kUserIdIsKnownKey, *known);
    else
        m_defaults.remove(kUserIdIsKnownKey);
}

// The registration flag is stored at once, not when the login is answered. The request goes out
// now if the client has started and nothing is under way; otherwise it waits its turn.
void MParticleClient::login(const QString& customerId, const QString& email, bool isRegisterEvent) {
    setRegisterEvent(isRegisterEvent);
    // The queue and m_latest share one object, which is how latestLogin sees the `answered` mark
    // that attempt sets later.
    m_latest = std::make_shared<Request>(Request{Request::login, customerId, email});
    m_queue.push_back(m_latest);
    runNext();
}

void MParticleClient::logout() {
    // Replacing m_latest makes latestLogin answer none from this moment, before the logout itself
    // has been sent.
    m_latest = std::make_shared<Request>(Request{Request::logout, {}, {}});
    m_queue.push_back(m_latest);
    runNext();
}

// Tells a caller whether this same sign-in still has to be asked for. A login that was given up
// also gives none, because its m_latest is reset, so it can be asked for again.
MParticleBackend::LatestLogin MParticleClient::latestLogin(const QString& customerId,
                                                           const QString& email) const {
    // Only the latest counts: a login with a logout asked after it is not the one wanted now.
    if (!m_latest || m_latest->kind != Request::login || m_latest->customerId != customerId ||
        m_latest->email != email)
        return LatestLogin::none;
    return m_latest->answered ? LatestLogin::answered : LatestLogin::onItsWay;
}

namespace {

const char* operationName(int kind) {
    static const char* const names[] = {"identify(withRequest:)", "login(with:email:isRegisterEvent:)",
                                        "logout()"};
    return names[kind];
}

/// The identity service's code 1: another identity request is in progress.
bool isRequestInProgress(const AppError& error) {
    // The domain is checked as well, since the number 1 means this only when the code came from
    // the service's own refusal, as wrapped by AnalyticsSender::post.
    const auto& cause = error.rootCausePlatformError();
    return cause && cause->domain == kAnalyticsServiceErrorDomain && cause->code == 1;
}

/// Seconds as a number with at least one decimal: "0.0", "1.0", "0.2".
std::string secondsText(int msecs) {
    // The 'g' format drops trailing zeros, so 1000 gives "1" and needs ".0" added, while 1500
    // gives "1.5" and is left alone.
    const QString text = QString::number(msecs / 1000.0, 'g', 12);
    return (text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0")).toStdString();
}

} // namespace

// The single gate that keeps requests in order: nothing leaves before start, and nothing while
// another request is under way, including one that is waiting for its retry.
void MParticleClient::runNext() {
    if (!m_started || m_underWay || m_queue.empty())
        return;
    m_underWay = m_queue.front();
    m_queue.pop_front();
    // The first attempt goes at once, and has its line as every later one does.
    LOG_DEBUG(std::string("executing ") + operationName(m_underWay->kind) +
              " after delay=0.0 requestCount= 1");
    attempt(m_underWay);
}

void MParticleClient::attempt(std::shared_ptr<Request> request) {
    // Counted before sending, so retry sees 1 after the first failure.
    ++request->attempts;
    // The defaults are those of a logout, which names no identities; the other two kinds replace
    // the path and either replace or extend the body.
    Json body = {{"key", m_options.key.toStdString()}, {"device_id", m_options.deviceId.toStdString()}};
    const char* path = "/mparticle/logout";
    switch (request->kind) {
    case Request::identify: {
        body = m_identify;
        path = "/mparticle/identify";
        const Json& identities = m_identify.value("identities", Json::object());
        LOG_VERBOSE("calling with idmUserId=" + mask::secret(identities.value("customerid", std::string())) +
                    " email=" + mask::secret(identities.value("email", std::string())) + ")");
        break;
    }
    case Request::login:
        body["identities"] = {{"customerid", request->customerId.toStdString()},
                              {"email", request->email.toStdString()}};
        path = "/mparticle/login";
        LOG_VERBOSE("calling with idmUserId=" + mask::secret(request->customerId) +
                    " email=" + mask::secret(request->email));
        break;
    case Request::logout:
        // A registration is over once its user signs out, whether or not the logout succeeds.
        setRegisterEvent(false);
        break;
    }
    // The handler holds the request itself, so the object outlives its place in the queue and can
    // be handed on to retry.
    QPointer<MParticleClient> self(this);
    m_sender.post(path, body, [self, request](Result<Json> answer) {
        if (!self)
            return;
        const auto id = answer ? optionalText(*answer, "mpid") : std::nullopt;
        if (!id) {
            // A failed request leaves no current user; an answer without one leaves it as it was.
            const std::string name = operationName(request->kind);
            LOG_WARNING("mParticle error trying call " + name);
            if (!answer)
                self->forgetUser();
            // Checked before retry, which would otherwise repeat this request up to the attempt
            // limit.
            if (!answer && isRequestInProgress(answer.error())) {
                // Another identity request was under way: this one is dropped, not tried again.
                LOG_DEBUG(name + " received requestInProgress. aborting.");
                LOG_DEBUG(name + " aborting.");
                // A newer login or logout may have become the latest while this one was out; that
                // one must stay.
                if (self->m_latest == request)
                    self->m_latest.reset(); // the same sign-in asked again goes out
                self->finish();
                return;
            }
            self->retry(request);
            return;
        }
        // Marked before the delegate is called, so that latestLogin gives `answered` if the
        // delegate asks.
        request->answered = true;
        if (request->kind == Request::identify) {
            self->identified(*id, (*answer).value("is_logged_in", false));
        } else {
            // The kind of request decides here, not the answer: a successful login makes the user
            // known, and a successful logout leaves an anonymous user with the new id and neither
            // customer id nor email.
            const bool known = request->kind == Request::login;
            self->m_user = User{*id, known ? std::optional(request->customerId) : std::nullopt,
                                known ? std::optional(request->email) : std::nullopt};
            self->setStoredUserId(*id);
            self->setStoredUserIdIsKnown(known);
            if (self->m_delegate)
                self->m_delegate->didUpdateMParticleIdentity(!known);
        }
        // Comes after the delegate call: a login or logout that the delegate asks for is queued
        // while m_underWay is still set, and is started from here in its turn.
        self->finish();
    });
}

// Sends the request again after a growing delay, or gives up. During the wait the request stays in
// m_underWay, so later requests cannot overtake it.
void MParticleClient::retry(std::shared_ptr<Request> request) {
    const std::string name = operationName(request->kind);
    // The limit includes the first attempt: with a limit of 3 there are three sends and two waits
    // between them.
    if (request->attempts >= m_options.maxAttempts) {
        LOG_DEBUG(name + " has reached max attempts " + std::to_string(request->attempts) + ".");
        LOG_DEBUG(name + " aborting.");
        if (m_latest == request)
            m_latest.reset();
        finish();
        return;
    }
    // The wait is one unit after the first failure, then 3, then 7. With a unit of 200 that is
    // 200, 600 and 1400 milliseconds.
    const int delay = ((1 << request->attempts) - 1) * m_options.retryUnitMsecs;
    // The line names the delay in seconds and the count of attempts with this one.
    const std::string line = "executing " + name + " after delay=" + secondsText(delay) +
                             " requestCount= " + std::to_string(request->attempts + 1);
    QPointer<MParticleClient> self(this);
    m_retry = m_clock.after(delay, this, [self, request, line] {
        if (!self)
            return;
        LOG_DEBUG(line);
        self->attempt(request);
    });
}

// Each request has to end here, whether answered or given up. While m_underWay is set runNext does
// nothing, so a path that skipped this call would hold up the whole queue.
void MParticleClient::finish() {
    m_underWay.reset();
    runNext();
}

KochavaClient::KochavaClient(QString appId, QString deviceId, bool limitAdTracking, AnalyticsSender& sender,
                             UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_appId(std::move(appId))
    , m_deviceId(std::move(deviceId))
    , m_limitAdTracking(limitAdTracking)
    , m_sender(sender)
    , m_defaults(defaults) {}

void KochavaClient::startTracking(const QString& internalUserId) {
    // An empty id returns before m_started is set, so a later call with a real id still goes out.
    // After that, further calls do nothing, whatever the first one's outcome.
    if (internalUserId.isEmpty() || m_started)
        return;
    m_started = true;
    const Json body = {{"app_id", m_appId.toStdString()},
                       {"kochava_device_id", m_deviceId.toStdString()},
                       {"limit_ad_tracking", m_limitAdTracking},
                       {"identity_link", {{"internalUserId", internalUserId.toStdString()}}}};
    // Made for the log line below; the request itself carries `body`.
    const Json params = {{"appGUIDString", mask::secret(m_appId)},
                         {"limitAdTracking", m_limitAdTracking},
                         {"logLevelEnum", "none"},
                         {"retrieveAttribution", true},
                         {"identityLink", body["identity_link"]}};
    LOG_DEBUG("initingKochavaWithParams=" + params.dump());
    QPointer<KochavaClient> self(this);
    m_sender.post("/kochava/install", body, [self](Result<Json> answer) {
        // A failure, or an answer without an attribution object, ends quietly and the delegate
        // hears nothing. An empty attribution object does go on, and is then taken as organic.
        if (!self || !answer || !answer->is_object() || !(*answer).contains("attribution") ||
            !(*answer)["attribution"].is_object())
            return;
        QVariantMap attribution;
        for (const auto& [name, value] : (*answer)["attribution"].items())
            if (value.is_string())
                attribution.insert(QString::fromStdString(name),
                                   QString::fromStdString(value.get<std::string>()));
        self->receiveAttribution(attribution);
    });
}

// Decides between two outcomes by the "tracker" text. Without it the install is organic and the
// delegate gets no properties; with it the delegate gets the tracker name and the full set. In
// both cases the name is stored before the delegate is called.
void KochavaClient::receiveAttribution(const QVariantMap& attribution) {
    LOG_DEBUG("Kochava: attributionDictionary=" + propertiesJson(attribution).dump());
    // Only text counts; a value of another kind is as good as missing.
    auto textAt = [&](const QString& name) {
        const QVariant value = attribution.value(name);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    const QString tracker = textAt(QStringLiteral("tracker"));
    if (tracker.isEmpty()) {
        LOG_DEBUG("Kochava: No Tracker Available");
        const QString organic = wire(rawValue(KochavaTrackerProperty::Organic));
        m_defaults.setString(kTrackerNameKey, organic.toStdString());
        if (m_delegate)
            m_delegate->didReceiveAttribution(organic, std::nullopt);
        return;
    }
    LOG_DEBUG("Kochava: Tracker Available=" + tracker.toStdString());
    m_defaults.setString(kTrackerNameKey, tracker.toStdString());
    const QString notAvailable =
        QString::fromUtf8(kDataNotAvailable.data(), qsizetype(kDataNotAvailable.size()));
    // An empty text is treated like a missing one. The tracker id, tier and campaign then read
    // "Data Not Available", while the site, the creative and the acquisition values stay empty.
    auto from = [&](const char* name, const QString& fallback) {
        const QString value = textAt(QString::fromUtf8(name));
        return value.isEmpty() ? fallback : value;
    };
    auto utm = [&](URLTrackingProperty property) { return from(rawValue(property).data(), {}); };
    // All ten keys are present whatever the attribution held, so a receiver can tell a missing
    // value by its text but not by a missing key.
    std::map<QString, QString> properties{
        {key(MixpanelProperty::KochavaTrackerID), from("tracker_id", notAvailable)},
        {key(MixpanelProperty::KochavaTier), from("tier", notAvailable)},
        {key(MixpanelProperty::KochavaCampaign), from("campaign", notAvailable)},
        {key(MixpanelProperty::KochavaSite), from("site_id", {})},
        {key(MixpanelProperty::KochavaCreative), from("creative_id", {})},
        {key(MixpanelProperty::AcquisitionCampaign), utm(URLTrackingProperty::UtmCampaign)},
        {key(MixpanelProperty::AcquisitionContent), utm(URLTrackingProperty::UtmContent)},
        {key(MixpanelProperty::AcquisitionMedium), utm(URLTrackingProperty::UtmMedium)},
        {key(MixpanelProperty::AcquisitionSource), utm(URLTrackingProperty::UtmSource)},
        {key(MixpanelProperty::AcquisitionTerm), utm(URLTrackingProperty::UtmTerm)}};
    if (m_delegate)
        m_delegate->didReceiveAttribution(tracker, properties);
}

AnswersClient::AnswersClient(AnalyticsSender& sender)
    : m_sender(sender) {
    // Batches of this path carry their list under "events" and have no further fields.
    m_sender.setEnvelope("/answers/events", "events", Json::object());
}

void AnswersClient::trackContentView(const AnalyticsContent& content, const Properties& attributes) {
    Properties merged = content.contentAttributes;
    // On a shared key the caller's attribute replaces the one that came with the content.
    merged.insert(attributes);
    // A missing text is sent as null, so the three content fields are present in each event.
    auto optional = [](const std::optional<QString>& value) {
        return value ? Json(value->toStdString()) : Json(nullptr);
    };
    m_sender.enqueue("/answers/events", Json{{"type", "content_view"},
                                             {"contentName", optional(content.contentName)},
                                             {"contentType", optional(content.contentType)},
                                             {"contentId", optional(content.contentId)},
                                             {"attributes", propertiesJson(merged)}});
}

void AnswersClient::trackCustomEvent(const QString& name, const Encodables& encodables,
                                     const Properties& attributes) {
    Properties merged = attributes;
    // The encodables are laid over the attributes, so on a shared key they win, and a later
    // encodable wins over an earlier one. In trackContentView it is the attributes that win.
    for (const Properties& encodable : encodables)
        merged.insert(encodable);
    m_sender.enqueue(
        "/answers/events",
        Json{{"type", "custom"}, {"name", name.toStdString()}, {"attributes", propertiesJson(merged)}});
}

OmnitureClient::OmnitureClient(Options options, AnalyticsSender& sender, const Clock& clock)
    : m_options(std::move(options))
    , m_sender(sender)
    , m_clock(clock) {
    // The advertising id is used, in upper case, only if tracking is enabled and the id is not
    // empty. Otherwise the fixed id applies, which devices in that case have in common.
    m_distinctId = m_options.advertisingTrackingEnabled && !m_options.advertisingId.isEmpty()
                       ? m_options.advertisingId.toUpper()
                       : QStringLiteral("00000000-0000-0000-0000-000000000000");
    // The envelope comes before the first item: with a batch size of 1 the enqueue below sends at
    // once, and that batch would lack the report suite.
    m_sender.setEnvelope("/omniture/track", "calls", Json{{"rsid", m_options.reportSuite.toStdString()}});
    // Queued by the constructor, so each client made reports one launch. It does not go through
    // contextData and carries the id alone.
    m_sender.enqueue(
        "/omniture/track",
        Json{{"type", "lifecycle"}, {"name", "Launch"}, {"data", {{"tve.did", m_distinctId.toStdString()}}}});
}

// Builds the map from the general to the specific: fixed fields, then the groups chosen in
// `options`, then the caller's data. Later inserts replace earlier ones, so the caller can
// override even "tve.app".
Properties OmnitureClient::contextData(OmnitureContextData options, const Properties& data) const {
    Properties context{{"tve.app", m_options.appName},
                       {"tve.platform", QStringLiteral("Mobile App")},
                       {"tve.network", m_options.networkName}};
    if (contains(options, OmnitureContextData::time)) {
        // Read once, so the minute, hour, day and date all describe the same local moment.
        const QDateTime now = m_clock.now().toLocalTime();
        context.insert("tve.minute", now.toString(QStringLiteral("HH:mm")));
        context.insert("tve.hour", now.toString(QStringLiteral("HH")));
        context.insert("tve.day", QLocale::system().dayName(now.date().dayOfWeek()));
        context.insert("tve.date", now.toString(QStringLiteral("MM-dd-yyyy")));
    }
    if (contains(options, OmnitureContextData::adobePass)) {
        context.insert("tve.passnetwork", m_options.networkName);
        context.insert("tve.contenthub", QStringLiteral("Adobe Pass"));
    }
    // Placed after the Adobe Pass block so that "TRIAL" replaces its "tve.contenthub" when both
    // options are set; "tve.passnetwork" stays.
    if (contains(options, OmnitureContextData::trial))
        context.insert("tve.contenthub", QStringLiteral("TRIAL"));
    context.insert(data);
    return context;
}

void OmnitureClient::send(const char* type, const QString& name, OmnitureContextData options,
                          const Properties& data) {
    // Context data travels as text only.
    Json values = Json::object();
    const Properties context = contextData(options, data);
    for (auto it = context.cbegin(); it != context.cend(); ++it) {
        const Json value = propertyJson(it.value());
        // A text is taken as it is, because dump would put quotes around it. Other values use
        // their JSON form: true becomes "true" and 5 becomes "5".
        values[it.key().toStdString()] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    m_sender.enqueue("/omniture/track", Json{{"type", type}, {"name", name.toStdString()}, {"data", values}});
}

void OmnitureClient::trackState(const QString& name, OmnitureContextData options, const Properties& data) {
    send("state", name, options, data);
}

void OmnitureClient::trackAction(const QString& name, OmnitureContextData options, const Properties& data) {
    send("action", name, options, data);
}

} // namespace ostrel::analytics
