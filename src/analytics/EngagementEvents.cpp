// Stations, favourites, the rating prompt, feedback and errors.

#include "analytics/AnalyticsTracker.h"

namespace ostrel::analytics {

namespace {

QString qs(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

void AnalyticsTracker::trackLocalStation(const QString& station) {
    const Properties local{{key(MixpanelProperty::LocalStation), station}};
    updatePeople([&](MixpanelPeople& people) { people.set(local); });
    updateSuperProperties(local);
}

void AnalyticsTracker::trackHomeStation(const QString& callSign) {
    const Properties home{{key(MixpanelProperty::HomeCallSign), callSign}};
    updatePeople([&](MixpanelPeople& people) { people.set(home); });
    updateSuperProperties(home);
}

void AnalyticsTracker::trackRatingsTrap(const QString& answer) {
    updateSuperProperties(advancedSuperCounter(MixpanelProperty::RatingsTrapTotalViews));
    trackMixpanelEvent(wire(rawValue(RatingsEvent::AppRating)), {},
                       Properties{{key(MixpanelProperty::RatingsTrapRatingType), answer}});
}

void AnalyticsTracker::trackFeedback(const QString& description) {
    trackMixpanelEvent(wire(rawValue(RatingsEvent::AppRating)), {},
                       Properties{{key(MixpanelProperty::RatingsTrapRatingType),
                                   text(MixpanelValue::RatingsTrapProvideFeedback)},
                                  {key(MixpanelProperty::FeedbackDescriptionType), description}});
}

void AnalyticsTracker::trackFavorite(const AnalyticsShow& show, bool unfavorited) {
    // Each map holds a show once, so its size is the number of distinct shows of the session.
    if (unfavorited) {
        m_showToUnFavoriteCount[qs(show.id)] = 1;
        --m_totalFavoriteUnFavoriteCount;
        updatePeople([&](MixpanelPeople& people) {
            if (show.shortTitle)
                people.remove(key(MixpanelProperty::ShowsFavorited), qs(*show.shortTitle));
        });
        return;
    }
    m_showToFavoriteCount[qs(show.id)] = 1;
    ++m_totalFavoriteUnFavoriteCount;
    trackMixpanelEvent(wire(rawValue(UserInteractionEvent::ItemFavorited)), {mixpanelAttributes(show)},
                       Properties{{key(MixpanelProperty::FavoriteType), text(MixpanelValue::Show)}});
    updatePeople([&](MixpanelPeople& people) {
        if (show.shortTitle)
            people.unionValues({{key(MixpanelProperty::ShowsFavorited), QVariantList{qs(*show.shortTitle)}}});
    });
}

void AnalyticsTracker::trackError(const QString& description, const Encodables& encodables,
                                  const std::optional<Properties>& properties) {
    updateSuperProperties(advancedSuperCounter(MixpanelProperty::TotalErrors));
    updatePeople(
        [](MixpanelPeople& people) { incrementPeopleCounter(MixpanelProperty::TotalErrors, people); });
    Properties sent{{key(MixpanelProperty::ErrorDescription), description},
                    {key(MixpanelProperty::PageName), m_lastTrackedPageName.value_or(QString())},
                    {key(MixpanelProperty::PageType), m_lastTrackedPageType.value_or(QString())}};
    if (properties)
        sent.insert(*properties);
    trackMixpanelEvent(wire(rawValue(AppEvent::Error)), encodables, sent);
}

} // namespace ostrel::analytics
