#pragma once

#include "api/ContentServices.h"
#include "api/VideoDTO.h"
#include "foundation/LifetimeGuard.h"
#include "screens/player/WatchProgress.h"
#include "ui/tiles/VideoItem.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class Clock;
class TimerHandle;
class VideoService;
struct VideoPage;

/// A show the end card may look in or recommend. Shows are told apart by their URL name.
struct EndCardShow {
    std::string id;
    std::string name;
    std::string title;
    std::string description;
    std::optional<QUrl> image;
    bool operator==(const EndCardShow&) const = default;
};

/// What the end card's choice reads beyond the videos themselves; the app fills it from the store.
struct EndCardSources {
    VideoService* videos = nullptr;
    std::function<bool()> autoNextEnabled = [] { return false; };
    /// The viewer's content user id is known; without it nothing counts as watched or favoured.
    std::function<bool()> userKnown = [] { return false; };
    /// Season numbers of the show, ascending, those without a number last.
    std::function<void(const EndCardShow&, std::function<void(std::vector<std::optional<int>>)>)> seasons;
    std::function<bool(const std::string& guid)> watchedCompletely = [](const std::string&) { return false; };
    std::function<bool(const std::string& showName)> isFavorite = [](const std::string&) { return false; };
    /// The viewer's shows to look in next: favourites watched most recently first, then the other
    /// favourites. None when the watches or favourites could not be read.
    std::function<void(std::function<void(std::optional<std::vector<EndCardShow>>)>)> favoriteShows;
    /// The shows of a named collection; none when the answer holds no such collection. A request
    /// that fails answers nothing.
    std::function<void(const std::string&, std::function<void(std::optional<std::vector<EndCardShow>>)>)>
        showCollection;
    /// The configured recommendation collection for a genre, or for none the default entry.
    std::function<std::optional<std::string>(const std::optional<std::string>& genre)>
        recommendationCollection = [](const std::optional<std::string>&) { return std::nullopt; };
    /// The video needs a TV-provider sign-in that the viewer has not made.
    std::function<bool(const VideoItem&)> needsSignIn = [](const VideoItem&) { return false; };
};

/// Decides, while a video plays, what the end card offers next: for a full episode the show's next
/// unwatched episode aired after it, else the first unwatched episode of a favourite show, else a
/// recommended show; for a clip the clip listed after it, else a recommended show. A new search
/// drops the answers of the one before.
class EndCardModel : public QObject {
public:
    static constexpr const char* kMidSeries = "Mid-Series";
    static constexpr const char* kFavorites = "Favorites";
    static constexpr const char* kSingleClip = "Single Clip";
    static constexpr const char* kShow = "Show";
    static constexpr const char* kDefaultRecommendations =
        "ostrel-app-collection-of-end-card-recommendations";

    explicit EndCardModel(EndCardSources sources, QObject* parent = nullptr);

    /// Starts a new search from the video that plays; `show` is its show, when known.
    void cacheNextVideo(const std::optional<VideoDTO>& video, const std::optional<EndCardShow>& show);

    bool hasNextContent() const;
    bool isAutoNextEnabled() const { return m_sources.autoNextEnabled(); }
    const std::optional<VideoItem>& nextVideo() const { return m_nextVideo; }
    const std::optional<VideoDTO>& nextVideoRecord() const { return m_nextRecord; }
    const std::optional<EndCardShow>& nextShow() const { return m_nextShow; }
    /// The show of the next video.
    const std::optional<EndCardShow>& nextVideoShow() const { return m_nextVideoShow; }
    const std::optional<std::string>& nextRecommendationType() const { return m_type; }
    bool isFavoriteRecommendation() const;
    bool isMidSeriesRecommendation() const { return m_type == std::optional<std::string>(kMidSeries); }
    bool shouldShowSignIn() const { return m_nextVideo && m_sources.needsSignIn(*m_nextVideo); }
    std::string recommendedShowCollectionName() const;

private:
    using Found = std::function<void(std::optional<VideoItem>, std::optional<VideoDTO>)>;
    void nextEpisode();
    void searchSeasons(EndCardShow show, std::vector<std::optional<int>> seasons, QDateTime after,
                       Found found);
    void fetchSeason(EndCardShow show, std::optional<int> season, int page, std::vector<VideoDTO> videos,
                     std::shared_ptr<ById<ImageDTO>> images,
                     std::function<void(std::vector<VideoDTO>, ById<ImageDTO>)> done);
    void nextEpisodeFromFavorites();
    void searchFavorites(std::vector<EndCardShow> shows);
    void nextClip(int page, bool passedCurrent);
    void nextShowFor(const std::string& collection);
    void setNextVideo(VideoItem item, VideoDTO record, const EndCardShow& show, const char* type);

    EndCardSources m_sources;
    std::optional<VideoDTO> m_video;
    std::optional<EndCardShow> m_show;
    std::optional<VideoItem> m_nextVideo;
    std::optional<VideoDTO> m_nextRecord;
    std::optional<EndCardShow> m_nextVideoShow;
    std::optional<EndCardShow> m_nextShow;
    std::optional<std::string> m_type;
    /// Superseded by every video the card is told of: answers for an earlier one are dropped.
    LifetimeGuard m_search;
};

/// The card over the picture at the end of a video. Up next: the next video, and a countdown that
/// plays it. Recommended show: the show's picture and texts, and a button to its page.
class EndCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(bool shown READ isShown NOTIFY changed FINAL)
    Q_PROPERTY(bool upNext READ isUpNext NOTIFY changed FINAL)
    Q_PROPERTY(QString titleLine READ titleLine NOTIFY changed FINAL)
    Q_PROPERTY(QString titleLead READ titleLead NOTIFY changed FINAL)
    Q_PROPERTY(QString titleCount READ titleCount NOTIFY changed FINAL)
    Q_PROPERTY(QString showTitle READ showTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeLine READ episodeLine NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeTitleLine READ episodeTitleLine NOTIFY changed FINAL)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed FINAL)
    Q_PROPERTY(bool clip READ isClip NOTIFY changed FINAL)
    Q_PROPERTY(bool fromFavorites READ fromFavorites NOTIFY changed FINAL)
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY changed FINAL)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed FINAL)

public:
    static constexpr int kDefaultSeconds = 10;

    EndCard(Clock& clock, QObject* parent = nullptr);
    ~EndCard() override;

    /// The countdown total: the remote tweak when it is not 0, otherwise the configured value.
    std::function<int()> totalSeconds = [] { return kDefaultSeconds; };
    /// Play the offer: true when the countdown ran out, false on a tap.
    std::function<void(bool fromCountdown)> onPlayNext;
    /// A tap beside the card.
    std::function<void()> onClose;

    /// Lays the card out for the model's current offer; only up next counts down.
    void configure(const EndCardModel& model);
    void stopTimer();
    void hide();

    bool isShown() const { return m_shown; }
    bool isUpNext() const { return m_video.has_value(); }
    /// The countdown in up-next mode, "Recommended for You" for a show.
    QString titleLine() const;
    /// The title line's first words, drawn regular, and the countdown's number and unit after
    /// them, drawn bold; the count is empty for a show.
    QString titleLead() const;
    QString titleCount() const;
    QString showTitle() const { return m_showTitle; }
    QString episodeLine() const { return m_episodeLine; }
    QString episodeTitleLine() const { return m_episodeTitleLine; }
    QUrl imageUrl() const { return m_image; }
    bool isClip() const { return m_video && !m_video->isFullEpisode(); }
    bool fromFavorites() const { return m_fromFavorites; }
    bool needsSignIn() const { return m_needsSignIn; }
    QString buttonTitle() const;
    int countDownTime() const { return m_countDown; }
    int countDownTotalTime() const { return totalSeconds(); }
    int countDownDuration() const { return countDownTotalTime() - std::max(m_countDown, 0); }
    /// How the viewer left the card ("Close", "Auto-Play", "Play Now") and what it offered.
    PlaybackReporter::EndCardOutcome outcome(const QString& how, const EndCardModel& model) const;

    Q_INVOKABLE void playNow();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    void tick();

    Clock& m_clock;
    bool m_shown = false;
    std::optional<VideoItem> m_video;
    QString m_showTitle, m_episodeLine, m_episodeTitleLine;
    QUrl m_image;
    bool m_fromFavorites = false;
    bool m_needsSignIn = false;
    int m_total = kDefaultSeconds;
    int m_countDown = 0;
    std::unique_ptr<TimerHandle> m_timer;
};

/// "S2 E7", with the blank before the episode kept even when the season is missing.
QString seasonEpisodeLine(const VideoDTO& video);

} // namespace ostrel
