#pragma once

#include "analytics/MixpanelVocabulary.h"

#include <QString>

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// The search screen: its page, each term, the chosen result and the ways out of a search.
class SearchEvents {
public:
    explicit SearchEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackSearchPageView();
    void trackSearchWithTerm(const std::optional<QString>& term = {});
    void trackSearchResult(const QString& term, int results);
    /// `index` counts from 0.
    void trackSearchSelectResult(const QString& term, int results, int pagination, const QString& showTitle,
                                 const QString& guid, int index);
    void trackSearchAgain(const QString& term, int results, int pagination);
    void trackSearchBrowse(const QString& term, int results, int pagination);

private:
    void trackSearchOutcome(MixpanelValue outcome, MixpanelProperty total, const QString& term, int results,
                            int pagination);

    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
