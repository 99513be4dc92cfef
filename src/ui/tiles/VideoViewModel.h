#pragma once

#include "ui/tiles/VideoItem.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace ostrel {

/// The vocabulary of a video's type text; anything else is no type.
enum class VideoType { FullEpisode, Clip, Movie, DigitalEpisode };
std::optional<VideoType> videoTypeFromRaw(const std::string& raw);

/// Where a video is shown, which decides how its lines are phrased.
enum class VideoDisplayType { global, showLevel, searchLevel };

/// The lines every screen shows for one video. Each is worked out on first read and kept, so
/// that a tile refilled from the same model computes nothing; an assigned line is never
/// recomputed.
class VideoViewModel {
public:
    explicit VideoViewModel(VideoItem video, VideoDisplayType displayType = VideoDisplayType::global,
                            bool titleIsShowTitle = false);

    VideoDisplayType displayType() const { return m_displayType; }
    /// Lines already read keep their phrasing.
    void setDisplayType(VideoDisplayType type) { m_displayType = type; }
    const VideoItem& video() const { return m_video; }
    bool titleIsShowTitle() const { return m_titleIsShowTitle; }
    /// The record's id, or the empty text.
    const std::string& videoId() const { return m_video.id; }

    std::optional<QUrl> widescreenImage();
    QString titleString();
    QString subtitlePrimaryString();
    QString optionalSubtitleString();
    QString seasonEpisodeSubstring();
    std::optional<QString> airdateSubstring();
    std::optional<QString> subtitleSecondaryString();
    std::optional<QString> descriptionString();

    void setWidescreenImage(std::optional<QUrl> url) { m_image = std::move(url); }
    void setTitleString(QString text) { m_title = std::move(text); }
    void setSubtitlePrimaryString(QString text) { m_subtitle = std::move(text); }
    void setOptionalSubtitleString(QString text) { m_optionalSubtitle = std::move(text); }
    void setSeasonEpisodeSubstring(QString text) { m_seasonEpisode = std::move(text); }
    void setAirdateSubstring(std::optional<QString> text) { m_airdate = std::move(text); }
    void setSubtitleSecondaryString(std::optional<QString> text) { m_secondary = std::move(text); }
    void setDescriptionString(std::optional<QString> text) { m_description = std::move(text); }

    /// The viewer's watched fraction; absent without a user or a watch record.
    std::optional<double> percentViewed(const std::optional<std::string>& userId) const;

    /// Formats dates as month/day/year; tests replace it to fix the time zone.
    static std::function<QString(const QDateTime&)>& dateFormatter();

private:
    QString showTitle() const;
    QString joined(); // SE | AD

    VideoItem m_video;
    VideoDisplayType m_displayType;
    bool m_titleIsShowTitle;
    std::optional<std::optional<QUrl>> m_image;
    std::optional<QString> m_title, m_subtitle, m_optionalSubtitle, m_seasonEpisode;
    std::optional<std::optional<QString>> m_airdate, m_secondary, m_description;
};

} // namespace ostrel
