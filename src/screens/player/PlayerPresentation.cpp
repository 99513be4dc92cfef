/*
 * Turns a video's record into text: the link to share, the season and episode line, and one-line
 * summaries for the logs. Each function works from its arguments alone and keeps no state between
 * calls. Missing fields never stop a line from being built; they are replaced by an empty string
 * or a fixed wording on the way.
 */
#include "screens/player/PlayerPresentation.h"

#include "foundation/Log.h"
#include "screens/player/EndCard.h"
#include "ui/text/TextHelpers.h"

#include <QString>
#include <QVariantMap>

namespace ostrel {

namespace {
constexpr const char* kNotSet = "Not Set";

std::string orNotSet(const std::string& text) {
    return text.empty() ? std::string(kNotSet) : text;
}

// Absent and empty read the same, so a provider id that is present but blank still logs as not
// set.
std::string orNotSet(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : std::string(kNotSet);
}
} // namespace

std::string videoShareLink(const std::optional<VideoDTO>& video, const ShareLinkSettings& settings) {
    const std::string fallback = settings.defaultUrl.value_or("");
    const std::string parameters = settings.parameters.value_or("");
    // Without a video this default stands, and without a configured default the result is an empty
    // string.
    std::string link = fallback;
    if (video) {
        const QString guid = QString::fromStdString(video->guid);
        // Every video record has a guid, empty or not.
        if (guid.size() == 32) {
            // The "?" is added only here. The template branch joins the parameters on directly, so
            // any separator there has to come from the settings. A missing permalink yields the
            // default link without parameters.
            link = video->permalink ? *video->permalink + "?" + parameters : fallback;
        } else {
            link = replacePlaceholders(QString::fromStdString(settings.templateUrl.value_or("")),
                                       {{QStringLiteral("guid"), guid}})
                       .toStdString() +
                   parameters;
        }
    }
    LOG_DEBUG("returning superLink=" + link);
    return link;
}

QString vodEpisodeLine(const VideoDTO& video) {
    QString line = seasonEpisodeLine(video);
    // Full episodes, movies and digital episodes are the only videos that are not clips.
    const QString type = QString::fromStdString(video.type.value_or(""));
    // A video with no type compares as an empty string, matches none of the three and is marked as
    // a clip.
    if (type != QLatin1String("Full Episode") && type != QLatin1String("Movie") &&
        type != QLatin1String("Digital Episode"))
        line += QStringLiteral(" | ") + QStringLiteral("Clip").toUpper();
    if (video.airdate)
        line += QStringLiteral(" | ") + video.airdate->toString(QStringLiteral("MM/dd/yyyy"));
    return line;
}

std::string vodPlaybackInfo(const std::optional<VideoDTO>& video, const std::string& guid,
                            const std::optional<std::string>& mvpdId, const std::string& showTitle) {
    if (!video)
        return "No video info available";
    // Any entitlement other than "free", a missing one included, is logged as "E".
    const bool free = video->entitlement.value_or("") == "free";
    return "MPXGUID=" + guid + ", Type=VOD, MVPD=" + orNotSet(mvpdId) + ", Ent.=" + (free ? "F" : "E") +
           ", Show=" + orNotSet(showTitle) + ", Episode=" + orNotSet(video->title) + " ";
}

std::string livePlaybackInfo(const std::string& guid, const std::optional<std::string>& mvpdId,
                             const std::string& callSign, const std::string& showTitle,
                             const std::string& videoTitle) {
    return "MPXGUID=" + guid + ", Type=Live, MVPD=" + orNotSet(mvpdId) + ", Station=" + orNotSet(callSign) +
           ", Ent.=E, Show=" + orNotSet(showTitle) + ", Episode=" + orNotSet(videoTitle);
}

} // namespace ostrel
