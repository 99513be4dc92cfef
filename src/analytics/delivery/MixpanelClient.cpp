/*
 * Keeps an analytics identity and a set of super properties in memory, mirrors both to the user
 * defaults, and turns calls into JSON entries queued on the sender under one path for events and
 * another for profile updates. The constructor restores the stored state before it registers the
 * launch properties, since those depend on what earlier launches left behind. Event methods funnel
 * into trackEvent, which merges time values, super properties and the caller's values. Profile
 * changes go through updatePeople or straight to engage, and updatePeople may afterwards switch to
 * another distinct id, which later entries then carry.
 */
#include "analytics/delivery/MixpanelClient.h"

#include "analytics/delivery/AnalyticsSender.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QRandomGenerator>
#include <QUuid>

namespace ostrel::analytics {

namespace {

constexpr const char* kTrackPath = "/mixpanel/track";
constexpr const char* kEngagePath = "/mixpanel/engage";

// Puts the project token into the key, so clients with different tokens keep separate state: token
// "abc" and "distinctId" give "mixpanel.abc.distinctId".
std::string storageKey(const QString& token, const char* what) {
    return "mixpanel." + token.toStdString() + "." + what;
}

/// Super properties as stored: JSON, with dates tagged so that they read back as dates.
Json storedJson(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return Json{{"$date", value.toDateTime().toMSecsSinceEpoch()}};
    // Lists are walked element by element so that a date inside one is tagged too; handing the
    // whole list to propertyJson would bypass the tagging.
    if (value.typeId() == QMetaType::QVariantList) {
        Json list = Json::array();
        for (const QVariant& element : value.toList())
            list.push_back(storedJson(element));
        return list;
    }
    return propertyJson(value);
}

// Inverse of storedJson. Whole numbers come back as qint64 whatever integer type went in, and
// dates come back in UTC, so code that needs a calendar day must convert to local time first.
// Null, or an object without an integer "$date", yields an invalid QVariant.
QVariant fromStored(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_unsigned() || value.is_number_integer())
        return QVariant::fromValue(value.get<qint64>());
    if (value.is_number_float())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_array()) {
        QVariantList list;
        for (const Json& element : value)
            list.push_back(fromStored(element));
        return list;
    }
    if (value.is_object() && value.contains("$date") && value["$date"].is_number_integer())
        return QDateTime::fromMSecsSinceEpoch(value["$date"].get<qint64>(), QTimeZone::utc());
    return {};
}

// A counter can be an Int when set by a caller, or a LongLong after fromStored has read it back,
// so both types count as whole.
bool isWholeNumber(const QVariant& value) {
    return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
}

} // namespace

/// Profile changes become "engage" updates for the current distinct id.
class MixpanelClient::People final : public MixpanelPeople {
public:
    // Borrows the client. updatePeople creates this object on its stack, so a change callback must
    // not keep the reference it receives beyond its own return.
    explicit People(MixpanelClient& client)
        : m_client(client) {}
    void set(const Properties& properties) override { m_client.engage("$set", propertiesJson(properties)); }
    void setOnce(const Properties& properties) override {
        m_client.engage("$set_once", propertiesJson(properties));
    }
    void unionValues(const Properties& lists) override { m_client.engage("$union", propertiesJson(lists)); }
    void remove(const QString& name, const QVariant& value) override {
        m_client.engage("$remove", Json{{name.toStdString(), propertyJson(value)}});
    }
    // Sends only the difference, and the service does the adding; the client keeps no running
    // total for profiles.
    void increment(const QString& name, double by) override {
        m_client.engage("$add", Json{{name.toStdString(), by}});
    }
    // Appends one record with amount and time to the "$transactions" list, so earlier charges are
    // kept rather than replaced.
    void trackCharge(double amount) override {
        const Json transaction = {{"$amount", amount}, {"$time", propertyJson(m_client.m_clock.now())}};
        m_client.engage("$append", Json{{"$transactions", transaction}});
    }

private:
    MixpanelClient& m_client;
};

MixpanelClient::MixpanelClient(Options options, AnalyticsSender& sender, UserDefaults& defaults,
                               const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_sender(sender)
    , m_defaults(defaults)
    , m_clock(clock) {
    // Both paths get the token in their envelope here, which is why the entries queued by
    // trackEvent and engage do not carry it. This has to precede registerLaunchProperties, which
    // already queues updates.
    const Json token = {{"token", m_options.token.toStdString()}};
    m_sender.setEnvelope(kTrackPath, "events", token);
    m_sender.setEnvelope(kEngagePath, "updates", token);
    if (auto stored = m_defaults.string(storageKey(m_options.token, "distinctId")))
        m_distinctId = QString::fromStdString(*stored);
    // Covers both a missing and an empty stored id. The new one is saved at once, so the next
    // launch finds the same id.
    if (m_distinctId.isEmpty()) {
        m_distinctId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_defaults.setString(storageKey(m_options.token, "distinctId"), m_distinctId.toStdString());
    }
    // A stored value that is not a JSON object is ignored, and the client then starts with no
    // super properties.
    if (auto stored = m_defaults.json(storageKey(m_options.token, "superProperties"));
        stored && stored->is_object())
        for (const auto& [name, value] : stored->items())
            m_super.insert(QString::fromStdString(name), fromStored(value));
    // Captures the id as it stands at launch, restored or new. Later calls to identify change
    // m_distinctId but leave this one alone.
    if (m_options.recordsInitialDistinctId)
        m_initialDistinctId = m_distinctId;
    registerLaunchProperties();
}

MixpanelClient::~MixpanelClient() = default;

void MixpanelClient::setReidentifySource(std::function<std::optional<QString>()> source) {
    m_reidentify = std::move(source);
}

// Rewrites the whole set under one key, so every change to m_super that is to survive a restart
// must be followed by this call.
void MixpanelClient::saveSuperProperties() {
    Json stored = Json::object();
    for (auto it = m_super.cbegin(); it != m_super.cend(); ++it)
        stored[it.key().toStdString()] = storedJson(it.value());
    m_defaults.setJson(storageKey(m_options.token, "superProperties"), stored);
}

void MixpanelClient::updateSuperProperties(const Properties& properties) {
    if (properties.isEmpty())
        return;
    m_super.insert(properties);
    saveSuperProperties();
}

// Adds only names that are not present yet; an existing value stays even when the caller passes a
// different one.
void MixpanelClient::updateSuperPropertiesOnce(const Properties& properties) {
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (!m_super.contains(it.key()))
            m_super.insert(it.key(), it.value());
    saveSuperProperties();
}

void MixpanelClient::removeSuperProperty(const QString& name) {
    if (m_super.remove(name) > 0)
        saveSuperProperties();
}

// Computes the union without storing it; the caller has to write the result back. A single current
// value is treated as a list of one, an invalid one is skipped, and first occurrences keep their
// order: current "A" with value "B" gives [A, B], and adding "A" again still gives [A, B].
QVariantList MixpanelClient::unionSuperProperty(const QString& name, const QVariant& value) const {
    QVariantList list;
    const QVariant current = m_super.value(name);
    if (current.typeId() == QMetaType::QVariantList)
        list = current.toList();
    else if (current.isValid())
        list = {current};
    if (value.isValid())
        list.push_back(value);
    QVariantList unique;
    for (const QVariant& element : list)
        if (!unique.contains(element))
            unique.push_back(element);
    return unique;
}

// The distinct id is copied into the entry when it is queued, so a later identify does not move
// updates that are already waiting.
void MixpanelClient::engage(const char* operation, const Json& value) {
    m_sender.enqueue(kEngagePath, Json{{"$distinct_id", m_distinctId.toStdString()}, {operation, value}});
}

// The changes are queued under the id in force at the start, and only then is the re-identify
// source asked. With no source, or none to offer, the current id is passed back and identify does
// nothing. That is also the case during construction, before a source can be set.
void MixpanelClient::updatePeople(const std::function<void(MixpanelPeople&)>& change) {
    People people(*this);
    change(people);
    const auto id = m_reidentify ? m_reidentify() : std::nullopt;
    identify(id.value_or(m_distinctId));
}

void MixpanelClient::createAlias(const QString& alias, const QString& distinctId) {
    trackEvent(QStringLiteral("$create_alias"), {},
               Properties{{"alias", alias}, {"distinct_id", distinctId}});
}

// An empty id is ignored, so a missing identity cannot wipe the current one, and an unchanged id
// costs no write to the defaults.
void MixpanelClient::identify(const QString& distinctId) {
    if (distinctId.isEmpty() || distinctId == m_distinctId)
        return;
    m_distinctId = distinctId;
    m_defaults.setString(storageKey(m_options.token, "distinctId"), m_distinctId.toStdString());
}

// Uses local time: Monday 09:05 gives hour "09", minute "09:05", the day name in the system's
// language, and day number "1". Qt counts Monday as 1 and Sunday as 7.
Properties MixpanelClient::eventTimeProperties(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    return {{key(MixpanelProperty::HourOfDay), local.toString(QStringLiteral("HH"))},
            {key(MixpanelProperty::MinOfHour), local.toString(QStringLiteral("HH:mm"))},
            {key(MixpanelProperty::WeekdayName), QLocale::system().dayName(local.date().dayOfWeek())},
            {key(MixpanelProperty::DayOfWeek), QString::number(local.date().dayOfWeek())}};
}

// Later inserts win: the time values give way to the properties, those to the encodables, and a
// later encodable to an earlier one. The clock is read once, so the time values, the duration and
// the timestamp agree.
void MixpanelClient::trackEvent(const QString& event, const Encodables& encodables,
                                const std::optional<Properties>& properties) {
    const QDateTime now = m_clock.now();
    Properties merged = eventTimeProperties(now);
    if (properties)
        merged.insert(*properties);
    for (const Properties& encodable : encodables)
        merged.insert(encodable);
    // A timer started by startTimedEvent is used up by the first event of that name: 2500 ms
    // become a "$duration" of 2.5, and the next such event has none unless it is started again.
    if (auto started = m_timedEvents.find(event); started != m_timedEvents.end()) {
        merged.insert(QStringLiteral("$duration"), double(started->second.msecsTo(now)) / 1000.0);
        m_timedEvents.erase(started);
    }
    // Registered super properties travel with every event; the event's own values win.
    Json sent = propertiesJson(m_super);
    sent.update(propertiesJson(merged));
    // Set after the merge, so these two keys replace anything of the same name in it.
    sent["distinct_id"] = m_distinctId.toStdString();
    sent["time"] = now.toMSecsSinceEpoch();
    m_sender.enqueue(kTrackPath, Json{{"event", event.toStdString()}, {"properties", std::move(sent)}});
}

void MixpanelClient::trackPageView(const QString& page, const Encodables& encodables,
                                   const std::optional<Properties>& properties) {
    // The caller's properties are inserted over this, so they may replace the page name.
    Properties sent{{key(MixpanelProperty::PageName), page}};
    if (properties)
        sent.insert(*properties);
    updatePeople([](MixpanelPeople& people) { people.increment(key(MixpanelProperty::TotalPageViews), 1); });
    const QVariant total = m_super.value(key(MixpanelProperty::TotalPageViews));
    // The total is raised before the event is tracked, so the page load carries the count that
    // includes itself: a stored 4 is sent as 5. A missing total, or one that is not a whole
    // number, counts as 0, and this view makes it 1.
    updateSuperProperties(
        {{key(MixpanelProperty::TotalPageViews), (isWholeNumber(total) ? total.toLongLong() : 0) + 1}});
    trackEvent(QString::fromUtf8(rawValue(MVPDTrackingEvent::PageLoad).data()), encodables, sent);
}

void MixpanelClient::trackAuthFunnelPage(const QString& page, const std::optional<QString>& show,
                                         const std::optional<QString>& season, const Encodables& encodables,
                                         const std::optional<Properties>& properties) {
    // These are defaults that the caller's properties may override. An absent show or season is
    // sent as an explicit "not set" value instead of being left out. The result goes through
    // trackPageView, so funnel pages add to the page view total as well.
    Properties sent{{key(MixpanelProperty::PageType), text(MixpanelValue::AuthFunnel)},
                    {key(MixpanelProperty::Show), show.value_or(text(MixpanelValue::NotSet))},
                    {key(MixpanelProperty::Season), season.value_or(text(MixpanelValue::NotSet))},
                    {key(MixpanelProperty::FeatureUseSSO), false}};
    if (properties)
        sent.insert(*properties);
    trackPageView(page, encodables, sent);
}

void MixpanelClient::trackPushDeviceToken(const QByteArray& token) {
    // The bytes are written as lower-case hex, so 0A FF becomes "0aff". A union keeps the devices
    // already on the profile and does not list the same token twice.
    engage("$union", Json{{"$ios_devices", Json::array({token.toHex().toStdString()})}});
}

void MixpanelClient::trackPushNotificationReceipt(const Properties& payload) {
    trackEvent(QStringLiteral("$campaign_received"), {}, payload);
}

void MixpanelClient::trackPushPermissionsChange(bool optedOut) {
    // Recorded twice: as a super property for later events, and on the profile.
    updateSuperProperties({{key(MixpanelProperty::PushOptOut), optedOut}});
    updatePeople([optedOut](MixpanelPeople& people) {
        people.set({{key(MixpanelProperty::PushOptOut), optedOut}});
    });
}

// Starting the same event again restarts its clock. Start times live only in memory, so a timing
// does not survive a restart.
void MixpanelClient::startTimedEvent(const QString& event) {
    m_timedEvents[event] = m_clock.now();
}

void MixpanelClient::flush() {
    m_sender.flush();
}

// The time-out guarantees progress when the service is slow. The reply callback holds the timer so
// that it can cancel the wait, and it does not inspect the result, so a failed request ends the
// wait just as a successful one does.
void MixpanelClient::joinExperiments(std::function<void()> done) {
    // Whichever comes first, the answer or the time-out, calls back; the other is ignored.
    auto finish = firstAnswer(std::move(done));
    auto timer = std::shared_ptr<TimerHandle>(
        const_cast<Clock&>(m_clock).after(m_options.experimentsTimeoutMsecs, this, finish));
    m_sender.post("/mixpanel/decide",
                  Json{{"token", m_options.token.toStdString()}, {"distinct_id", m_distinctId.toStdString()}},
                  [finish, timer](Result<Json>) {
                      // Experiments change nothing in this app yet; joining is all that is asked.
                      timer->cancel();
                      finish();
                  });
}

// Moves values from old names to new ones. Once moved, the old name is gone and later launches
// skip it.
void MixpanelClient::migrateProperties() {
    struct Move {
        MixpanelDeprecatedProperty old;
        /// How the log names the old property.
        const char* caseName;
        MixpanelProperty renamed;
    };
    const Move moves[] = {
        {MixpanelDeprecatedProperty::FirstAppLaunch, "FirstAppLaunch", MixpanelProperty::FirstVisit},
        {MixpanelDeprecatedProperty::FirstAppLaunchDate, "FirstAppLaunchDate",
         MixpanelProperty::FirstVisitDate},
        {MixpanelDeprecatedProperty::DaysSinceAppLaunch, "DaysSinceAppLaunch",
         MixpanelProperty::DaysSinceFirstVisit}};
    for (const auto& [old, caseName, renamed] : moves) {
        const QString oldName = QString::fromUtf8(rawValue(old).data(), qsizetype(rawValue(old).size()));
        if (!m_super.contains(oldName))
            continue;
        const QVariant value = m_super.value(oldName);
        LOG_DEBUG(std::string("Mixpanel Migration: removing ") + caseName + "  " +
                  value.toString().toStdString());
        // The new name is saved before the old one is removed. If the process stops in between,
        // both exist and the next launch repeats the move; the other order could lose the value. A
        // value already under the new name is overwritten.
        updateSuperProperties({{key(renamed), value}});
        removeSuperProperty(oldName);
    }
}

void MixpanelClient::registerLaunchProperties() {
    // Must run before the first-visit check; otherwise an install that only has the old names
    // would be taken for a first visit.
    migrateProperties();
    const QDateTime now = m_clock.now();
    // The presence of the key decides, not its value: it is stored as true on the first launch and
    // as false on later ones.
    const bool firstVisit = !m_super.contains(key(MixpanelProperty::FirstVisit));
    const QVariant storedDate = m_super.value(key(MixpanelProperty::FirstVisitDate));
    const QDateTime firstDate = storedDate.typeId() == QMetaType::QDateTime ? storedDate.toDateTime() : now;
    Properties super, people;
    if (firstVisit) {
        super.insert(key(MixpanelProperty::FirstVisitDate), now);
        people.insert(key(MixpanelProperty::FirstVisitDate), now);
    }
    // Counts local calendar days, not spans of 24 hours: a first visit at 23:50 and a launch at
    // 00:10 that night give 1. Without a stored date, now stands in and the result is 0.
    super.insert(key(MixpanelProperty::FirstVisit), firstVisit);
    super.insert(key(MixpanelProperty::DaysSinceFirstVisit),
                 qint64(firstDate.toLocalTime().date().daysTo(now.toLocalTime().date())));
    super.insert(key(MixpanelProperty::Product), m_options.productName);
    super.insert(key(MixpanelProperty::Platform), text(MixpanelValue::IOS));
    super.insert(key(MixpanelProperty::SiteOrApp), text(MixpanelValue::App));
    super.insert(key(MixpanelProperty::SessionId), m_options.sessionId);
    // bounded(100) yields 0 to 99, so the group is 1 to 100. A number is drawn at each launch, but
    // it is sent with "$set_once", so the profile keeps its first.
    people.insert(key(MixpanelProperty::ControlGroup), quint32(QRandomGenerator::global()->bounded(100) + 1));
    if (m_initialDistinctId)
        super.insert(key(MixpanelProperty::DistinctID), *m_initialDistinctId);
    // Reads the identifiers known from earlier launches out of m_super and adds the current one,
    // so the list grows when the device's identifier changes.
    super.insert(key(MixpanelProperty::IDFV),
                 unionSuperProperty(key(MixpanelProperty::IDFV), m_options.device.vendorId));
    super.insert(key(MixpanelProperty::IDFA),
                 unionSuperProperty(key(MixpanelProperty::IDFA), m_options.device.advertisingId));
    super.insert(key(MixpanelProperty::AdTrackingOptOut), !m_options.device.advertisingTrackingEnabled);
    people.insert(key(MixpanelProperty::AdTrackingOptOut), !m_options.device.advertisingTrackingEnabled);
    updateSuperProperties(super);
    updatePeople([&](MixpanelPeople& record) {
        // The first-visit date and the ad tracking choice travel here too, so values the profile
        // already has are left as they are. The lists below use unions instead, so one profile can
        // gather several products and devices.
        record.setOnce(people);
        record.unionValues({{key(MixpanelProperty::Product), QVariantList{m_options.productName}}});
        record.unionValues({{key(MixpanelProperty::Platform), QVariantList{text(MixpanelValue::IOS)}}});
        record.unionValues({{key(MixpanelProperty::IDFV), QVariantList{m_options.device.vendorId}}});
        record.unionValues({{key(MixpanelProperty::IDFA), QVariantList{m_options.device.advertisingId}}});
        if (m_initialDistinctId)
            record.unionValues({{key(MixpanelProperty::DistinctID), QVariantList{*m_initialDistinctId}}});
    });
}

} // namespace ostrel::analytics
