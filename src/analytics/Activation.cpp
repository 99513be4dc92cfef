/*
 * Reports each app activation together with the campaign that led to it, and takes that campaign
 * out of a deep link's query. trackDeeplinkComponents fills m_deeplink and trackAppOpen reads it
 * later, so a link has to be handed over before the activation it should count for. The fields are
 * not cleared by an app open; they stay until the next link is taken in. The open type, in
 * contrast, holds for one activation only.
 */
#include "analytics/AnalyticsTracker.h"

#include "analytics/SignInVocabulary.h"

#include <QUrlQuery>

namespace ostrel::analytics {

namespace {

/// The campaign keys in the order a link's items are compared with them.
const URLTrackingProperty kCampaignKeys[] = {URLTrackingProperty::UtmSource, URLTrackingProperty::UtmMedium,
                                             URLTrackingProperty::UtmTerm, URLTrackingProperty::UtmContent,
                                             URLTrackingProperty::UtmCampaign};

} // namespace

void AnalyticsTracker::appDidBecomeActive() {
    showNotificationIfNeeded();
    trackAppOpen(m_openType);
    startAttribution();
    // Reset after trackAppOpen has used it, so an open type set for one activation does not carry
    // over to the next.
    m_openType = text(MixpanelValue::DirectOpen);
}

void AnalyticsTracker::trackAppOpen(const QString& openType) {
    updateSuperProperties(
        advancedSuperCounter(MixpanelProperty::TotalAppOpens, {{key(MixpanelProperty::OpenType), openType}}));
    // Only campaign keys present in the last link are collected; absent ones leave the super
    // properties of earlier links untouched.
    Properties campaign;
    for (URLTrackingProperty property : kCampaignKeys)
        if (auto it = m_deeplink.find(wire(rawValue(property))); it != m_deeplink.end())
            campaign.insert(it->first, it->second);
    updateSuperProperties(campaign);
    updatePeople(
        [](MixpanelPeople& people) { incrementPeopleCounter(MixpanelProperty::TotalAppOpens, people); });
    // Added after the super properties were updated, so the referrer travels on the launch event
    // alone and does not stick to later events.
    if (auto it = m_deeplink.find(key(MixpanelProperty::DeeplinkReferrer)); it != m_deeplink.end())
        campaign.insert(it->first, it->second);
    startTimedEvent(wire(rawValue(VideoTrackingEvent::VideoStart)));
    startTimedEvent(wire(rawValue(VideoTrackingEvent::LinearStart)));
    trackMixpanelEvent(wire(rawValue(AppEvent::Launch)), {orientationAttributes()}, campaign);
}

void AnalyticsTracker::trackDeeplinkComponents(const QUrl& link) {
    // Emptied first, so a link without campaign items also ends the previous link's campaign. For
    // a UtmSource item given as a and then as b the field ends up as b; a third one without a
    // value removes it again.
    m_deeplink.clear();
    QStringList captured;
    for (URLTrackingProperty property : kCampaignKeys)
        captured << wire(rawValue(property));
    captured << key(MixpanelProperty::DeeplinkReferrer);
    const QUrlQuery query(link);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (captured.contains(name)) {
            // An item without a value leaves the field empty; a later one of the name wins.
            if (value.isEmpty())
                m_deeplink.erase(name);
            else
                m_deeplink[name] = value;
        } else if (name == key(MixpanelProperty::MPWeb) && !value.isEmpty()) {
            // Not kept in m_deeplink: the value is recorded at once and does not wait for an app
            // open.
            trackMPWeb(value);
        }
    }
}

void AnalyticsTracker::trackMPWeb(const QString& value) {
    updateSuperProperties({{key(MixpanelProperty::MPWeb), value}});
    updatePeople([&](MixpanelPeople& people) {
        // The union adds the value to a list on the people record, while the super property above
        // holds just the latest one.
        people.unionValues({{key(MixpanelProperty::MPWeb), QVariantList{value}}});
    });
}

} // namespace ostrel::analytics
