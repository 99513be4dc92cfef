#pragma once

#include "analytics/Backends.h"
#include "analytics/MixpanelVocabulary.h"

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// Page views and taps of the browse screens (the player pages, show listing, show page,
/// schedule and watchlist), tile clicks, favourites and the choice of a TV provider.
class BrowseEvents {
public:
    explicit BrowseEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackVideoDetail(const QString& showName, const QString& episodeTitle);
    void trackLiveVideoDetail();
    void trackShowListing(const QString& filterName);
    void trackShowDetailLoad(const QString& showName);
    /// `section` is the show page's tab: "Episodes" or "Clips".
    void trackShowHomePage(const QString& showName, const QString& section, std::optional<int> season = {});
    void trackSchedule();
    void trackWatchlist();
    void trackHomepageItemClicked(const std::optional<AnalyticsVideo>& video = {},
                                  const std::optional<AnalyticsShow>& show = {},
                                  const std::optional<Properties>& properties = {});
    void trackShowHomePageItemClicked(const std::optional<AnalyticsVideo>& video = {},
                                      const std::optional<AnalyticsShow>& show = {},
                                      const std::optional<Properties>& properties = {});
    /// Nothing without a provider.
    void trackMVPDSelected(const std::optional<QString>& provider, const std::optional<QString>& show = {},
                           const std::optional<QString>& season = {});
    void trackForceTouch();
    /// Counts the show for this session; an addition also sends "Item Favorited".
    void trackFavorite(const AnalyticsShow& show, bool unfavorited);

private:
    void trackTileClick(MixpanelValue page, const std::optional<AnalyticsVideo>& video,
                        const std::optional<AnalyticsShow>& show,
                        const std::optional<Properties>& properties);

    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
