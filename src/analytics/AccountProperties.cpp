// What the account, TV-provider and preview-pass code keeps on the Mixpanel profile. Super and
// people properties only; no events.

#include "analytics/AnalyticsTracker.h"

namespace ostrel::analytics {

void AnalyticsTracker::setMVPD(const std::optional<QString>& provider) {
    const QString value = provider.value_or(text(MixpanelValue::Unauthenticated));
    updateSuperProperties({{key(MixpanelProperty::MVPD), value}});
    updatePeople([&](MixpanelPeople& people) { people.set({{key(MixpanelProperty::MVPD), value}}); });
    removeSuperProperty(key(MixpanelProperty::PendingMVPD));
}

void AnalyticsTracker::setPendingMVPD(const std::optional<QString>& provider) {
    updateSuperProperties(
        {{key(MixpanelProperty::PendingMVPD), provider.value_or(text(MixpanelValue::Unauthenticated))}});
}

void AnalyticsTracker::setProfile(OstrelProfile profile) {
    updateSuperProperties({{key(MixpanelProperty::OstrelProfile), wire(rawValue(profile))}});
}

void AnalyticsTracker::setTrialStart(const QDateTime& date) {
    const Properties start{{key(MixpanelProperty::TrialStartDate), date}};
    updateSuperPropertiesOnce(start);
    updatePeople([&](MixpanelPeople& people) { people.setOnce(start); });
}

void AnalyticsTracker::setTrialEpisodesLeft(std::optional<int> count) {
    if (!count) {
        removeSuperProperty(key(MixpanelProperty::TrialEpisodesLeft));
        return;
    }
    const Properties left{{key(MixpanelProperty::TrialEpisodesLeft), *count}};
    updateSuperProperties(left);
    updatePeople([&](MixpanelPeople& people) { people.set(left); });
}

void AnalyticsTracker::setEpisodeCreditsLeft(std::optional<int> count) {
    const Properties left{{key(MixpanelProperty::EpisodeCreditsLeft),
                           count ? QVariant(*count) : QVariant(text(MixpanelValue::NotSet))}};
    updateSuperProperties(left);
    updatePeople([&](MixpanelPeople& people) { people.set(left); });
}

} // namespace ostrel::analytics
