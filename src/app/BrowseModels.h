#pragma once

#include "api/ContentApiAdapter.h"
#include "content/load/StoredShowDetails.h"
#include "content/load/StoredVideos.h"
#include "foundation/Event.h"
#include "screens/home/HomeViewModel.h"
#include "screens/home/StoredHomePages.h"
#include "screens/shows/ShowListingViewModel.h"
#include "screens/shows/ShowPagePrefetch.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/tiles/StoredVideoPages.h"
#include "ui/tiles/VideoTileState.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

class AppContext;
class AuthenticationManager;

namespace analytics {
class AnalyticsTracker;
}

/// What the browse screens of one app share for the whole run: the content API, the stored
/// shows, videos and pages of videos, and the home and show list models. Made on the app's
/// context, which it must not outlive; it outlives the navigation whose screens use it.
class BrowseModels : public QObject {
    AppContext& m_context;

public:
    BrowseModels(AppContext& context, AuthenticationManager& authentication,
                 analytics::AnalyticsTracker& tracker);

    /// The content API user id of this moment.
    std::optional<std::string> currentUserId() const;
    /// Whether the stored show of that URL name is a favourite of the current viewer.
    bool isFavorite(const std::string& urlAlias);
    /// Adds or removes the favourite of the show of that URL name, stored first when it is not,
    /// for the user id in force once a profile's sign-out under way has reached it.
    /// False when there is no viewer to keep it for.
    bool setFavorite(const std::string& urlAlias, bool add, std::function<void(bool)> done);

    ContentApiAdapter& api;
    StoredHomePages homePages;
    StoredVideoPages pages;
    StoredShowDetails showDetails;
    StoredVideos videos;
    ShowListingViewModel shows;
    ShowPagePrefetch prefetch;
    std::shared_ptr<const TileEnvironment> tiles;
    std::unique_ptr<HomeViewModel> home;
    /// The show grid's tiles come in one after another on the first visit of the run only.
    std::unique_ptr<ViewAnimator> showsAppearance;

private:
    void changeFavorite(const UserIdState& user, const std::string& urlAlias, bool add,
                        const std::function<void(bool)>& done);

    Disposable m_watchUpdates;
};

} // namespace ostrel
