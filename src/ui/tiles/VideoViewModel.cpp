/*
 * Turns one video into the title, subtitles, date and picture address that suit its display type.
 * The larger texts are built from smaller ones: season and episode, then the air date, then their
 * combinations. Most results are computed on first call and kept in members, which is why those
 * methods are not const. A kept text is not rebuilt, so whatever it depends on, such as the date
 * formatter, must be set before the first read.
 */
#include "ui/tiles/VideoViewModel.h"

#include <QLocale>

namespace ostrel {

// The match is exact, unlike VideoItem::isFullEpisode(): "full episode" in lower case gives
// nullopt here but counts as a full episode there.
std::optional<VideoType> videoTypeFromRaw(const std::string& raw) {
    if (raw == "Full Episode")
        return VideoType::FullEpisode;
    if (raw == "Clip")
        return VideoType::Clip;
    if (raw == "Movie")
        return VideoType::Movie;
    if (raw == "Digital Episode")
        return VideoType::DigitalEpisode;
    return std::nullopt;
}

VideoViewModel::VideoViewModel(VideoItem video, VideoDisplayType displayType, bool titleIsShowTitle)
    : m_video(std::move(video))
    , m_displayType(displayType)
    , m_titleIsShowTitle(titleIsShowTitle) {}

// Returns a reference to one function shared by all view models, so assigning to it changes how
// each of them writes dates from then on. Air dates already kept stay as they were.
std::function<QString(const QDateTime&)>& VideoViewModel::dateFormatter() {
    static std::function<QString(const QDateTime&)> formatter = [](const QDateTime& date) {
        return date.toLocalTime().toString(QStringLiteral("MM/dd/yyyy"));
    };
    return formatter;
}

// The short title wins whenever it is present; the full title is the fallback, and with neither
// the result is empty.
QString VideoViewModel::showTitle() const {
    if (m_video.showShortTitle)
        return QString::fromStdString(*m_video.showShortTitle);
    return QString::fromStdString(m_video.showTitle.value_or(""));
}

// Season "2" and episode "5" give "S2 E5"; without a season it is "E5", with no leading space. A
// "Movie" gives an empty text even if it has numbers.
QString VideoViewModel::seasonEpisodeSubstring() {
    if (!m_seasonEpisode) {
        QString text;
        if (m_video.videoType.value_or("") != "Movie") {
            if (m_video.seasonNumber)
                text = QStringLiteral("S") + QString::fromStdString(*m_video.seasonNumber);
            if (m_video.episodeNumber) {
                if (!text.isEmpty())
                    text += QLatin1Char(' ');
                text += QStringLiteral("E") + QString::fromStdString(*m_video.episodeNumber);
            }
        }
        m_seasonEpisode = text;
    }
    return *m_seasonEpisode;
}

// The cache is an optional within an optional: the outer one says that the answer is known, the
// inner one may say that there is no air date.
std::optional<QString> VideoViewModel::airdateSubstring() {
    if (!m_airdate)
        m_airdate = m_video.aired ? std::optional<QString>(dateFormatter()(*m_video.aired)) : std::nullopt;
    return *m_airdate;
}

// Made to be appended to the season and episode text. When that text exists, the separator comes
// along with the date, and without a date nothing is added; when it is empty, the date stands
// alone.
std::optional<QString> VideoViewModel::subtitleSecondaryString() {
    if (!m_secondary) {
        const QString se = seasonEpisodeSubstring();
        const auto ad = airdateSubstring();
        if (se.isEmpty())
            m_secondary = ad;
        else
            m_secondary = ad ? std::optional<QString>(QStringLiteral(" | ") + *ad) : std::nullopt;
    }
    return *m_secondary;
}

QString VideoViewModel::joined() {
    return seasonEpisodeSubstring() + QStringLiteral(" | ") + airdateSubstring().value_or(QString());
}

// For a full episode the title is the show at global and search level, and "S2 E5 | " plus the
// date at show level. Other videos show their own title at show level.
QString VideoViewModel::titleString() {
    if (!m_title) {
        const bool full = m_video.isFullEpisode();
        const QString title = QString::fromStdString(m_video.title.value_or(""));
        switch (m_displayType) {
        case VideoDisplayType::global:
            m_title = showTitle();
            break;
        case VideoDisplayType::showLevel:
            m_title = full ? seasonEpisodeSubstring() + subtitleSecondaryString().value_or(QString()) : title;
            break;
        case VideoDisplayType::searchLevel:
            m_title = full ? showTitle() : QString();
            break;
        }
    }
    return *m_title;
}

// Complements titleString(): at show and search level a full episode's own title appears here,
// while at global level its season, episode and date do.
QString VideoViewModel::subtitlePrimaryString() {
    if (!m_subtitle) {
        const bool full = m_video.isFullEpisode();
        const QString title = QString::fromStdString(m_video.title.value_or(""));
        switch (m_displayType) {
        case VideoDisplayType::global:
            m_subtitle = full ? joined() : airdateSubstring().value_or(QString());
            break;
        case VideoDisplayType::showLevel:
            m_subtitle = full ? title : airdateSubstring().value_or(QString());
            break;
        case VideoDisplayType::searchLevel:
            m_subtitle = full ? title : joined();
            break;
        }
    }
    return *m_subtitle;
}

// Carries what the first two lines leave out: a clip's own title at global and search level. At
// show level it is empty, and videoTileState() hides the line there as well.
QString VideoViewModel::optionalSubtitleString() {
    if (!m_optionalSubtitle) {
        const bool full = m_video.isFullEpisode();
        const QString title = QString::fromStdString(m_video.title.value_or(""));
        switch (m_displayType) {
        case VideoDisplayType::global:
            m_optionalSubtitle = full ? QString() : title;
            break;
        case VideoDisplayType::showLevel:
            m_optionalSubtitle = QString();
            break;
        case VideoDisplayType::searchLevel:
            m_optionalSubtitle = full ? joined() : title;
            break;
        }
    }
    return *m_optionalSubtitle;
}

// Has three outcomes. Without a picture it gives the local default thumbnail; an address that
// fails strict parsing or has no scheme, such as "img/a.jpg", gives nullopt; any other is returned
// as a URL. VideoPreview::details() passes the local default on, whereas a tile drops it.
std::optional<QUrl> VideoViewModel::widescreenImage() {
    if (!m_image) {
        if (m_video.hasImage && m_video.wideImageText) {
            const QUrl url(QString::fromStdString(*m_video.wideImageText), QUrl::StrictMode);
            m_image = url.isValid() && !url.isRelative() ? std::optional<QUrl>(url) : std::nullopt;
        } else {
            m_image = QUrl::fromLocalFile(QStringLiteral("DefaultThumbnail"));
        }
    }
    return *m_image;
}

std::optional<QString> VideoViewModel::descriptionString() {
    if (!m_description)
        m_description = m_video.description
                            ? std::optional<QString>(QString::fromStdString(*m_video.description))
                            : std::nullopt;
    return *m_description;
}

// Not kept in a member, because the answer depends on the user id passed in; without one, recorded
// progress is withheld.
std::optional<double> VideoViewModel::percentViewed(const std::optional<std::string>& userId) const {
    if (!userId || !m_video.watch)
        return std::nullopt;
    return m_video.watch->percentViewed;
}

} // namespace ostrel
