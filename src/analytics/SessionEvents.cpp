// The app's sessions: each activation, the link that opened the app, and the session's end.

#include "analytics/AnalyticsTracker.h"

#include "analytics/SignInVocabulary.h"

#include <QUrlQuery>

#include <cmath>

namespace ostrel::analytics {

namespace {

/// The campaign keys in the order a link's items are compared with them.
const URLTrackingProperty kCampaignKeys[] = {URLTrackingProperty::UtmSource, URLTrackingProperty::UtmMedium,
                                             URLTrackingProperty::UtmTerm, URLTrackingProperty::UtmContent,
                                             URLTrackingProperty::UtmCampaign};

/// A double as its default text: up to 15 significant digits, "1.0" for a whole number.
QString doubleText(double value) {
    QString text = QString::number(value, 'g', 15);
    // A whole number prints without a point, so 3 becomes "3" and then "3.0". Text with an
    // exponent, such as "1e+20", is left alone, and so are infinity and NaN, where a suffix would
    // make no sense.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

// Uses up the open type: setOpenType has to run before this call to affect the activation, and the
// reset at the end keeps a push or link from being credited with the next one.
void SessionEvents::appDidBecomeActive() {
    m_tracker.showNotificationIfNeeded();
    trackAppOpen(m_openType);
    m_tracker.startAttribution();
    m_openType = text(MixpanelValue::DirectOpen);
}

void SessionEvents::trackAppOpen(const QString& openType) {
    // The counter and open type are stored as super properties before "Launch" is tracked, so that
    // they are in place when the event goes out.
    m_tracker.updateSuperProperties(m_tracker.advancedSuperCounter(
        MixpanelProperty::TotalAppOpens, {{key(MixpanelProperty::OpenType), openType}}));
    // Only keys found in the stored link are copied. The link's values are not cleared here, so
    // later activations repeat the same campaign until trackDeeplinkComponents runs again.
    Properties campaign;
    for (URLTrackingProperty property : kCampaignKeys)
        if (auto it = m_deeplink.find(wire(rawValue(property))); it != m_deeplink.end())
            campaign.insert(it->first, it->second);
    m_tracker.updateSuperProperties(campaign);
    m_tracker.updatePeople([](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalAppOpens, people);
    });
    // Added after the super properties were updated, so the referrer goes with this launch event
    // only and does not become a super property.
    if (auto it = m_deeplink.find(key(MixpanelProperty::DeeplinkReferrer)); it != m_deeplink.end())
        campaign.insert(it->first, it->second);
    m_tracker.startTimedEvent(wire(rawValue(VideoTrackingEvent::VideoStart)));
    m_tracker.startTimedEvent(wire(rawValue(VideoTrackingEvent::LinearStart)));
    m_tracker.trackMixpanelEvent(wire(rawValue(AppEvent::Launch)), {m_tracker.orientationAttributes()},
                                 campaign);
}

void SessionEvents::trackDeeplinkComponents(const QUrl& link) {
    // Starts from nothing, so a link without campaign items also removes the values of the link
    // before it.
    m_deeplink.clear();
    QStringList captured;
    for (URLTrackingProperty property : kCampaignKeys)
        captured << wire(rawValue(property));
    captured << key(MixpanelProperty::DeeplinkReferrer);
    const QUrlQuery query(link);
    // Names and values are compared and stored decoded: "utm_source=a%20b" is kept as "a b".
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (captured.contains(name)) {
            // An item without a value leaves the field empty; a later one of the name wins.
            if (value.isEmpty())
                m_deeplink.erase(name);
            else
                m_deeplink[name] = value;
        } else if (name == key(MixpanelProperty::MPWeb) && !value.isEmpty()) {
            // Unlike the campaign items, this value is not stored in m_deeplink but goes straight
            // to the super properties and the profile.
            trackMPWeb(value);
        }
    }
}

void SessionEvents::trackMPWeb(const QString& value) {
    m_tracker.updateSuperProperties({{key(MixpanelProperty::MPWeb), value}});
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        // The profile takes a list to be merged with what it holds, so the single value is wrapped
        // in one, while the super property carries just this value.
        people.unionValues({{key(MixpanelProperty::MPWeb), QVariantList{value}}});
    });
}

void SessionEvents::trackSessionEnded(const QDateTime& start, const QDateTime& end) {
    // The tally is read by reference, so resetSessionProperties must not run until this report is
    // done, or the counts would be those of an empty session.
    const SessionTally& tally = m_tracker.tally();
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalSessions, people);
        people.increment(key(MixpanelProperty::TotalShowsFavorited), tally.favoriteBalance);
    });
    Properties properties{
        {key(MixpanelProperty::SessionDuration), QString::number(start.secsTo(end) / 60)},
        {key(MixpanelProperty::ShowsFavorited), QString::number(tally.favoritedShows.size())},
        {key(MixpanelProperty::ShowsUnFavorited), QString::number(tally.unfavoritedShows.size())},
        {key(MixpanelProperty::LiveDuration), doubleText(tally.liveVideoSeconds / 60)},
        {key(MixpanelProperty::VideoPlays), QString::number(tally.videoPlays)},
        {key(MixpanelProperty::ClipPlays), QString::number(tally.clipPlays)},
        {key(MixpanelProperty::SchedulePageViews), QString::number(tally.scheduleViews)},
        {key(MixpanelProperty::ChromecastEnabled), tally.googleCastEnabled},
    };
    const LastSeen& last = m_tracker.lastSeen();
    // A page that was never recorded is left out of the event instead of being sent as a
    // placeholder.
    if (last.pageName)
        properties.insert(key(MixpanelProperty::PageName), *last.pageName);
    if (last.pageType)
        properties.insert(key(MixpanelProperty::PageType), *last.pageType);
    m_tracker.trackMixpanelEvent(wire(rawValue(AppEvent::SessionEnd)), {m_tracker.orientationAttributes()},
                                 properties);
}

void SessionEvents::resetSessionProperties() {
    // Replaces the tally as a whole, so the Cast flag returns to its default along with the
    // counters.
    m_tracker.tally() = SessionTally{};
}

void SessionEvents::setGoogleCastEnabled() {
    // Nothing here turns the flag off again except resetSessionProperties, so one call marks the
    // rest of the session.
    m_tracker.tally().googleCastEnabled = true;
}

} // namespace ostrel::analytics
