/*
 * Works out everything a tile draws from a view model and its environment. The clock is read once
 * per filling, so the badge and the age of the watch record are judged at the same moment. The
 * badge rules count calendar days through dayDifference() and apply to full episodes alone.
 */
#include "ui/tiles/VideoTileState.h"

#include "foundation/ErrorDefinitions.h"

namespace ostrel {

// Monday 23:00 to Tuesday 01:00 counts as 1 day, though just two hours pass. The result is
// negative when `to` falls on an earlier day, and 0 when either time is invalid.
int dayDifference(const QDateTime& from, const QDateTime& to) {
    if (!from.isValid() || !to.isValid())
        return 0;
    return static_cast<int>(from.toLocalTime().date().daysTo(to.toLocalTime().date()));
}

static bool expiring(const VideoItem& video, const QDateTime& now) {
    return video.isFullEpisode() && video.expires && dayDifference(now, *video.expires) <= 6;
}

static bool isNew(const VideoItem& video, const QDateTime& now) {
    if (!video.isFullEpisode() || !video.available)
        return false;
    // Counted from a week ago: available today gives 7, six days ago gives 1, and both are new.
    // Seven days ago gives 0 and tomorrow gives 8, so neither is.
    const int days = dayDifference(now.addDays(-7), *video.available);
    return days >= 1 && days <= 7;
}

static bool premiere(const VideoItem& video, const QDateTime& now) {
    if (!video.isFullEpisode() || !video.episodeNumber || !video.available)
        return false;
    bool ok = false;
    // The number is stored as text, so "01" also counts as episode 1, while text that is not a
    // whole number fails the conversion and gets no premiere.
    const int episode = QString::fromStdString(*video.episodeNumber).toInt(&ok, 10);
    return ok && episode == 1 && dayDifference(*video.available, now) <= 13;
}

// A first episode available today that expires in three days is therefore "new", not "premiere".
TileBadge tileBadge(const VideoItem& video, const QDateTime& now) {
    // The later step's text stays: premiere (only when not expiring) over new over expiring.
    const bool expires = expiring(video, now);
    if (!expires && premiere(video, now))
        return TileBadge::premiere;
    if (isNew(video, now))
        return TileBadge::isNew;
    return expires ? TileBadge::expiring : TileBadge::none;
}

VideoTileState videoTileState(VideoViewModel& model, const TileEnvironment& environment,
                              bool forceShowSignInFlag) {
    const VideoItem& video = model.video();
    const QDateTime now = environment.now();
    VideoTileState state;
    state.title = model.titleString();
    if (state.title.isEmpty()) {
        const std::string what =
            " displayed a thumbnail without a title in the ShowDetailsVideoCollectionView";
        environment.reportError(AllErrorDefinitions::dataModelError.makeError(
            "Video" + what, "Video " + (video.guid.empty() ? std::string("nil") : video.guid) + what));
    }
    state.subtitle = model.subtitlePrimaryString();
    state.showsOptionalSubtitle = model.displayType() != VideoDisplayType::showLevel && video.isClip();
    if (state.showsOptionalSubtitle)
        state.optionalSubtitle = model.optionalSubtitleString();

    const bool required = environment.requiresSignIn(video);
    state.signInLabel = !environment.mainBrand && required;
    // The main brand marks a required sign-in with the flag, other brands with the label; forcing
    // shows the flag on either.
    state.signInFlag = environment.mainBrand ? (required || forceShowSignInFlag) : forceShowSignInFlag;

    // The model's fallback picture is a local file address; it is dropped here, leaving the image
    // empty.
    if (auto url = model.widescreenImage(); url && !url->isLocalFile())
        state.image = *url;

    // Watched and progress exclude each other: 0.95 sets watched and leaves progress empty, 0.94
    // sets progress.
    if (environment.userId() && video.watch && video.watch->percentViewed &&
        video.watch->hasNotExpired(now)) {
        // Compared as the stored double: a float widened back falls short of exactly 0.95.
        const double fraction = *video.watch->percentViewed;
        if (fraction >= WatchProgress::kConsideredComplete)
            state.watched = true;
        else
            state.progress = fraction;
    }
    state.badge = tileBadge(video, now);
    state.clip = video.isClip();
    return state;
}

} // namespace ostrel
