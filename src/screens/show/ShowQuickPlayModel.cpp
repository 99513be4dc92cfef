/*
 * Chooses the single video a show's smart tile offers, and its caption, from the loaded videos,
 * their stored progress and the show's kind. Videos arrive through setVideos, which replaces the
 * list, or through addVideos and the models given to observe, which extend it. Both routes end in
 * updateQuickPlay, which classes the viewer into one of four states and picks a start, resume,
 * next or repeat video. The video on offer feeds back into that choice, because a viewer counts as
 * new until there is one. Listeners hear of changes through titleChanged and
 * didUpdateQuickPlayVideo.
 */
#include "screens/show/ShowQuickPlayModel.h"

#include "ui/text/Strings.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ostrel {

namespace {

// Read in both directions by rawValue and userQuickPlayStateFromRaw, so a state without a row here
// turns into an empty string and cannot be parsed back.
constexpr std::pair<UserQuickPlayState, const char*> kStates[] = {
    {UserQuickPlayState::userHasNoShowHistory, "New to Show"},
    {UserQuickPlayState::userPlaybackInMiddleOfAnEpisode, "Mid-Episode"},
    {UserQuickPlayState::userInBetweenEpisodes, "Mid-Series"},
    {UserQuickPlayState::userIsCaughtUpInSeries, "Caught-Up"},
};

QString caption(const char* key) {
    return Strings::text(QString::fromLatin1(key));
}

/// A decimal number as the content API writes it: an optional sign, then digits only.
std::optional<std::int64_t> decimal(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over by hand.
    if (*begin == '+')
        ++begin;
    std::int64_t value = 0;
    auto [rest, error] = std::from_chars(begin, end, value);
    // The whole text has to be used up: "12" gives 12, while "12a", a lone "+" and a number too
    // large for 64 bits give none.
    if (error != std::errc() || rest != end || begin == end)
        return std::nullopt;
    return value;
}

/// The number after `n`, or none at the top of the range.
std::optional<std::string> successorText(std::int64_t n) {
    // Adding one to the largest value would be signed overflow, which is undefined behaviour.
    if (n == std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return std::to_string(n + 1);
}

/// Dated videos by air date, undated ones after them in the order they came.
ShowQuickPlayModel::Videos byAirDate(ShowQuickPlayModel::Videos videos, bool newestFirst) {
    std::stable_sort(videos.begin(), videos.end(), [newestFirst](const auto& a, const auto& b) {
        const auto& left = a->video().aired;
        const auto& right = b->video().aired;
        // A dated video precedes an undated one in either direction, and two undated ones compare
        // as equal, which keeps the ordering valid for the sort and leaves them in arrival order.
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return newestFirst ? *left > *right : *left < *right;
    });
    return videos;
}

} // namespace

QString rawValue(UserQuickPlayState state) {
    for (auto [value, raw] : kStates)
        if (value == state)
            return QString::fromLatin1(raw);
    return {};
}

// The match is exact, including case; unknown text gives none.
std::optional<UserQuickPlayState> userQuickPlayStateFromRaw(const QString& raw) {
    for (auto [value, text] : kStates)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}

ShowQuickPlayModel::ShowQuickPlayModel(std::function<std::optional<std::string>()> userId,
                                       ShowHistory history, QObject* parent)
    : QObject(parent)
    , m_userId(std::move(userId))
    , m_history(std::move(history)) {}

// Clips stand in only when there are no episodes, and two empty lists leave the earlier videos in
// place. setEpisodes has already updated once, but with nothing on offer that pass treats the
// viewer as new; the queued second pass can take the viewer's history into account.
void ShowQuickPlayModel::setVideos(const Videos& episodes, const Videos& clips) {
    if (!episodes.empty())
        setEpisodes(episodes);
    else if (!clips.empty())
        setEpisodes(clips);
    else
        return;
    refreshQuickPlay();
}

void ShowQuickPlayModel::refreshQuickPlay() {
    // Runs on a later turn of the event loop; with this object as the context, the call is dropped
    // if the model is destroyed first.
    QTimer::singleShot(0, this, &ShowQuickPlayModel::updateQuickPlay);
}

void ShowQuickPlayModel::setEpisodes(Videos episodes) {
    m_episodes = std::move(episodes);
    updateQuickPlay();
}

void ShowQuickPlayModel::observe(VideoCollectionModel& model) {
    QPointer<VideoCollectionModel> source(&model);
    auto add = [this, source] {
        if (source)
            addVideos(*source);
    };
    connect(&model, &VideoCollectionModel::didCompleteFirstPageLoad, this, add);
    connect(&model, &VideoCollectionModel::didUpdateVideoCollection, this, add);
    connect(&model, &VideoCollectionModel::didStartPagedServerLoading, this, add);
    // The end of paging brings no videos of its own to add, so only the choice is made again.
    connect(&model, &VideoCollectionModel::didEndPagedServerLoading, this,
            &ShowQuickPlayModel::updateQuickPlay);
}

std::optional<double> ShowQuickPlayModel::percentViewed(const VideoViewModel& video) const {
    return video.percentViewed(m_userId());
}

ShowQuickPlayModel::Videos ShowQuickPlayModel::episodesNewestFirst() const {
    return byAirDate(m_episodes, true);
}

ShowQuickPlayModel::Videos ShowQuickPlayModel::episodesOldestFirst() const {
    return byAirDate(m_episodes, false);
}

// The earliest aired full episode numbered exactly "1", whatever its season; a clip numbered "1"
// is passed over.
std::shared_ptr<VideoViewModel> ShowQuickPlayModel::firstEpisode() const {
    for (const auto& video : episodesOldestFirst())
        if (video->video().episodeNumber == "1" && video->video().videoType == "Full Episode")
            return video;
    return nullptr;
}

bool ShowQuickPlayModel::userHasShowHistory() const {
    // Until something is offered the viewer counts as new: the first choice is always a start.
    if (!m_quickPlayVideo)
        return false;
    // A supplied history decides alone, even when no user is known; the loaded videos are judged
    // only without one.
    if (m_history)
        return m_history(m_quickPlayVideo->video(), m_userId());
    if (!m_userId())
        return false;
    return std::any_of(m_episodes.begin(), m_episodes.end(), [this](const auto& video) {
        auto percent = percentViewed(*video);
        // Progress is rounded to whole percents first: 0.006 becomes 0.01 and counts as history,
        // 0.004 becomes 0 and does not.
        return percent && std::round(*percent * 100) / 100 >= 0.01;
    });
}

std::shared_ptr<VideoViewModel> ShowQuickPlayModel::latestEpisode() const {
    if (m_episodes.empty())
        return nullptr;
    if (m_show && m_show->isClassic) {
        // Classics run oldest first; their latest is the last one aired.
        const Videos oldest = episodesOldestFirst();
        // Undated videos sort to the end, so the walk back skips them; the last of them is taken
        // only when no video has a date.
        for (auto it = oldest.rbegin(); it != oldest.rend(); ++it)
            if ((*it)->video().aired)
                return *it;
        return oldest.back();
    }
    return episodesNewestFirst().front();
}

// An unknown user, show or progress reads as 0, which can never pass for caught up.
double ShowQuickPlayModel::latestEpisodePercentViewed() const {
    if (!m_userId() || !m_show)
        return 0;
    auto latest = latestEpisode();
    return latest ? percentViewed(*latest).value_or(0) : 0;
}

// Recent means by air date, not by when it was watched: with progress on episodes 3 and 5, the
// later aired 5 is returned even if 3 was played last.
std::shared_ptr<VideoViewModel> ShowQuickPlayModel::mostRecentWatch() const {
    if (!m_userId())
        return nullptr;
    for (const auto& video : episodesNewestFirst())
        if (video->video().watch)
            return video;
    return nullptr;
}

// The order of the tests matters: being past the mark on the latest episode wins over progress on
// any other. Without a show, a viewer with history and a watched video always ends up between
// episodes.
UserQuickPlayState ShowQuickPlayModel::userQuickPlayState() const {
    constexpr double complete = WatchProgress::kConsideredComplete;
    if (!userHasShowHistory())
        return UserQuickPlayState::userHasNoShowHistory;
    if (latestEpisodePercentViewed() > complete)
        return UserQuickPlayState::userIsCaughtUpInSeries;
    auto recent = mostRecentWatch();
    if (!recent)
        return UserQuickPlayState::userPlaybackInMiddleOfAnEpisode;
    const std::optional<double> percent = percentViewed(*recent);
    if (m_show && m_show->isClassic)
        return percent && *percent > complete ? UserQuickPlayState::userInBetweenEpisodes
                                              : UserQuickPlayState::userPlaybackInMiddleOfAnEpisode;
    if (m_show && percent && *percent < complete)
        return UserQuickPlayState::userPlaybackInMiddleOfAnEpisode;
    auto latest = m_show ? latestEpisode() : nullptr;
    // Reached when the recent video's progress is unknown or at least at the mark. If that video
    // is also the latest, nothing follows it, so it is still offered for resuming.
    const bool onLatest = latest && latest->video().watch && latest->videoId() == recent->videoId();
    return onLatest ? UserQuickPlayState::userPlaybackInMiddleOfAnEpisode
                    : UserQuickPlayState::userInBetweenEpisodes;
}

// Example: after season 2 episode 5, with episode 7 the highest loaded, the search is for "6", and
// a gap there gives null rather than a jump ahead. With 5 the highest, it is for season "3"
// episode "1".
std::shared_ptr<VideoViewModel> ShowQuickPlayModel::nextEpisode(const VideoViewModel& watched) const {
    const auto season = decimal(watched.video().seasonNumber);
    const auto episode = decimal(watched.video().episodeNumber);
    if (!season || !episode)
        return nullptr;
    const std::string seasonText = watched.video().seasonNumber.value_or("");
    Videos sameSeason;
    for (const auto& video : m_episodes)
        if (video->video().seasonNumber.value_or("") == seasonText)
            sameSeason.push_back(video);
    std::stable_sort(sameSeason.begin(), sameSeason.end(), [](const auto& a, const auto& b) {
        return decimal(a->video().episodeNumber).value_or(0) > decimal(b->video().episodeNumber).value_or(0);
    });
    const auto highest =
        sameSeason.empty() ? std::nullopt : decimal(sameSeason.front()->video().episodeNumber);
    const auto nextNumber = successorText(*episode);
    // nextNumber is tested before the addition, so the sum cannot overflow.
    if (!highest || !nextNumber || *highest < *episode + 1) {
        // The season is done as far as it is loaded: the next season's first episode.
        const auto nextSeason = successorText(*season);
        if (!nextSeason)
            return nullptr;
        for (const auto& video : m_episodes)
            if (video->video().seasonNumber == *nextSeason && video->video().episodeNumber == "1")
                return video;
        return nullptr;
    }
    const std::string sameSeasonText = std::to_string(*season);
    for (const auto& video : sameSeason)
        if (video->video().seasonNumber == sameSeasonText && video->video().episodeNumber == *nextNumber)
            return video;
    return nullptr;
}

// A branch that finds no suitable video mostly returns without touching the tile, so the earlier
// offer stays.
void ShowQuickPlayModel::updateQuickPlay() {
    // The caption goes first, so that whoever hears of the new video finds the new caption.
    switch (userQuickPlayState()) {
    case UserQuickPlayState::userPlaybackInMiddleOfAnEpisode:
        if (auto recent = mostRecentWatch()) {
            setTitle(caption("Smart-Tile-Continue-Watching"));
            setQuickPlayVideo(recent);
        }
        return;
    case UserQuickPlayState::userInBetweenEpisodes:
        if (auto recent = mostRecentWatch())
            if (auto next = nextEpisode(*recent)) {
                setTitle(caption("Smart-Tile-Watch-Next"));
                setQuickPlayVideo(next);
            }
        return;
    case UserQuickPlayState::userIsCaughtUpInSeries: {
        setTitle(caption("Smart-Tile-Watch-Again"));
        const Videos newest = episodesNewestFirst();
        setQuickPlayVideo(newest.empty() ? nullptr : newest.front());
        return;
    }
    case UserQuickPlayState::userHasNoShowHistory:
        // Whether to start at the first episode or the latest is left open until the show is
        // known.
        if (!m_show)
            return;
        if (auto first = firstEpisode()) {
            setTitle(caption("Smart-Tile-Start-Watching"));
            setQuickPlayVideo(first);
            return;
        }
        setTitle(caption("Smart-Tile-Watch-Latest"));
        if (!m_episodes.empty())
            setQuickPlayVideo(episodesNewestFirst().front());
        return;
    }
}

void ShowQuickPlayModel::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

// The new video is stored before the signal, so listeners read the new one. Two videos count as
// different only when both have a guid and these differ; a reloaded copy of the same video
// replaces the old object silently.
void ShowQuickPlayModel::setQuickPlayVideo(std::shared_ptr<VideoViewModel> video) {
    const std::shared_ptr<VideoViewModel> old = std::exchange(m_quickPlayVideo, std::move(video));
    bool changed = bool(old) != bool(m_quickPlayVideo);
    if (old && m_quickPlayVideo) {
        const std::string& before = old->video().guid;
        const std::string& after = m_quickPlayVideo->video().guid;
        changed = !before.empty() && !after.empty() && before != after;
    }
    if (changed)
        emit didUpdateQuickPlayVideo();
}

void ShowQuickPlayModel::addVideos(const Videos& videos) {
    if (videos.empty())
        return;
    Videos all = m_episodes;
    all.insert(all.end(), videos.begin(), videos.end());
    setEpisodes(std::move(all));

    constexpr double complete = WatchProgress::kConsideredComplete;
    const Videos newest = episodesNewestFirst();
    // The list cannot be empty here, since at least one video was just appended.
    if (auto percent = percentViewed(*newest.front()); percent && *percent >= complete) {
        m_byWatchlist = newest.front();
        return;
    }
    std::shared_ptr<VideoViewModel> newer;
    for (const auto& video : newest) {
        if (auto percent = percentViewed(*video)) {
            // Going from newest to oldest, the first video with progress decides: unfinished, it
            // is taken itself; finished, the one aired just after it is. With episodes 4 and 3
            // unwatched and 2 finished, that is 3. `newer` is set by then, because a finished
            // newest video has already returned above.
            m_byWatchlist = *percent < complete ? video : newer;
            setTitle(caption("Continue Watching"));
            return;
        }
        newer = video;
    }
}

} // namespace ostrel
