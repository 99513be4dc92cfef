#pragma once

#include "ui/tiles/VideoViewModel.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// What a peek of a video offers; the raw value is the title shown.
enum class VideoPreviewAction { playVideo, playFromBeginning, continueWatching, deleteShow };
QString rawValue(VideoPreviewAction action);
std::optional<VideoPreviewAction> videoPreviewActionFromRaw(const QString& raw);

/// The peek of one video: which actions it offers from the viewer's progress, and where
/// playback starts for each.
class VideoPreview {
public:
    /// Opens the player at a position in seconds (absent when unknown).
    using Play = std::function<void(const std::string& guid, std::optional<int> resumeFrom)>;
    /// Removes the video's show from the favourites.
    using Unfavorite = std::function<void(const std::string& showId)>;

    VideoPreview(std::shared_ptr<VideoViewModel> video, std::vector<VideoPreviewAction> extraActions = {});

    const std::vector<VideoPreviewAction>& actions() const { return m_actions; }
    /// The actions to show: continue and from the beginning for a partly watched video,
    /// play otherwise; then the delete entries the creator asked for.
    std::vector<VideoPreviewAction> previewActions(const std::optional<std::string>& userId) const;
    /// False when nothing could be started.
    bool perform(VideoPreviewAction action, const std::optional<std::string>& userId, const Play& play,
                 const Unfavorite& unfavorite) const;
    /// Starts playback where the viewer left off, at 0 for a video never watched.
    bool commit(const std::optional<std::string>& userId, const Play& play) const;
    /// What the peek shows besides the title: "image", "subtitle", "isClip" and "description".
    QVariantMap details() const;

private:
    std::shared_ptr<VideoViewModel> m_video;
    std::vector<VideoPreviewAction> m_actions;
};

/// The video a peek was opened on, held by identity rather than by its place: the list under an
/// open peek may load again or move, and the action chosen goes to the video the peek showed, or
/// to none once that has left its list.
struct PeekedVideo {
    using TileAt = std::function<std::shared_ptr<VideoViewModel>(int tile)>;

    std::string guid;
    /// The list it was peeked in, by the screen's own name for it.
    std::string list;
    std::optional<std::string> showId;

    static PeekedVideo of(const VideoViewModel& video, std::string list = {});
    /// The peeked video among the `count` tiles that `at` gives; none when it is not among them.
    std::shared_ptr<VideoViewModel> findIn(int count, const TileAt& at) const;
};

} // namespace ostrel
