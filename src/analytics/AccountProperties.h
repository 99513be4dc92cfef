#pragma once

#include "analytics/SignInVocabulary.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// What the account, TV-provider and preview-pass code keeps on the Mixpanel profile. Super and
/// people properties only; no events.
class AccountProperties {
public:
    explicit AccountProperties(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    /// None is "Unauthenticated"; setting a provider drops the pending one.
    void setMVPD(const std::optional<QString>& provider);
    void setPendingMVPD(const std::optional<QString>& provider);
    void setProfile(OstrelProfile profile);
    /// The first date stays.
    void setTrialStart(const QDateTime& date);
    void setTrialEpisodesLeft(std::optional<int> count);
    void setEpisodeCreditsLeft(std::optional<int> count);

private:
    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
