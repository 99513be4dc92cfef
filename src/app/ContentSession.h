#pragma once

#include "analytics/AnalyticsTracker.h"
#include "content/user/UserIdManager.h"

#include <QObject>

namespace ostrel {

class AppContext;
class ForegroundWatcher;

/// The running app's side of the content: the analytics identity decides the content API user
/// id; each user id loads the viewer's favourites and then watches (failures go to the error
/// reporter); coming to the foreground resumes unfinished migrations; quitting purges what
/// expired. Made once the window and the tracker are up; outlives neither the tracker's use of
/// it nor the context.
class ContentSession : public QObject, public analytics::MParticleIdChangeHandler {
public:
    ContentSession(AppContext& context, analytics::AnalyticsTracker& tracker, ForegroundWatcher& foreground);

    void mParticleIdDidChange(const QString& id, bool isKnown) override;
    void mParticleIdWillChange(const std::optional<QString>& customerId) override;

private:
    void loadCollections(const std::optional<UserIdState>& state);

    AppContext& m_context;
    analytics::AnalyticsTracker& m_tracker;
};

} // namespace ostrel
