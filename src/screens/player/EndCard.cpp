/*
 * Finds what to offer after the playing video and runs the card that offers it. The model's search
 * is a chain of asynchronous steps, each starting the next from its callback: an episode's goes
 * through the show's seasons, then favourite shows, then a recommended show, while a clip's goes
 * through the clip list, then a recommended show. Callbacks are bound to m_search, so a new search
 * cuts off the old chain. The card copies the model's offer in configure(), counts down on a timer
 * and leaves playing and closing to its callbacks.
 */
#include "screens/player/EndCard.h"

#include "api/ContentServices.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "ui/text/Strings.h"
#include "ui/tiles/ContentItems.h"
#include "ui/tiles/VideoViewModel.h"

#include <algorithm>
#include <charconv>

namespace ostrel {

namespace {

// Takes the text only when all of it is a number that fits an int: "12" gives 12, while "12a", "
// 12" and an empty text give none.
std::optional<int> decimal(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::string orDashes(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : "--";
}

/// Earliest air date first; undated videos keep their order behind every dated one.
std::vector<VideoDTO> byAirDate(std::vector<VideoDTO> videos) {
    std::stable_sort(videos.begin(), videos.end(), [](const VideoDTO& a, const VideoDTO& b) {
        // When only one has a date, the dated one goes first. Two undated videos compare as equal,
        // which the sort needs for a consistent order.
        if (!a.airdate || !b.airdate)
            return a.airdate.has_value() && !b.airdate.has_value();
        return *a.airdate < *b.airdate;
    });
    return videos;
}

// The first show of each name stays in its place, so a list sorted by preference keeps its order.
template <typename T> std::vector<T> withoutRepeatedNames(std::vector<T> shows) {
    std::vector<T> out;
    for (auto& show : shows)
        if (std::none_of(out.begin(), out.end(), [&](const T& kept) { return kept.name == show.name; }))
            out.push_back(std::move(show));
    return out;
}

// The show's id and name come from the show that was searched. Its title replaces the item's
// titles only when there is one, so an empty title does not blank them.
VideoItem itemFor(const VideoDTO& video, const ById<ImageDTO>& images, const EndCardShow& show) {
    VideoItem item = videoItem(video, images, {});
    item.showId = show.id;
    item.showAlias = show.name;
    if (!show.title.empty())
        item.showShortTitle = item.showTitle = show.title;
    return item;
}

} // namespace

EndCardModel::EndCardModel(EndCardSources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources)) {}

// The setting is read on each call, so turning auto-next off withdraws an offer that was already
// found.
bool EndCardModel::hasNextContent() const {
    return isAutoNextEnabled() && (m_nextVideo || m_nextShow);
}

// True when the next video's show is a favourite now, or when the search recorded the favourites
// kind. The second holds even if the show has since left the favourites.
bool EndCardModel::isFavoriteRecommendation() const {
    if (m_sources.userKnown() && m_nextVideoShow && m_sources.isFavorite(m_nextVideoShow->name))
        return true;
    return m_type == std::optional<std::string>(kFavorites);
}

std::string EndCardModel::recommendedShowCollectionName() const {
    return m_sources.recommendationCollection(std::nullopt).value_or(kDefaultRecommendations);
}

void EndCardModel::cacheNextVideo(const std::optional<VideoDTO>& video,
                                  const std::optional<EndCardShow>& show) {
    // A new video drops every answer the earlier one's search still had coming.
    m_search.supersede();
    // The callbacks read m_video and m_show when they run, so the old ones have to be cut off
    // before these two change.
    m_video = video;
    m_show = show;
    // An earlier search's show and kind stay until this one finds its own.
    m_nextVideo.reset();
    m_nextRecord.reset();
    m_nextVideoShow.reset();
    if (!video || !isAutoNextEnabled()) {
        LOG_DEBUG("EndCardViewModel: no video or auto next disabled");
        return;
    }
    if (video->isFullEpisode())
        nextEpisode();
    else
        nextClip(1, false);
}

// Sets the item, its record, its show and the kind together, so that the card and the report of
// its outcome speak of the same video.
void EndCardModel::setNextVideo(VideoItem item, VideoDTO record, const EndCardShow& show, const char* type) {
    m_type = type;
    m_nextVideo = std::move(item);
    m_nextRecord = std::move(record);
    m_nextVideoShow = show;
}

// Looks for a later episode of the same show and turns to the favourites when its seasons hold
// none. The air date is the lower bound of the search, so without one, or without a show, the
// search ends here.
void EndCardModel::nextEpisode() {
    LOG_DEBUG("EndCardViewModel: get next episode...");
    if (!m_show || !m_video->airdate || !m_sources.videos || !m_sources.seasons) {
        LOG_DEBUG("EndCardViewModel: no show or airdate");
        return;
    }
    const EndCardShow show = *m_show;
    m_sources.seasons(show, m_search.bind([this, show](std::vector<std::optional<int>> seasons) {
        // Seasons before the playing one are left out, those without a number stay: from season 3,
        // the list 1, 2, 3, 4, none becomes 3, 4, none. If the playing season is not a number, the
        // whole list is searched.
        if (const auto from = decimal(m_video->seasonNumber))
            std::erase_if(seasons,
                          [from](const std::optional<int>& season) { return season && *season < *from; });
        if (seasons.empty())
            return nextEpisodeFromFavorites();
        searchSeasons(show, seasons, *m_video->airdate,
                      [this, show](std::optional<VideoItem> item, std::optional<VideoDTO> record) {
                          if (!item)
                              return nextEpisodeFromFavorites();
                          LOG_DEBUG("EndCardViewModel: found episode from season -> " + show.title + " S" +
                                    orDashes(record->seasonNumber) + ":E" + orDashes(record->episodeNumber));
                          const bool favorite = m_sources.userKnown() && m_sources.isFavorite(show.name);
                          setNextVideo(std::move(*item), std::move(*record), show,
                                       favorite ? kFavorites : kMidSeries);
                      });
    }));
}

// Takes the first season off the list, loads it whole and calls itself with the rest if nothing
// fits, so a later season is requested only when the earlier ones had no match. The arguments are
// passed by value because the callbacks run after this call has returned. An empty list answers
// with none.
void EndCardModel::searchSeasons(EndCardShow show, std::vector<std::optional<int>> seasons, QDateTime after,
                                 Found found) {
    if (seasons.empty())
        return found(std::nullopt, std::nullopt);
    const std::optional<int> season = seasons.front();
    seasons.erase(seasons.begin());
    fetchSeason(show, season, 1, {}, std::make_shared<ById<ImageDTO>>(),
                m_search.bind(
                    [this, show, seasons, after, found](std::vector<VideoDTO> videos, ById<ImageDTO> images) {
                        const std::string playing = m_video ? m_video->guid : std::string();
                        const bool userKnown = m_sources.userKnown();
                        // Sorted by date, the first episode that passes is the earliest: with a
                        // bound of 5 March and episodes of 1, 12 and 19 March, the one of 12 March
                        // is taken, or that of 19 March if the viewer has finished the former.
                        for (const VideoDTO& video : byAirDate(std::move(videos))) {
                            // An episode aired at the very same moment as the bound is passed over.
                            if (!video.airdate || !(*video.airdate > after) || video.guid == playing ||
                                !userKnown || m_sources.watchedCompletely(video.guid))
                                continue;
                            return found(itemFor(video, images, show), video);
                        }
                        searchSeasons(show, seasons, after, found);
                    }));
}

// Collects a season page by page and calls done once, after the last page. The whole season is
// needed because the earliest fitting episode may be on any page. The videos move from call to
// call, while the images gather in one shared map.
void EndCardModel::fetchSeason(EndCardShow show, std::optional<int> season, int page,
                               std::vector<VideoDTO> videos, std::shared_ptr<ById<ImageDTO>> images,
                               std::function<void(std::vector<VideoDTO>, ById<ImageDTO>)> done) {
    m_sources.videos->getVideos(
        show.id, season, true, false, page,
        m_search.bind([this, show, season, page, videos, images, done](Result<VideoPage> result) mutable {
            // A page that fails to load ends the search without an answer.
            if (!result)
                return;
            videos.insert(videos.end(), result->videos.begin(), result->videos.end());
            images->insert(result->images.begin(), result->images.end());
            if (result->hasMore)
                return fetchSeason(show, season, page + 1, std::move(videos), images, std::move(done));
            done(std::move(videos), *images);
        }));
}

// Second step for an episode. It needs the playing show's name, to leave that show out, and a
// known viewer, whose favourites it reads.
void EndCardModel::nextEpisodeFromFavorites() {
    LOG_DEBUG("EndCardViewModel: get next episode from favorites...");
    if (!m_show || m_show->name.empty()) {
        LOG_DEBUG("EndCardViewModel: failed to get current show name");
        return;
    }
    if (!m_sources.userKnown()) {
        LOG_DEBUG("EndCardViewModel: failed to get current userID");
        return;
    }
    if (!m_sources.favoriteShows)
        return;
    m_sources.favoriteShows(m_search.bind([this](std::optional<std::vector<EndCardShow>> shows) {
        if (!shows) {
            LOG_DEBUG("EndCardViewModel: failed to get favorites");
            return;
        }
        // The playing show's own episodes were the step before, so it is dropped here rather than
        // searched again from its first episode.
        const std::string playing = m_show->name;
        std::erase_if(*shows, [&](const EndCardShow& show) { return show.name == playing; });
        searchFavorites(withoutRepeatedNames(std::move(*shows)));
    }));
}

// Tries the shows one at a time in the order given and goes on to a recommended show when the list
// runs out. The seasons and videos sources are used without a check because nextEpisode(), where
// this path begins, has made sure of both.
void EndCardModel::searchFavorites(std::vector<EndCardShow> shows) {
    if (shows.empty())
        return nextShowFor(std::string());
    const EndCardShow show = shows.front();
    shows.erase(shows.begin());
    m_sources.seasons(show, m_search.bind([this, show, shows](std::vector<std::optional<int>> seasons) {
        if (seasons.empty())
            return searchFavorites(shows);
        // From the very first air date: the earliest episode not yet finished wins.
        searchSeasons(show, seasons, QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()),
                      [this, show, shows](std::optional<VideoItem> item, std::optional<VideoDTO> record) {
                          if (!item)
                              return searchFavorites(shows);
                          LOG_DEBUG("EndCardViewModel: found episode from watched/favorites -> " +
                                    show.title + " S" + orDashes(record->seasonNumber) + ":E" +
                                    orDashes(record->episodeNumber));
                          setNextVideo(std::move(*item), std::move(*record), show, kFavorites);
                      });
    }));
}

// Walks the show's clips until it meets the playing one and offers the clip after it.
// passedCurrent carries over to the next page: if the playing clip is the last on page 1, the
// first clip of page 2 is offered. The sources are checked on page 1 only, as later pages belong
// to the same search.
void EndCardModel::nextClip(int page, bool passedCurrent) {
    if (page == 1) {
        LOG_DEBUG("EndCardViewModel: get next clip...");
        if (!m_show || !m_video->airdate || !m_sources.videos) {
            LOG_DEBUG("EndCardViewModel: no show or airdate");
            return;
        }
        LOG_DEBUG("EndCardViewModel: cacheNextClip()");
    }
    const EndCardShow show = *m_show;
    // Newest first, checked page by page: the paging stops once the next clip is known.
    m_sources.videos->getVideos(
        show.id, std::nullopt, false, true, page,
        m_search.bind([this, show, page, passedCurrent](Result<VideoPage> result) mutable {
            if (!result)
                return;
            for (const VideoDTO& clip : result->videos) {
                if (passedCurrent) {
                    LOG_DEBUG("EndCardViewModel: found clip from clips -> " + clip.title.value_or("--") +
                              " - " + show.title + "  S" + orDashes(clip.seasonNumber) + ":E" +
                              orDashes(clip.episodeNumber));
                    return setNextVideo(itemFor(clip, result->images, show), clip, show, kSingleClip);
                }
                // Set after the test above, so the playing clip itself is not taken as the next
                // one.
                passedCurrent = clip.guid == m_video->guid;
            }
            if (result->hasMore)
                return nextClip(page + 1, passedCurrent);
            // The playing clip was the last one or was not in the list at all; either way a
            // recommended show takes over.
            LOG_DEBUG("EndCardViewModel: no clip found");
            nextShowFor(std::string());
        }));
}

// Offers the first show of a collection that is neither playing nor a favourite. An empty name
// starts the step and picks the collection by the video's genre; a given name is the second try
// with the default collection.
void EndCardModel::nextShowFor(const std::string& collection) {
    std::string name = collection;
    if (name.empty()) {
        // The recommended-show step begins: its kind is set before its outcome is known.
        m_type = kShow;
        const auto genre = m_video ? m_video->genre : std::nullopt;
        LOG_DEBUG("EndCardViewModel: finding a show for genre " + genre.value_or("nil"));
        auto configured = m_sources.recommendationCollection(genre);
        if (!configured)
            LOG_DEBUG("EndCardViewModel: could not get recommended show name from config");
        // A genre without a collection of its own uses the default one at once, which leaves no
        // second try.
        name = configured.value_or(recommendedShowCollectionName());
    }
    if (!m_sources.showCollection)
        return;
    LOG_DEBUG("EndCardViewModel: load show collection " + name);
    m_sources.showCollection(name, m_search.bind([this, name](std::optional<std::vector<EndCardShow>> shows) {
        if (!shows) {
            LOG_INFO("EndCardViewModel: could not find recommended collection");
            return;
        }
        const std::string playing = m_show ? m_show->name : std::string();
        const bool userKnown = m_sources.userKnown();
        for (const EndCardShow& show : *shows) {
            if (show.name == playing || (userKnown && m_sources.isFavorite(show.name)))
                continue;
            m_nextShow = show;
            LOG_DEBUG("EndCardViewModel: found show " + show.name);
            return;
        }
        // Every show was passed over. A genre's collection is followed by the default one;
        // comparing the names ends the search after that instead of loading the default again and
        // again.
        if (name != recommendedShowCollectionName())
            nextShowFor(recommendedShowCollectionName());
    }));
}

EndCard::EndCard(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}
EndCard::~EndCard() = default;

// Starts from a clean state, since the card is used again for each offer. A next video goes before
// a next show, because the model can hold both, and the presence of m_video then tells the other
// methods which kind of card this is.
void EndCard::configure(const EndCardModel& model) {
    m_total = totalSeconds();
    m_countDown = m_total;
    m_shown = true;
    m_video.reset();
    m_timer.reset();
    m_fromFavorites = m_needsSignIn = false;
    if (const auto& next = model.nextVideo()) {
        m_video = *next;
        const bool full = next->isFullEpisode();
        VideoViewModel texts(*next, full ? VideoDisplayType::global : VideoDisplayType::searchLevel);
        m_showTitle = QString::fromStdString(next->showShortTitle.value_or(""));
        const QString title = QString::fromStdString(next->title.value_or(""));
        // An episode shows its subtitle line first and its title below; a clip has the two the
        // other way round.
        m_episodeLine = full ? texts.subtitlePrimaryString() : title;
        m_episodeTitleLine = full ? title : texts.subtitlePrimaryString();
        m_image = texts.widescreenImage().value_or(QUrl());
        m_fromFavorites = model.isFavoriteRecommendation();
        m_needsSignIn = model.shouldShowSignIn();
        m_timer = m_clock.every(1000, this, [this] { tick(); });
    } else if (const auto& show = model.nextShow()) {
        m_showTitle.clear();
        m_episodeLine = QString::fromStdString(show->title);
        m_episodeTitleLine = QString::fromStdString(show->description);
        m_image = show->image.value_or(QUrl());
    }
    emit changed();
}

// Runs once a second. From 10, the first tick shows 9, the tenth shows 0 and the eleventh plays.
void EndCard::tick() {
    // The line counts down to 0; the tick after it plays.
    --m_countDown;
    if (m_countDown < 0) {
        // The timer ends before the callback runs, so the video is started once, and a countdown
        // that the callback sets up through configure() is not cancelled here.
        m_timer.reset();
        emit changed();
        if (onPlayNext)
            onPlayNext(true);
        return;
    }
    emit changed();
}

void EndCard::stopTimer() {
    m_timer.reset();
}

// The count is left as it is, so countDownDuration() can still be read once the card is gone.
void EndCard::hide() {
    stopTimer();
    m_shown = false;
    m_video.reset();
    emit changed();
}

QString EndCard::titleLine() const {
    const QString count = titleCount();
    return count.isEmpty() ? titleLead() : titleLead() + QLatin1Char(' ') + count;
}

QString EndCard::titleLead() const {
    if (!m_shown)
        return {};
    if (!m_video)
        return QStringLiteral("Recommended for You");
    return Strings::text(QStringLiteral("Player-Endcard-Up-Next-Label"));
}

QString EndCard::titleCount() const {
    if (!m_shown || !m_video)
        return {};
    // The count stands at -1 once the countdown has run out; the line then keeps showing 0. Only 1
    // takes the singular label.
    const int count = std::max(m_countDown, 0);
    return QString::number(count) + QLatin1Char(' ') +
           Strings::text(count == 1 ? QStringLiteral("Player-Endcard-Second-Label")
                                    : QStringLiteral("Player-Endcard-Seconds-Label"));
}

QString EndCard::buttonTitle() const {
    return Strings::text(m_video ? QStringLiteral("Player-Endcard-Play-Now-Button-Title")
                                 : QStringLiteral("Player-Endcard-Go-Show-Button-Title"));
}

QString seasonEpisodeLine(const VideoDTO& video) {
    QString line;
    if (video.seasonNumber)
        line += QStringLiteral("S") + QString::fromStdString(*video.seasonNumber);
    if (video.episodeNumber)
        line += QStringLiteral(" E") + QString::fromStdString(*video.episodeNumber);
    return line;
}

// Reports how long the countdown ran: left at 7 of 10 it gives 3, and after running out it gives
// 10, as -1 counts as 0. The show is named only when there is no next video, matching what
// configure() displays.
PlaybackReporter::EndCardOutcome EndCard::outcome(const QString& how, const EndCardModel& model) const {
    PlaybackReporter::EndCardOutcome left{how, countDownTotalTime(), countDownDuration(),
                                          model.nextVideoRecord(), model.nextRecommendationType()};
    if (const auto& show = model.nextShow(); show && !left.next) {
        left.nextShowId = show->id;
        left.nextShowTitle = show->title;
    }
    return left;
}

// False marks a tap. The countdown keeps running unless the callback stops or hides the card.
void EndCard::playNow() {
    if (onPlayNext)
        onPlayNext(false);
}

// Only passes the tap on; the card stays shown until hide() is called.
void EndCard::close() {
    if (onClose)
        onClose();
}

} // namespace ostrel
