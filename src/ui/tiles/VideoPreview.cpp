/*
 * Decides what a peek offers for one video and turns the chosen action into a call of the play or
 * unfavorite callback. The offer depends on the user id and the watch record, while the start
 * position comes from the watched seconds. PeekedVideo keeps the video's guid, so that a later
 * choice can be matched against whatever tiles the list then holds.
 */
#include "ui/tiles/VideoPreview.h"

#include "foundation/Log.h"

#include <cmath>

namespace ostrel {

// Both conversions below search this table, so an action and its text stay paired in one place.
static constexpr std::pair<VideoPreviewAction, const char*> kActions[] = {
    {VideoPreviewAction::playVideo, "Play Video"},
    {VideoPreviewAction::playFromBeginning, "Play From Beginning"},
    {VideoPreviewAction::continueWatching, "Continue Watching"},
    {VideoPreviewAction::deleteShow, "Delete Show From Favorites"},
};

QString rawValue(VideoPreviewAction action) {
    for (auto [value, raw] : kActions)
        if (value == action)
            return QString::fromLatin1(raw);
    return {};
}

// The match is exact, including case; a text outside the table gives nullopt.
std::optional<VideoPreviewAction> videoPreviewActionFromRaw(const QString& raw) {
    for (auto [value, text] : kActions)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}

VideoPreview::VideoPreview(std::shared_ptr<VideoViewModel> video,
                           std::vector<VideoPreviewAction> extraActions)
    : m_video(std::move(video)) {
    m_actions = {VideoPreviewAction::playVideo, VideoPreviewAction::playFromBeginning,
                 VideoPreviewAction::continueWatching};
    m_actions.insert(m_actions.end(), extraActions.begin(), extraActions.end());
}

// The two resume entries need a user id and a partly watched fraction: 0.40 offers continue and
// from the beginning, 0.98 or a missing fraction offers plain play.
std::vector<VideoPreviewAction> VideoPreview::previewActions(const std::optional<std::string>& userId) const {
    std::vector<VideoPreviewAction> items;
    const auto& watch = m_video->video().watch;
    if (userId && watch && watch->percentViewed && WatchProgress::isPartiallyWatched(*watch->percentViewed))
        items = {VideoPreviewAction::continueWatching, VideoPreviewAction::playFromBeginning};
    else
        items = {VideoPreviewAction::playVideo};
    // Of the stored actions just deleteShow is carried over, because the play entries were already
    // chosen above from the progress. A deleteShow passed twice is listed twice.
    for (auto action : m_actions)
        if (action == VideoPreviewAction::deleteShow)
            items.push_back(action);
    return items;
}

// Rounds to the nearest whole second, so 61.6 becomes 62; nullopt means that no position is known,
// which callers treat differently from 0.
static std::optional<int> watchedSeconds(const VideoItem& video) {
    if (!video.watch || !video.watch->watchDuration)
        return std::nullopt;
    return static_cast<int>(std::lround(*video.watch->watchDuration));
}

bool VideoPreview::perform(VideoPreviewAction action, const std::optional<std::string>& userId,
                           const Play& play, const Unfavorite& unfavorite) const {
    const VideoItem& video = m_video->video();
    // Deleting is settled first because it needs a show id and not a guid or a player.
    if (action == VideoPreviewAction::deleteShow) {
        if (!userId || !video.showId || !unfavorite)
            return false;
        unfavorite(*video.showId);
        return true;
    }
    // Without a user id the player could not record progress; the peek starts nothing.
    if (!userId || video.guid.empty() || !play) {
        LOG_ERROR("Unable to execute preview action");
        return false;
    }
    const bool continuing = action == VideoPreviewAction::continueWatching;
    // Continuing with no recorded position passes nullopt on to the player callback, whereas the
    // other play actions pass an explicit 0. commit() differs: it turns an unknown position into
    // 0.
    play(video.guid, continuing ? watchedSeconds(video) : std::optional<int>(0));
    return true;
}

bool VideoPreview::commit(const std::optional<std::string>& userId, const Play& play) const {
    const VideoItem& video = m_video->video();
    if (video.guid.empty() || !play || !userId)
        return false;
    play(video.guid, watchedSeconds(video).value_or(0));
    return true;
}

QVariantMap VideoPreview::details() const {
    const auto image = m_video->widescreenImage();
    return {{QStringLiteral("image"), image ? *image : QUrl()},
            {QStringLiteral("subtitle"), m_video->subtitlePrimaryString()},
            {QStringLiteral("isClip"), m_video->video().isClip()},
            {QStringLiteral("description"), m_video->descriptionString().value_or(QString())}};
}

PeekedVideo PeekedVideo::of(const VideoViewModel& video, std::string list) {
    return {video.video().guid, std::move(list), video.video().showId};
}

// Compares guids alone and returns the first match, so of two tiles with the same guid the earlier
// one is used. Tiles for which `at` gives null are passed over.
std::shared_ptr<VideoViewModel> PeekedVideo::findIn(int count, const TileAt& at) const {
    for (int tile = 0; tile < count; ++tile)
        if (auto video = at(tile); video && video->video().guid == guid)
            return video;
    return nullptr;
}

} // namespace ostrel
