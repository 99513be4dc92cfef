/*
 * Routes analytics calls to whichever backends are installed, turning each call into a no-op or a
 * neutral answer when its backend is absent. Backends arrive through setBackends, and context such
 * as orientation or the user is pulled from installed callbacks at the moment it is needed. Page
 * views also leave a trace in the last-seen record, which error events read back. Running totals
 * and the provider name are read from Mixpanel's super properties rather than from fields here, so
 * without that backend they fall back to defaults.
 */
#include "analytics/AnalyticsTracker.h"

#include "foundation/DateUtil.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QUuid>

#include <algorithm>

namespace ostrel::analytics {

// Only an absent value leads to a new UUID; a stored one is returned exactly as it was read. The
// new id is written back before returning, so later calls on the same defaults find it. The other
// fields keep their initial values.
DeviceIdentifiers DeviceIdentifiers::forInstallation(UserDefaults& defaults) {
    static constexpr const char* kVendorIdKey = "analyticsVendorIdentifier";
    DeviceIdentifiers ids;
    auto stored = defaults.string(kVendorIdKey);
    if (!stored) {
        stored = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
        defaults.setString(kVendorIdKey, *stored);
    }
    ids.vendorId = QString::fromStdString(*stored);
    return ids;
}

// The clock and the defaults are held by reference, so both must outlive the tracker.
AnalyticsTracker::AnalyticsTracker(const Clock& clock, UserDefaults& defaults, DeviceIdentifiers device,
                                   QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_device(std::move(device))
    , m_sessionId(processSessionId()) {}

// The function-local static is initialised on the first call, whether that comes from a
// constructor or from a caller that has no tracker yet, and later calls return the same string.
const QString& AnalyticsTracker::processSessionId() {
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return id;
}

AnalyticsTracker::~AnalyticsTracker() = default;

// Dividing by 1000.0 keeps the milliseconds: 1500 ms gives 1.5.
double AnalyticsTracker::nowSeconds() const {
    return double(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
}

void AnalyticsTracker::setBackends(AnalyticsBackends backends) {
    if (backends.mParticle) {
        m_mParticle = std::move(backends.mParticle);
        // The identity is a member of this tracker, so the raw pointer stays valid for as long as
        // the tracker owns the backend. Each replacement backend needs the delegate set anew;
        // Kochava reports to the same object.
        m_mParticle->setDelegate(&m_identity);
    }
    if (backends.mixpanel)
        m_mixpanel = std::move(backends.mixpanel);
    if (backends.omniture)
        m_omniture = std::move(backends.omniture);
    if (backends.answers)
        m_answers = std::move(backends.answers);
    if (backends.kochava) {
        m_kochava = std::move(backends.kochava);
        m_kochava->setDelegate(&m_identity);
    }
}

// This and the other sources are called anew at each reading and never cached, so whatever the
// function captures must stay alive while it is installed. Setting an empty function brings back
// the neutral answer.
void AnalyticsTracker::setOrientationSource(std::function<ScreenOrientationType()> source) {
    m_orientation = std::move(source);
}

void AnalyticsTracker::setProviderSignInSource(std::function<std::optional<bool>()> source) {
    m_providerSignInSource = std::move(source);
}

void AnalyticsTracker::setUserSource(std::function<std::optional<AnalyticsUser>()> source) {
    m_user = std::move(source);
}

void AnalyticsTracker::setSplitScreenSource(std::function<bool()> source) {
    m_splitScreen = std::move(source);
}

ScreenOrientationType AnalyticsTracker::currentOrientation() const {
    return m_orientation ? m_orientation() : ScreenOrientationType::Unknown;
}

Properties AnalyticsTracker::orientationAttributes() const {
    return mixpanelAttributes(currentOrientation());
}

// None has two causes that callers can't tell apart: no source is installed, or the source reports
// no sign-in.
std::optional<bool> AnalyticsTracker::currentProviderSignIn() const {
    return m_providerSignInSource ? m_providerSignInSource() : std::nullopt;
}

std::optional<AnalyticsUser> AnalyticsTracker::user() const {
    return m_user ? m_user() : std::nullopt;
}

// Forwarding to Mixpanel: without a backend, nothing is sent and neutral values come back.

QString AnalyticsTracker::analyticsId() const {
    return m_mixpanel ? m_mixpanel->analyticsId() : QString();
}

std::optional<QString> AnalyticsTracker::initialDistinctId() const {
    return m_mixpanel ? m_mixpanel->initialDistinctId() : std::nullopt;
}

Properties AnalyticsTracker::superProperties() const {
    return m_mixpanel ? m_mixpanel->superProperties() : Properties{};
}

void AnalyticsTracker::updateSuperProperties(const Properties& properties) {
    if (m_mixpanel)
        m_mixpanel->updateSuperProperties(properties);
}

void AnalyticsTracker::updateSuperPropertiesOnce(const Properties& properties) {
    if (m_mixpanel)
        m_mixpanel->updateSuperPropertiesOnce(properties);
}

void AnalyticsTracker::removeSuperProperty(const QString& name) {
    if (m_mixpanel)
        m_mixpanel->removeSuperProperty(name);
}

// The result is only computed. A caller that wants to keep it has to pass it to
// updateSuperProperties. Without a backend the list is empty and doesn't even hold the given
// value.
QVariantList AnalyticsTracker::unionSuperProperty(const QString& name, const QVariant& value) {
    return m_mixpanel ? m_mixpanel->unionSuperProperty(name, value) : QVariantList{};
}

void AnalyticsTracker::updatePeople(const std::function<void(MixpanelPeople&)>& change) {
    if (m_mixpanel)
        m_mixpanel->updatePeople(change);
}

void AnalyticsTracker::createAlias(const QString& alias, const QString& distinctId) {
    if (m_mixpanel)
        m_mixpanel->createAlias(alias, distinctId);
}

void AnalyticsTracker::identify(const QString& distinctId) {
    if (m_mixpanel)
        m_mixpanel->identify(distinctId);
}

// Unlike trackPageView, this leaves the last-seen page alone, so a later error still names the
// page recorded before the funnel.
void AnalyticsTracker::trackAuthFunnelPage(const QString& page, const std::optional<QString>& show,
                                           const std::optional<QString>& season, const Encodables& encodables,
                                           const std::optional<Properties>& properties) {
    if (m_mixpanel)
        m_mixpanel->trackAuthFunnelPage(page, show, season, encodables, properties);
}

void AnalyticsTracker::trackPageView(const QString& page, const Encodables& encodables,
                                     const std::optional<Properties>& properties) {
    // Recorded before the backend check, so the last page is known even when Mixpanel is absent.
    m_lastSeen.pageName = page;
    if (properties) {
        const QVariant type = properties->value(key(MixpanelProperty::PageType));
        // A missing key yields an invalid QVariant, which clears the type just as a value that
        // isn't a string does.
        m_lastSeen.pageType =
            type.typeId() == QMetaType::QString ? std::optional(type.toString()) : std::nullopt;
    }
    if (m_mixpanel)
        m_mixpanel->trackPageView(page, encodables, properties);
}

void AnalyticsTracker::trackSplitViewAwarePageView(const QString& page, const Encodables& encodables,
                                                   const Properties& properties) {
    // Works on a copy because the flag may be added. When the screen is shared, the flag replaces
    // any value the caller gave under that key; otherwise the key isn't touched. Sending through
    // trackPageView keeps the last-seen page up to date.
    Properties sent = properties;
    if (m_splitScreen && m_splitScreen())
        sent.insert(key(MixpanelProperty::FeatureUseSplitView), true);
    trackPageView(page, encodables, sent);
}

void AnalyticsTracker::trackMixpanelEvent(const QString& event, const Encodables& encodables,
                                          const std::optional<Properties>& properties) {
    if (m_mixpanel)
        m_mixpanel->trackEvent(event, encodables, properties);
}

void AnalyticsTracker::trackError(const QString& description, const Encodables& encodables,
                                  const std::optional<Properties>& properties) {
    // The total moves first, so the super property already counts this error when the event is
    // handed over.
    advanceTotal(MixpanelProperty::TotalErrors);
    Properties sent{{key(MixpanelProperty::ErrorDescription), description},
                    {key(MixpanelProperty::PageName), m_lastSeen.pageName.value_or(QString())},
                    {key(MixpanelProperty::PageType), m_lastSeen.pageType.value_or(QString())}};
    // Inserting a map overwrites equal keys, which is how a caller can replace the description or
    // the page set above.
    if (properties)
        sent.insert(*properties);
    trackMixpanelEvent(wire(rawValue(AppEvent::Error)), encodables, sent);
}

void AnalyticsTracker::trackPushDeviceToken(const QByteArray& token) {
    if (m_mixpanel)
        m_mixpanel->trackPushDeviceToken(token);
}

void AnalyticsTracker::trackPushNotificationReceipt(const Properties& payload) {
    if (m_mixpanel)
        m_mixpanel->trackPushNotificationReceipt(payload);
}

void AnalyticsTracker::trackPushPermissionsChange(bool optedOut) {
    if (m_mixpanel)
        m_mixpanel->trackPushPermissionsChange(optedOut);
}

void AnalyticsTracker::startTimedEvent(const QString& event) {
    if (m_mixpanel)
        m_mixpanel->startTimedEvent(event);
}

void AnalyticsTracker::showNotificationIfNeeded() {
    if (m_mixpanel)
        m_mixpanel->showNotificationIfNeeded();
}

void AnalyticsTracker::flushMixpanel() {
    if (m_mixpanel)
        m_mixpanel->flush();
}

// Without a backend, the callback runs before this call returns, so callers must have their state
// ready beforehand. The check on `done` matters because invoking an empty std::function throws.
void AnalyticsTracker::joinExperiments(std::function<void()> done) {
    if (m_mixpanel)
        m_mixpanel->joinExperiments(std::move(done));
    else if (done)
        done();
}

// This is the Omniture backend's id, unrelated to the Mixpanel id that analyticsId returns.
QString AnalyticsTracker::distinctId() const {
    return m_omniture ? m_omniture->distinctId() : QString();
}

void AnalyticsTracker::trackOmnitureState(const QString& name, OmnitureContextData options,
                                          const Properties& data) {
    if (m_omniture)
        m_omniture->trackState(name, options, data);
}

void AnalyticsTracker::trackOmnitureAction(const QString& name, OmnitureContextData options,
                                           const Properties& data) {
    if (m_omniture)
        m_omniture->trackAction(name, options, data);
}

// Answers: found through the tracker, which holds the backend when it is switched on.

void AnalyticsTracker::trackContentView(const AnalyticsContent& content, const Properties& attributes) {
    if (content.contentName && m_answers)
        m_answers->trackContentView(content, attributes);
}

void AnalyticsTracker::trackCustomEvent(const QString& name, const Encodables& answersEncodables,
                                        const Properties& attributes) {
    if (m_answers)
        m_answers->trackCustomEvent(name, answersEncodables, attributes);
}

void AnalyticsTracker::startAttribution() {
    // Without Mixpanel the id is empty, and the backend ignores an empty id. Mixpanel therefore
    // has to be installed before attribution is started.
    if (m_kochava)
        m_kochava->startTracking(analyticsId());
}

void AnalyticsTracker::incrementPeopleCounter(MixpanelProperty property, MixpanelPeople& people) {
    people.increment(key(property), 1);
}

Properties AnalyticsTracker::advancedSuperCounter(MixpanelProperty property, Properties into) const {
    const QVariant current = superProperties().value(key(property));
    // Only int and 64-bit integers count as a number. A stored 4 gives 5, while the text "4" or a
    // missing property gives 1. The result is written as qint64, a kind this check accepts on the
    // next round.
    const bool integral = current.typeId() == QMetaType::Int || current.typeId() == QMetaType::LongLong;
    into.insert(key(property), qint64(integral ? current.toLongLong() : 0) + 1);
    return into;
}

// The two halves differ: the super property is read, raised and written back as a full value,
// while the people counter is only told to add 1. Without Mixpanel neither changes.
void AnalyticsTracker::advanceTotal(MixpanelProperty total) {
    updateSuperProperties(advancedSuperCounter(total));
    updatePeople([total](MixpanelPeople& people) { incrementPeopleCounter(total, people); });
}

QString AnalyticsTracker::currentMVPD() const {
    const QVariant mvpd = superProperties().value(key(MixpanelProperty::MVPD));
    return mvpd.typeId() == QMetaType::QString ? mvpd.toString() : text(MixpanelValue::Unauthenticated);
}

Properties AnalyticsTracker::lastVideoAttributes() const {
    const QString notSet = text(MixpanelValue::NotSet);
    Properties attributes{{key(MixpanelProperty::PreviousVideo), m_lastSeen.videoId.value_or(notSet)},
                          {key(MixpanelProperty::PreviousVideoType), m_lastSeen.videoType.value_or(notSet)}};
    QString since = notSet;
    // No recorded finish leaves the "not set" text. Otherwise whole seconds are counted, so a
    // finish at 12:00:00 read at 12:01:30 passes 90 on. A finish later than the clock's present
    // time, as after the clock is set back, counts as 0 instead of a negative duration.
    if (m_lastSeen.videoFinish)
        since = DateUtil::durationString(
            double(std::max<qint64>(0, m_lastSeen.videoFinish->secsTo(m_clock.now()))));
    attributes.insert(key(MixpanelProperty::TimeSinceLastVideoFinish), since);
    return attributes;
}

} // namespace ostrel::analytics
