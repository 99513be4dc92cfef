#pragma once

#include "ui/tiles/VideoCollectionModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

/// Where the viewer stands in a show, judged from their watch progress. The text is the
/// analytics scenario of the smart tile.
enum class UserQuickPlayState {
    userHasNoShowHistory,
    userPlaybackInMiddleOfAnEpisode,
    userInBetweenEpisodes,
    userIsCaughtUpInSeries,
};
QString rawValue(UserQuickPlayState state);
std::optional<UserQuickPlayState> userQuickPlayStateFromRaw(const QString& raw);

/// Picks the one video the show page's smart tile offers, and its caption: continue, watch
/// next, watch again, start watching or watch the latest. Keeps every list the page's video
/// models report (clips and repeats included) and recomputes its choice on each; a choice of
/// the same video again says nothing.
class ShowQuickPlayModel : public QObject {
    Q_OBJECT

public:
    using Videos = std::vector<std::shared_ptr<VideoViewModel>>;
    /// Whether the viewer (none: the records kept without a viewer) has progress worth
    /// tracking on any stored video of this video's show, loaded on the page or not, on the
    /// continue-watching list or off it.
    using ShowHistory = std::function<bool(const VideoItem& video, const std::optional<std::string>& userId)>;

    /// Without `history` the videos the page has loaded stand for the show's.
    explicit ShowQuickPlayModel(std::function<std::optional<std::string>()> userId, ShowHistory history = {},
                                QObject* parent = nullptr);

    void setShow(std::optional<ShowRef> show) { m_show = std::move(show); }
    const std::optional<ShowRef>& show() const { return m_show; }
    const Videos& episodes() const { return m_episodes; }
    /// The page's episodes, or its clips when it has no episodes; then a fresh choice soon.
    void setVideos(const Videos& episodes, const Videos& clips);
    /// Chooses again once the current event has been handled.
    void refreshQuickPlay();
    void updateQuickPlay();
    /// Takes a video model's whole list in, and suggests from the watch list.
    void addVideos(const VideoCollectionModel& model) { addVideos(model.videos()); }
    void addVideos(const Videos& videos);
    /// Feeds the model from every report of a page's video list.
    void observe(VideoCollectionModel& model);

    UserQuickPlayState userQuickPlayState() const;
    const std::optional<QString>& title() const { return m_title; }
    const std::shared_ptr<VideoViewModel>& quickPlayVideo() const { return m_quickPlayVideo; }
    const std::shared_ptr<VideoViewModel>& quickPlayVideoByWatchlist() const { return m_byWatchlist; }

    Videos episodesNewestFirst() const;
    Videos episodesOldestFirst() const;
    std::shared_ptr<VideoViewModel> firstEpisode() const;

signals:
    void didUpdateQuickPlayVideo();
    /// The caption changed, with the video or without it: "Start Watching" becomes "Continue
    /// Watching" on the same first episode once the viewer's history is known.
    void titleChanged();

private:
    void setEpisodes(Videos episodes);
    void setTitle(const QString& title);
    void setQuickPlayVideo(std::shared_ptr<VideoViewModel> video);
    std::optional<double> percentViewed(const VideoViewModel& video) const;
    bool userHasShowHistory() const;
    std::shared_ptr<VideoViewModel> latestEpisode() const;
    double latestEpisodePercentViewed() const;
    /// The newest video the viewer has progress on; it stands for their latest watch.
    std::shared_ptr<VideoViewModel> mostRecentWatch() const;
    std::shared_ptr<VideoViewModel> nextEpisode(const VideoViewModel& watched) const;

    std::function<std::optional<std::string>()> m_userId;
    ShowHistory m_history;
    std::optional<ShowRef> m_show;
    Videos m_episodes;
    std::optional<QString> m_title;
    std::shared_ptr<VideoViewModel> m_byWatchlist;
    std::shared_ptr<VideoViewModel> m_quickPlayVideo;
};

} // namespace ostrel
