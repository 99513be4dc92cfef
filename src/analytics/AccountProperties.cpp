// What the account, TV-provider and preview-pass code keeps on the Mixpanel profile. Super and
// people properties only; no events.

#include "analytics/AnalyticsTracker.h"

namespace ostrel::analytics {

// Takes none for a signed-out viewer and writes the same text to the super properties and the
// people record, so the two agree after each call.
void AccountProperties::setMVPD(const std::optional<QString>& provider) {
    const QString value = provider.value_or(text(MixpanelValue::Unauthenticated));
    m_tracker.updateSuperProperties({{key(MixpanelProperty::MVPD), value}});
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        people.set({{key(MixpanelProperty::MVPD), value}});
    });
    // Runs for none as well, so signing out also drops a provider that was still pending.
    m_tracker.removeSuperProperty(key(MixpanelProperty::PendingMVPD));
}

// Kept as a super property only; the people record gets the provider once setMVPD is called with
// it.
void AccountProperties::setPendingMVPD(const std::optional<QString>& provider) {
    m_tracker.updateSuperProperties(
        {{key(MixpanelProperty::PendingMVPD), provider.value_or(text(MixpanelValue::Unauthenticated))}});
}

void AccountProperties::setProfile(OstrelProfile profile) {
    m_tracker.updateSuperProperties({{key(MixpanelProperty::OstrelProfile), wire(rawValue(profile))}});
}

// Both writes use the once form, so a repeated call with a later date changes neither side.
void AccountProperties::setTrialStart(const QDateTime& date) {
    const Properties start{{key(MixpanelProperty::TrialStartDate), date}};
    m_tracker.updateSuperPropertiesOnce(start);
    m_tracker.updatePeople([&](MixpanelPeople& people) { people.setOnce(start); });
}

void AccountProperties::setTrialEpisodesLeft(std::optional<int> count) {
    // Without a count only the super property goes; the people record keeps the last number it was
    // given.
    if (!count) {
        m_tracker.removeSuperProperty(key(MixpanelProperty::TrialEpisodesLeft));
        return;
    }
    const Properties left{{key(MixpanelProperty::TrialEpisodesLeft), *count}};
    m_tracker.updateSuperProperties(left);
    m_tracker.updatePeople([&](MixpanelPeople& people) { people.set(left); });
}

// Unlike the trial count, none is written out as the NotSet text, so readers of this property meet
// either a number or that text. A count of 0 is still a number and is sent as 0.
void AccountProperties::setEpisodeCreditsLeft(std::optional<int> count) {
    const Properties left{{key(MixpanelProperty::EpisodeCreditsLeft),
                           count ? QVariant(*count) : QVariant(text(MixpanelValue::NotSet))}};
    m_tracker.updateSuperProperties(left);
    m_tracker.updatePeople([&](MixpanelPeople& people) { people.set(left); });
}

} // namespace ostrel::analytics
