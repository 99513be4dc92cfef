/*
 * Ties the app's user to an mParticle id and carries that id onto the Mixpanel super and people
 * properties. A login or logout first warns the listeners and then goes to the backend; the answer
 * arrives through the delegate methods. didUpdateMParticleIdentity tells the listeners the id,
 * gathers properties for an anonymous or a known user and hands them to
 * migrateCommonMixpanelProperties, which writes them. The backend's register flag decides whether
 * a known answer also writes the registration properties. Install attribution arrives separately,
 * but the tracker values it stores are copied to the people record at registration.
 */
#include "analytics/AnalyticsTracker.h"

#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QRandomGenerator>

namespace ostrel::analytics {

namespace {

// A missing key gives an invalid QVariant, so an absent property and one of another type both come
// out as none.
std::optional<QString> stringValue(const Properties& properties, MixpanelProperty property) {
    const QVariant value = properties.value(key(property));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<QString> AnalyticsIdentity::mixpanelDistinctId() const {
    if (MParticleBackend* mParticle = m_tracker.mParticle())
        if (auto id = mParticle->mParticleId())
            return id;
    // Also reached when the mParticle backend exists but has no id yet, so the result can change
    // from the analytics id to the mParticle id during a run.
    if (m_tracker.hasMixpanel())
        return m_tracker.analyticsId();
    return std::nullopt;
}

void AnalyticsIdentity::addMParticleIdChangeHandler(MParticleIdChangeHandler* handler) {
    // Stored before the backend is looked at, so a handler added without a backend is still kept.
    m_idHandlers.push_back(handler);
    MParticleBackend* mParticle = m_tracker.mParticle();
    if (!mParticle)
        return;
    // The id and its known flag must both be stored for the immediate call; otherwise the handler
    // waits for the next announcement.
    const auto id = mParticle->storedUserId();
    const auto known = mParticle->storedUserIdIsKnown();
    if (id && known)
        handler->mParticleIdDidChange(*id, *known);
}

std::optional<QString> AnalyticsIdentity::mParticleId() const {
    return m_tracker.mParticle() ? m_tracker.mParticle()->mParticleId() : std::nullopt;
}

std::optional<QString> AnalyticsIdentity::mParticleUserEmail() const {
    return m_tracker.mParticle() ? m_tracker.mParticle()->userEmail() : std::nullopt;
}

std::optional<QString> AnalyticsIdentity::mParticleCustomerId() const {
    return m_tracker.mParticle() ? m_tracker.mParticle()->customerId() : std::nullopt;
}

void AnalyticsIdentity::loginToMParticle(const QString& customerId, const QString& email,
                                         bool isRegisterEvent) {
    // A sign-in made on the profile screens is told twice: first by the app, which follows the
    // signed-in profile (and alone sees one signed in after its screen has gone), then by the
    // screen, with whether it registered, and maybe after the first login has been answered (the
    // screen tells it once its timeout screen has gone). One sign-in is one login; a second would
    // race the first one's answer or set the id again. A registration told second still counts:
    // the flag is read when the answer comes, and an answer already in is read again for it.
    using LatestLogin = MParticleBackend::LatestLogin;
    // Without a backend this is none, so the call falls through to the backend check further down
    // and ends there.
    const LatestLogin latest =
        m_tracker.mParticle() ? m_tracker.mParticle()->latestLogin(customerId, email) : LatestLogin::none;
    if (latest != LatestLogin::none) {
        if (isRegisterEvent) {
            // The flag is set before the answer is read again, because didUpdateMParticleIdentity
            // tests it to add the registration properties. While the login is still pending,
            // setting the flag is enough: the answer will find it.
            m_tracker.mParticle()->setRegisterEvent(true);
            if (latest == LatestLogin::answered)
                didUpdateMParticleIdentity(false);
        }
        return;
    }
    LOG_DEBUG(std::string("mParticle calling login with isRegisterEvent:") +
              (isRegisterEvent ? "true" : "false"));
    if (!m_tracker.mParticle())
        return;
    // Listeners are told before the request is made, so they hear of it ahead of the answer even
    // if that comes at once.
    announceMParticleIdRequest(customerId);
    m_tracker.mParticle()->login(customerId, email, isRegisterEvent);
}

void AnalyticsIdentity::logoutOfMParticle() {
    if (!m_tracker.mParticle())
        return;
    // None in place of a customer id marks the request as a logout for the listeners.
    announceMParticleIdRequest(std::nullopt);
    m_tracker.mParticle()->logout();
}

void AnalyticsIdentity::didInitializeMParticle(bool isAnonymousId) {
    if (isAnonymousId) {
        // Both ids are needed for an alias. The flag stored below is read by AnalyticsServices at
        // the next launch: once it is true, the Mixpanel client is told not to record an initial
        // distinct id.
        const auto initial = m_tracker.initialDistinctId();
        const auto id = mParticleId();
        if (initial && id) {
            LOG_DEBUG("#### mParticle oldMixpanelDistinctId=" + mask::secret(*initial) +
                      ", new mParticle Id: " + mask::secret(*id));
            // The alias comes first, so the new mParticle id is tied to the old distinct id before
            // anything is sent under the new one. Identifying with the old id keeps the existing
            // profile in use.
            m_tracker.createAlias(*id, *initial);
            m_tracker.identify(*initial);
            m_tracker.defaults().setBoolean(kMParticleInitializedKey, true);
        }
    }
    // Runs for known ids too, and whether or not an alias was made.
    didUpdateMParticleIdentity(isAnonymousId);
}

void AnalyticsIdentity::announceMParticleIdRequest(const std::optional<QString>& customerId) {
    for (MParticleIdChangeHandler* handler : m_idHandlers)
        handler->mParticleIdWillChange(customerId);
}

void AnalyticsIdentity::announceMParticleId(const QString& id, bool isKnown) {
    for (MParticleIdChangeHandler* handler : m_idHandlers)
        handler->mParticleIdDidChange(id, isKnown);
}

void AnalyticsIdentity::didUpdateMParticleIdentity(bool isAnonymousId) {
    const std::optional<QString> id = mParticleId();
    // Listeners are called even without an id; they then get an empty string.
    announceMParticleId(id.value_or(QString()), !isAnonymousId);
    Properties super, people;
    // Without an id there is nothing to identify with; an empty one would be stored as the
    // device's id and then refuse every real one.
    if (isAnonymousId) {
        bool update = id.has_value();
        const auto stored = stringValue(m_tracker.superProperties(), MixpanelProperty::MParticleIdDevice);
        // The device keeps its first anonymous id. With A stored and B answered, update turns
        // false: B is neither stored nor identified with, but the remaining anonymous properties
        // are still written. With nothing stored, or A answered again, the id is used.
        if (id && stored && *stored != *id) {
            update = false;
            LOG_DEBUG("mParticle - the anonymous mParticle Id that we got back from the SDK is not what we "
                      "expected. The current anonymous mParticle id=" +
                      mask::secret(*stored) + " and the new id=" + mask::secret(*id));
        }
        if (update) {
            super.insert(key(MixpanelProperty::MParticleIdDevice), *id);
            m_tracker.identify(*id);
        }
        // For an anonymous user MParticleId holds this marker text and the real id sits under
        // MParticleIdDevice. The known branch relies on the marker to tell a first sign-in from a
        // change of user.
        super.insert(key(MixpanelProperty::MParticleId), text(MixpanelValue::Anonymous));
        m_tracker.updatePeople([&](MixpanelPeople& record) {
            record.set({{key(MixpanelProperty::MParticleId), text(MixpanelValue::Anonymous)}});
            if (update)
                record.unionValues({{key(MixpanelProperty::MParticleIdDevice), QVariantList{*id}}});
        });
        people.insert(key(MixpanelProperty::OstrelProfile), text(MixpanelValue::Unauthenticated));
        super.insert(key(MixpanelProperty::OstrelProfile), text(MixpanelValue::Unauthenticated));
    } else {
        if (id) {
            super.insert(key(MixpanelProperty::MParticleId), *id);
            // Read from the tracker, which the insert above has not touched, so this is the id
            // from before the answer.
            const auto stored = stringValue(m_tracker.superProperties(), MixpanelProperty::MParticleId);
            // Stored as anonymous, absent or equal to the new id, the answer is identified with.
            // With known id A stored and B answered, the difference is logged, and both the
            // identify and the people record's MParticleId are skipped.
            if (stored && *stored != text(MixpanelValue::Anonymous) && *stored != *id) {
                LOG_DEBUG("mParticle - the known mParticle Id that we got back from the SDK is not what we "
                          "expected. The current known mParticle id=" +
                          mask::secret(*stored) + " and the new id=" + mask::secret(*id));
            } else {
                m_tracker.identify(*id);
                m_tracker.updatePeople([&](MixpanelPeople& record) {
                    record.set({{key(MixpanelProperty::MParticleId), *id}});
                });
            }
        }
        // The flag is cleared inside the call, so one registration adds these properties once even
        // if several answers follow.
        if (m_tracker.mParticle() && m_tracker.mParticle()->isRegisterEvent())
            addRegistrationProperties(people);
        people.insert(key(MixpanelProperty::OstrelProfile), text(MixpanelValue::Free));
        super.insert(key(MixpanelProperty::OstrelProfile), text(MixpanelValue::Free));
    }
    // Both sets are only gathered above; this call adds the properties common to all users and
    // writes them.
    migrateCommonMixpanelProperties(people, super);
}

// Needs an mParticle backend, which its caller has tested for. Fills the caller's map and writes
// nothing to the profile itself.
void AnalyticsIdentity::addRegistrationProperties(Properties& people) {
    // Without a user the three keys below are left out, and the rest of the registration is still
    // recorded.
    if (auto user = m_tracker.user()) {
        people.insert(key(MixpanelProperty::IDMID), QString::fromStdString(user->userId));
        people.insert(key(MixpanelProperty::OstrelSignInType), wire(rawValue(user->signInType)));
        people.insert(key(MixpanelProperty::EpisodeCreditsLeft), user->episodeCount);
    }
    if (auto email = mParticleUserEmail())
        people.insert(key(MixpanelProperty::ProfileEmail), *email);
    people.insert(key(MixpanelProperty::EmailActivated), false);
    people.insert(key(MixpanelProperty::VPPAOptInDate), m_tracker.clock().now());
    people.insert(key(MixpanelProperty::VPPAOptInProduct), m_tracker.productName());
    people.insert(key(MixpanelProperty::VPPAOptInPlatform), text(MixpanelValue::IOS));
    people.insert(key(MixpanelProperty::VPPAOptIn), true);
    // bounded(100) gives 0 to 99, so the group is a number from 1 to 100, drawn anew for each
    // registration.
    people.insert(key(MixpanelProperty::ControlGroup), quint32(QRandomGenerator::global()->bounded(100) + 1));
    const Properties current = m_tracker.superProperties();
    for (MixpanelProperty copied :
         {MixpanelProperty::KochavaTracker, MixpanelProperty::KochavaTrackerID, MixpanelProperty::KochavaSite,
          MixpanelProperty::KochavaCampaign, MixpanelProperty::KochavaCreative,
          MixpanelProperty::OstrelRegistrationDate}) {
        // Copied only when present, so a missing attribution value does not put an empty one on
        // the people record.
        if (current.contains(key(copied)))
            people.insert(key(copied), current.value(key(copied)));
    }
    // Cleared last: left set, the next known answer would draw a new control group and put
    // EmailActivated back to false.
    m_tracker.mParticle()->setRegisterEvent(false);
}

// Works on its own copies of both maps, adds to them and then writes them, so the caller's super
// properties stay as they were.
void AnalyticsIdentity::migrateCommonMixpanelProperties(Properties people, const Properties& superIn) {
    Properties super = superIn;
    const Properties current = m_tracker.superProperties();
    const auto mvpd = stringValue(current, MixpanelProperty::MVPD);
    // Signed in means a provider is stored and is not the Unauthenticated text. With no MVPD
    // stored, Authenticated is false and the people record's MVPD becomes Unauthenticated.
    const bool authenticated = mvpd && *mvpd != text(MixpanelValue::Unauthenticated);
    people.insert(key(MixpanelProperty::Authenticated), authenticated);
    super.insert(key(MixpanelProperty::Authenticated), authenticated);
    people.insert(key(MixpanelProperty::MVPD), mvpd.value_or(text(MixpanelValue::Unauthenticated)));
    for (MixpanelProperty copied :
         {MixpanelProperty::LocalStation, MixpanelProperty::HomeCallSign, MixpanelProperty::TokenType}) {
        if (current.contains(key(copied)))
            people.insert(key(copied), current.value(key(copied)));
    }
    // An unknown notification setting counts as not opted out.
    const bool pushOptOut = m_tracker.device().notificationsOff.value_or(false);
    people.insert(key(MixpanelProperty::PushOptOut), pushOptOut);
    super.insert(key(MixpanelProperty::PushOptOut), pushOptOut);
    people.insert(key(MixpanelProperty::AdTrackingOptOut), !m_tracker.device().advertisingTrackingEnabled);
    m_tracker.updatePeople([&](MixpanelPeople& record) {
        record.set(people);
        // Lists are joined rather than set, so a person using a second device keeps the first
        // one's ids beside the new ones.
        record.unionValues({{key(MixpanelProperty::Product), QVariantList{m_tracker.productName()}}});
        record.unionValues({{key(MixpanelProperty::Platform), QVariantList{text(MixpanelValue::IOS)}}});
        record.unionValues({{key(MixpanelProperty::IDFV), QVariantList{m_tracker.device().vendorId}}});
        record.unionValues({{key(MixpanelProperty::IDFA), QVariantList{m_tracker.device().advertisingId}}});
        // The super map is stored only after this update, so a device id new in this answer is not
        // expected here; didUpdateMParticleIdentity adds it to the people list itself.
        const Properties fresh = m_tracker.superProperties();
        if (fresh.contains(key(MixpanelProperty::FirstVisitDate)))
            record.setOnce({{key(MixpanelProperty::FirstVisitDate),
                             fresh.value(key(MixpanelProperty::FirstVisitDate))}});
        for (MixpanelProperty list : {MixpanelProperty::MParticleIdDevice, MixpanelProperty::DistinctID}) {
            if (fresh.contains(key(list)))
                record.unionValues({{key(list), QVariantList{fresh.value(key(list))}}});
        }
    });
    m_tracker.updateSuperProperties(super);
}

void AnalyticsIdentity::didReceiveAttribution(
    const QString& trackerName, const std::optional<std::map<QString, QString>>& trackerProperties) {
    Properties attribution{{key(MixpanelProperty::KochavaTracker), trackerName}};
    // An organic install keeps just the tracker name. For any other tracker the non-empty
    // properties are added under the names they arrive with.
    if (trackerName != wire(rawValue(KochavaTrackerProperty::Organic)) && trackerProperties) {
        for (const auto& [name, value] : *trackerProperties)
            if (!value.isEmpty())
                attribution.insert(name, value);
    }
    QStringList described;
    for (auto it = attribution.cbegin(); it != attribution.cend(); ++it)
        described << it.key() + QStringLiteral(": ") + it.value().toString();
    LOG_DEBUG("Kochava: MixpanelKochavaProperties=[" + described.join(QStringLiteral(", ")).toStdString() +
              "]");
    // Kept as super properties as well, because addRegistrationProperties copies the tracker
    // values from there to the people record.
    m_tracker.updateSuperProperties(attribution);
    m_tracker.updatePeople([&](MixpanelPeople& record) { record.set(attribution); });
}

} // namespace ostrel::analytics
