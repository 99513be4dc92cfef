/*
 * Overwrites only the text fields of a tile state, leaving its other fields as the caller filled
 * them.
 */
#include "screens/show/SmartTile.h"

namespace ostrel {

void relabelSmartTile(VideoViewModel& video, VideoTileState& state) {
    const QString title = QString::fromStdString(video.video().title.value_or(""));
    if (video.video().isFullEpisode()) {
        state.title = video.seasonEpisodeSubstring() + QStringLiteral(" | ") +
                      video.airdateSubstring().value_or(QString());
        state.subtitle = title;
    } else {
        state.title = title;
        state.subtitle = video.subtitlePrimaryString();
    }
    // Cleared as well as hidden, so no earlier text stays in the state.
    state.showsOptionalSubtitle = false;
    state.optionalSubtitle.clear();
}

} // namespace ostrel
