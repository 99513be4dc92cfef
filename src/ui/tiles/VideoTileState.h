#pragma once

#include "foundation/AppError.h"
#include "ui/tiles/VideoViewModel.h"

#include <QDateTime>
#include <QUrl>

#include <functional>

namespace ostrel {

/// The text badge over a tile's artwork.
enum class TileBadge { none, expiring, isNew, premiere };

/// What a video tile needs to know beyond the video: when it is, which brand runs, who
/// watches and whether a video needs a TV-provider sign-in.
struct TileEnvironment {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    bool mainBrand = true;
    std::function<bool(const VideoItem&)> requiresSignIn = [](const VideoItem&) { return false; };
    /// The viewer whose progress the tiles draw; none draws none.
    std::function<std::optional<std::string>()> userId = [] { return std::optional<std::string>(); };
    /// Where a video that reaches a tile without a title is reported; the tile is filled all the same.
    std::function<void(const AppError&)> reportError = [](const AppError&) {};
};

/// Everything one video tile draws, decided once per filling.
struct VideoTileState {
    QString title, subtitle, optionalSubtitle;
    bool showsOptionalSubtitle = false;
    QUrl image;
    TileBadge badge = TileBadge::none;
    bool clip = false;
    bool signInLabel = false;
    bool signInFlag = false;
    std::optional<double> progress;
    bool watched = false;
};

/// Calendar days from `from` to `to` in the local time zone, whatever the hour.
int dayDifference(const QDateTime& from, const QDateTime& to);

/// The badge of a video: "New" over "Expiring", "Premiere" only when not expiring.
TileBadge tileBadge(const VideoItem& video, const QDateTime& now);

/// The title stands as the model writes it: a brand's capitals belong to the screen's style, which
/// the tile reads where it is drawn.
VideoTileState videoTileState(VideoViewModel& model, const TileEnvironment& environment,
                              bool forceShowSignInFlag = false);

} // namespace ostrel
