// Stations, the rating prompt and feedback.

#include "analytics/AnalyticsTracker.h"

namespace ostrel::analytics {

// The same property is set on the profile, which describes the user, and as a super property,
// which Mixpanel attaches to later events. A new station replaces the old one in both.
void EngagementEvents::trackLocalStation(const QString& station) {
    const Properties local{{key(MixpanelProperty::LocalStation), station}};
    m_tracker.updatePeople([&](MixpanelPeople& people) { people.set(local); });
    m_tracker.updateSuperProperties(local);
}

void EngagementEvents::trackHomeStation(const QString& callSign) {
    const Properties home{{key(MixpanelProperty::HomeCallSign), callSign}};
    m_tracker.updatePeople([&](MixpanelPeople& people) { people.set(home); });
    m_tracker.updateSuperProperties(home);
}

// The counter is advanced before the event is sent, so that this answer is already included in the
// total when the event goes out.
void EngagementEvents::trackRatingsTrap(const QString& answer) {
    m_tracker.updateSuperProperties(m_tracker.advancedSuperCounter(MixpanelProperty::RatingsTrapTotalViews));
    m_tracker.trackMixpanelEvent(wire(rawValue(RatingsEvent::AppRating)), {},
                                 Properties{{key(MixpanelProperty::RatingsTrapRatingType), answer}});
}

// Uses the same event name as the prompt's answers and is told apart by its fixed rating type. It
// leaves the view counter alone, so sending feedback does not count as another view of the prompt.
void EngagementEvents::trackFeedback(const QString& description) {
    m_tracker.trackMixpanelEvent(wire(rawValue(RatingsEvent::AppRating)), {},
                                 Properties{{key(MixpanelProperty::RatingsTrapRatingType),
                                             text(MixpanelValue::RatingsTrapProvideFeedback)},
                                            {key(MixpanelProperty::FeedbackDescriptionType), description}});
}

} // namespace ostrel::analytics
