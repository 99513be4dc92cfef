/*
 * Finds the episode a credit screen offers, either by guid or by searching the featured slides.
 * The search is a chain of asynchronous lookups: each slide leads to a permalink or to a show's
 * seasons, and an answer without a usable episode moves on to the next season or slide. The first
 * episode found, or the end of the slides, answers the caller once. Both routes turn the video
 * into the same display form, and episode numbers are compared by value to pick a show's latest.
 */
#include "screens/pass/PassEpisodeLoader.h"

#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "ui/tiles/ContentItems.h"
#include "ui/tiles/VideoItem.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <utility>

namespace ostrel {

namespace {

// The cast is needed because std::isdigit is undefined for negative char values, which non-ASCII
// bytes can have.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

/// The run of digits from `at`, without its leading zeros; `at` moves past the run.
std::string_view digitRun(std::string_view text, std::size_t& at) {
    const std::size_t begin = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    // One digit is always kept, so "007" becomes "7" and "000" becomes "0".
    std::string_view run = text.substr(begin, at - begin);
    while (run.size() > 1 && run.front() == '0')
        run.remove_prefix(1);
    return run;
}

// A video without an entitlement counts as free, and so does anything that isn't a full episode.
bool needsCredit(const VideoItem& video) {
    return video.isFullEpisode() && video.entitlement.value_or("free") != "free";
}

/// One featured-episode search: the slides in carousel order and, within a show slide, the
/// show's seasons from the newest; it holds itself while a lookup is under way.
class FeaturedSearch : public std::enable_shared_from_this<FeaturedSearch> {
public:
    // Must be owned by a shared_ptr before nextSlide() runs, because the lookups call
    // shared_from_this(). The two services are held by reference and have to outlive the search.
    FeaturedSearch(VideoService& videos, ShowsService& shows, std::vector<PassSlide> slides,
                   PassEpisodeLoader::Done done)
        : m_videos(videos)
        , m_shows(shows)
        , m_slides(std::move(slides))
        , m_done(std::move(done)) {}

    void nextSlide() {
        while (m_slide < m_slides.size()) {
            // The index moves on before the lookup starts, so a later call continues with the
            // following slide. Slides with another destination, or a video slide with an empty
            // link, are passed over in this loop.
            const PassSlide& slide = m_slides[m_slide++];
            if (slide.destination == CallToActionDestinationType::Video && !slide.link.empty()) {
                episodeBehindPermalink(slide.link);
                return;
            }
            if (slide.destination == CallToActionDestinationType::Show) {
                latestOfShow(slide.showAlias);
                return;
            }
        }
        m_done(std::nullopt);
    }

private:
    // The one junction of the search: an episode ends it, and none resumes it at the next slide.
    void found(std::optional<PassEpisode> episode) {
        if (episode)
            m_done(std::move(episode));
        else
            nextSlide();
    }

    void episodeBehindPermalink(const std::string& permalink) {
        m_videos.getVideoByPermalink(
            permalink, [self = shared_from_this(), permalink](Result<VideoWithIncludes> video) {
                if (!video) {
                    LOG_DEBUG("Failed to get video with permalink '" + permalink +
                              "': " + video.error().description());
                    self->found(std::nullopt);
                    return;
                }
                const VideoItem item = videoItem(video->video, video->images, video->shows);
                // A free video or a clip behind the link doesn't end the search; the next slide is
                // tried.
                self->found(needsCredit(item) ? std::optional(passEpisode(item)) : std::nullopt);
            });
    }

    void latestOfShow(const std::optional<std::string>& alias) {
        if (!alias) {
            found(std::nullopt);
            return;
        }
        // A stored show answers before the content API's: the first answer decides.
        m_shows.getShow(*alias, firstAnswer([self = shared_from_this()](Result<ShowDetail> detail) {
            if (!detail) {
                self->found(std::nullopt);
                return;
            }
            // The seasons come from the aggregate stored under the show's own id; a show without
            // one, or without seasons in it, is skipped.
            const auto aggregate = detail->aggregates.find(detail->show.id);
            if (aggregate == detail->aggregates.end() || !aggregate->second.seasons) {
                self->found(std::nullopt);
                return;
            }
            // The show and its seasons are stored before nextSeason(), which reads both.
            // Descending order puts the newest season first: 1, 3, 2 becomes 3, 2, 1.
            self->m_show = detail->show;
            self->m_seasons = *aggregate->second.seasons;
            std::sort(self->m_seasons.begin(), self->m_seasons.end(), std::greater<>());
            self->m_season = 0;
            self->nextSeason();
        }));
    }

    // Asks for one season at a time and goes to an older one only when the answer was empty. Once
    // all have been tried, the search leaves the show.
    void nextSeason() {
        if (m_season >= m_seasons.size()) {
            found(std::nullopt);
            return;
        }
        const auto number = static_cast<int>(m_seasons[m_season++]);
        // The show's own order: a classic show lists its episodes oldest first.
        const bool newestFirst = QString::fromStdString(m_show.category.value_or("")).toLower() != "classic";
        m_videos.getVideos(
            m_show.id, number, true, newestFirst, 1,
            [self = shared_from_this()](const Result<VideoPage>& page) { self->seasonAnswered(page); });
    }

    void seasonAnswered(const Result<VideoPage>& page) {
        const std::string name = m_show.urlAlias.value_or("nil");
        if (!page) {
            // A failed season ends the show: the search moves on to the next slide.
            LOG_DEBUG("Failed to get video from show '" + name + "', error: " + page.error().description());
            found(std::nullopt);
            return;
        }
        // An empty season isn't a failure: with seasons 3, 2 and 1, an empty 3 leads to 2.
        if (page->videos.empty()) {
            LOG_DEBUG("Failed to get the latest video from show '" + name + "'");
            nextSeason();
            return;
        }
        // The highest episode number; the first of equals. A show's episode is not tested for
        // being free.
        const auto latest = std::max_element(
            page->videos.begin(), page->videos.end(), [](const VideoDTO& a, const VideoDTO& b) {
                // A missing number compares as an empty string, which sorts below every other, so
                // such an episode wins only if no episode on the page has a number.
                return compareEpisodeNumbers(a.episodeNumber.value_or(""), b.episodeNumber.value_or("")) < 0;
            });
        // The show is passed along so that the episode can carry the show's title.
        found(passEpisode(videoItem(*latest, page->images, {{m_show.id, m_show}})));
    }

    VideoService& m_videos;
    ShowsService& m_shows;
    std::vector<PassSlide> m_slides;
    PassEpisodeLoader::Done m_done;
    std::size_t m_slide = 0;
    ShowDTO m_show;
    std::vector<std::int64_t> m_seasons;
    std::size_t m_season = 0;
};

} // namespace

PassEpisodeLoader::PassEpisodeLoader(VideoService& videos, ShowsService& shows)
    : m_videos(videos)
    , m_shows(shows) {}

// Takes the episode as it is, without testing whether it needs a credit. A failed request is
// logged and answered with none, so the caller can't tell it from a missing episode.
void PassEpisodeLoader::loadEpisode(const std::string& guid, Done done) const {
    m_videos.getVideoByGuid(guid, [guid, done = std::move(done)](Result<VideoWithIncludes> video) {
        if (!video) {
            LOG_INFO("Failed to get video with guid '" + guid + "': " + video.error().description());
            done(std::nullopt);
            return;
        }
        done(passEpisode(videoItem(video->video, video->images, video->shows)));
    });
}

// The search object has no other owner: the callbacks of its pending lookup keep it alive, and it
// goes when the last one is released. With no usable slide, `done` runs before this returns.
void PassEpisodeLoader::findFeaturedEpisode(std::vector<PassSlide> slides, Done done) const {
    std::make_shared<FeaturedSearch>(m_videos, m_shows, std::move(slides), std::move(done))->nextSlide();
}

// The short show title is preferred to the full one. Season 2, episode 5, "Pilot" of a named show
// gives the subtitle "S2 E5 Pilot"; without a show "Pilot" becomes the title and the subtitle is
// "S2 E5". The number is left out unless both season and episode are known.
PassEpisode passEpisode(const VideoItem& video) {
    PassEpisode episode;
    episode.guid = QString::fromStdString(video.guid);
    // The show's title, or the episode's own where the answer named no show.
    episode.title = QString::fromStdString(
        video.showShortTitle.value_or(video.showTitle.value_or(video.title.value_or(""))));
    QString subtitle;
    if (video.seasonNumber && video.episodeNumber)
        subtitle = QStringLiteral("S%1 E%2 ")
                       .arg(QString::fromStdString(*video.seasonNumber),
                            QString::fromStdString(*video.episodeNumber));
    // The episode's title follows its number, unless it stands as the title already.
    const QString title = QString::fromStdString(video.title.value_or(""));
    episode.subtitle = (subtitle + (title == episode.title ? QString() : title)).trimmed();
    episode.description = QString::fromStdString(video.description.value_or(""));
    if (video.wideImageText)
        episode.image = QUrl(QString::fromStdString(*video.wideImageText));
    return episode;
}

// Returns -1, 0 or 1, comparing runs of digits by value and other characters one by one. "9" comes
// before "10", and "05" equals "5".
int compareEpisodeNumbers(const std::string& a, const std::string& b) {
    const std::string_view left(a), right(b);
    std::size_t i = 0, j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            const std::string_view x = digitRun(left, i), y = digitRun(right, j);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare correctly as text. Nothing is converted to an integer, so long runs can't
            // overflow.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0)
                return c < 0 ? -1 : 1;
            // digitRun() has already moved both positions past their runs.
            continue;
        }
        if (left[i] != right[j])
            return left[i] < right[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // At least one side is used up here, so the one with text left is the greater: "5" comes
    // before "5a".
    const std::size_t restLeft = left.size() - i, restRight = right.size() - j;
    return restLeft == restRight ? 0 : (restLeft < restRight ? -1 : 1);
}

} // namespace ostrel
