#include "analytics/AnalyticsTracker.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QUuid>

#include <cmath>

namespace ostrel::analytics {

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

AnalyticsTracker::AnalyticsTracker(const Clock& clock, UserDefaults& defaults, DeviceIdentifiers device,
                                   QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_device(std::move(device))
    , m_sessionId(processSessionId()) {}

const QString& AnalyticsTracker::processSessionId() {
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return id;
}

AnalyticsTracker::~AnalyticsTracker() = default;

double AnalyticsTracker::nowSeconds() const {
    return double(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
}

void AnalyticsTracker::setBackends(AnalyticsBackends backends) {
    if (backends.mParticle) {
        m_mParticle = std::move(backends.mParticle);
        m_mParticle->setDelegate(this);
    }
    if (backends.mixpanel)
        m_mixpanel = std::move(backends.mixpanel);
    if (backends.omniture)
        m_omniture = std::move(backends.omniture);
    if (backends.answers)
        m_answers = std::move(backends.answers);
    if (backends.kochava) {
        m_kochava = std::move(backends.kochava);
        m_kochava->setDelegate(this);
    }
}

void AnalyticsTracker::setOrientationSource(std::function<ScreenOrientationType()> source) {
    m_orientation = std::move(source);
}

void AnalyticsTracker::setProviderSignInSource(std::function<std::optional<bool>()> source) {
    m_providerSignIn = std::move(source);
}

void AnalyticsTracker::setUserSource(std::function<std::optional<AnalyticsUser>()> source) {
    m_user = std::move(source);
}

ScreenOrientationType AnalyticsTracker::currentOrientation() const {
    return m_orientation ? m_orientation() : ScreenOrientationType::Unknown;
}

Properties AnalyticsTracker::orientationAttributes() const {
    return mixpanelAttributes(currentOrientation());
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

void AnalyticsTracker::trackAuthFunnelPage(const QString& page, const std::optional<QString>& show,
                                           const std::optional<QString>& season, const Encodables& encodables,
                                           const std::optional<Properties>& properties) {
    if (m_mixpanel)
        m_mixpanel->trackAuthFunnelPage(page, show, season, encodables, properties);
}

void AnalyticsTracker::trackPageView(const QString& page, const Encodables& encodables,
                                     const std::optional<Properties>& properties) {
    m_lastTrackedPageName = page;
    if (properties) {
        const QVariant type = properties->value(key(MixpanelProperty::PageType));
        m_lastTrackedPageType =
            type.typeId() == QMetaType::QString ? std::optional(type.toString()) : std::nullopt;
    }
    if (m_mixpanel)
        m_mixpanel->trackPageView(page, encodables, properties);
}

void AnalyticsTracker::trackMixpanelEvent(const QString& event, const Encodables& encodables,
                                          const std::optional<Properties>& properties) {
    if (m_mixpanel)
        m_mixpanel->trackEvent(event, encodables, properties);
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

void AnalyticsTracker::joinExperiments(std::function<void()> done) {
    if (m_mixpanel)
        m_mixpanel->joinExperiments(std::move(done));
    else if (done)
        done();
}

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

std::optional<QString> AnalyticsTracker::mixpanelDistinctId() const {
    if (m_mParticle)
        if (auto id = m_mParticle->mParticleId())
            return id;
    if (m_mixpanel)
        return m_mixpanel->analyticsId();
    return std::nullopt;
}

void AnalyticsTracker::addMParticleIdChangeHandler(MParticleIdChangeHandler* handler) {
    m_idHandlers.push_back(handler);
    if (!m_mParticle)
        return;
    const auto id = m_mParticle->storedUserId();
    const auto known = m_mParticle->storedUserIdIsKnown();
    if (id && known)
        handler->mParticleIdDidChange(*id, *known);
}

void AnalyticsTracker::incrementPeopleCounter(MixpanelProperty property, MixpanelPeople& people) {
    people.increment(key(property), 1);
}

Properties AnalyticsTracker::advancedSuperCounter(MixpanelProperty property, Properties into) const {
    const QVariant current = superProperties().value(key(property));
    const bool integral = current.typeId() == QMetaType::Int || current.typeId() == QMetaType::LongLong;
    into.insert(key(property), qint64(integral ? current.toLongLong() : 0) + 1);
    return into;
}

void AnalyticsTracker::advanceTotal(MixpanelProperty total) {
    updateSuperProperties(advancedSuperCounter(total));
    updatePeople([total](MixpanelPeople& people) { incrementPeopleCounter(total, people); });
}

QString AnalyticsTracker::currentMVPD() const {
    const QVariant mvpd = superProperties().value(key(MixpanelProperty::MVPD));
    return mvpd.typeId() == QMetaType::QString ? mvpd.toString() : text(MixpanelValue::Unauthenticated);
}

void AnalyticsTracker::setSplitScreenSource(std::function<bool()> source) {
    m_splitScreen = std::move(source);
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

// Session.

void AnalyticsTracker::incrementLiveVideoPlayDuration(double seconds) {
    // An infinite amount would spoil "Live Duration" for the rest of the session.
    if (!std::isfinite(seconds))
        return;
    m_liveVideoDurationSeconds += seconds;
}

void AnalyticsTracker::startAttribution() {
    if (m_kochava)
        m_kochava->startTracking(analyticsId());
}

void AnalyticsTracker::resetSessionProperties() {
    m_showToFavoriteCount.clear();
    m_showToUnFavoriteCount.clear();
    m_liveVideoDurationSeconds = 0;
    m_totalFavoriteUnFavoriteCount = 0;
    m_sessionClipPlayCount = 0;
    m_sessionVideoPlayCount = 0;
    m_sessionScheduleViewCount = 0;
    m_sessionGoogleCastEnabled = false;
}

} // namespace ostrel::analytics
