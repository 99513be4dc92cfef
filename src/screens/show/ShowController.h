#pragma once

#include "analytics/Backends.h"
#include "analytics/PlaybackVocabulary.h"
#include "api/ContentServices.h"
#include "foundation/Event.h"
#include "foundation/LifetimeGuard.h"
#include "screens/show/ShowEditorialShelves.h"
#include "screens/show/ShowFavorite.h"
#include "screens/show/ShowQuickPlayModel.h"
#include "ui/kit/ContentState.h"
#include "ui/modal/Sharing.h"
#include "ui/navigation/NavigationScrollFader.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/tiles/TileShelf.h"
#include "ui/tiles/VideoCollectionModel.h"
#include "ui/tiles/VideoPreview.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

namespace analytics {
class BrowseEvents;
}

/// What the show page asks of the rest of the app.
struct ShowActions {
    VideoPreview::Play play;
    /// A video picked on the page plays, told where it was picked for its start report; none
    /// plays it through `play`.
    std::function<void(const std::string& guid, const analytics::ContentOrigin& where)> playPicked;
    std::function<std::optional<std::string>()> userId = [] { return std::nullopt; };
    /// Whether the viewer has watched any of the show's stored videos; none judges by the
    /// videos the page has loaded.
    ShowQuickPlayModel::ShowHistory showHistory;
    /// The address a shared show page points to.
    std::function<QString()> shareLink = [] { return QString(); };
    /// The brand's name, as the share message names the app ("on the Zintar app").
    QString appName;
    std::shared_ptr<const TileEnvironment> tiles;
    /// Where the show's editorial shelves come from; none means the page has none.
    CollectionsService* collections = nullptr;
    std::function<void(const QString& urlAlias)> openShow;
    /// Whether the stored show is one of the current viewer's favourites.
    std::function<bool(const std::string& urlAlias)> isFavorite = [](const std::string&) { return false; };
    /// Adds the show to the viewer's favourites, or removes it. False when that cannot start (no
    /// viewer is known); otherwise `done` hears of each step, false for a failed one.
    std::function<bool(const std::string& urlAlias, bool add, std::function<void(bool ok)> done)> setFavorite;
    /// The offer to register a profile after an addition; without its `open` there is none.
    RegistrationOffer registrationOffer;
    /// Shares the page, behind the parental gate where the brand has one.
    std::function<void(const ShareParameters& parameters)> share;
    /// Where a link that opened the page hears that its show does not exist; none for a page
    /// opened from within the app.
    std::function<void(const QString& details)> linkFailed;
    /// The error reporter.
    std::function<void(const AppError& error)> reportError = [](const AppError&) {};
    /// The common error alert.
    std::function<void(const QString& message)> alert = [](const QString&) {};
    /// The container whose chrome fades while the page scrolls; none leaves it alone.
    ChromeControl* chrome = nullptr;
    /// Where the page's views and taps are reported; none reports nothing.
    analytics::BrowseEvents* events = nullptr;
    /// Drives the page's own appearance animator; none shows the shelves at once.
    Clock* appearanceClock = nullptr;
    /// Calls `changed` whenever the viewer's progress on any video is stored (a player opened
    /// from the page records it as it plays), for as long as `receiver` lives and the
    /// subscription is kept; none never calls.
    std::function<Disposable(QObject* receiver, std::function<void()> changed)> observeWatches;
};

/// One show's page: its artwork and description, its seasons, and the episodes and clips of
/// the chosen season, each a paged list that shows what is kept at once and then refreshes.
class ShowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the show page's factory")
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY showChanged FINAL)
    Q_PROPERTY(QString tuneIn READ tuneIn NOTIFY showChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY showChanged FINAL)
    Q_PROPERTY(QUrl keyArt READ keyArt NOTIFY showChanged FINAL)
    Q_PROPERTY(QStringList seasons READ seasons NOTIFY seasonsChanged FINAL)
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY seasonsChanged FINAL)
    Q_PROPERTY(int segment READ segment NOTIFY segmentChanged FINAL)
    Q_PROPERTY(ostrel::VideoTileListModel* episodes READ episodes CONSTANT FINAL)
    Q_PROPERTY(ostrel::VideoTileListModel* clips READ clips CONSTANT FINAL)
    /// The season's two shelves, both shown; the chosen kind pages through the whole season.
    Q_PROPERTY(ostrel::TileShelf* episodeShelf READ episodeShelf CONSTANT FINAL)
    Q_PROPERTY(ostrel::TileShelf* clipShelf READ clipShelf CONSTANT FINAL)
    Q_PROPERTY(ostrel::ContentState::Value listState READ listState NOTIFY listStateChanged FINAL)
    /// The episodes and clips switch: offered once the season has both.
    Q_PROPERTY(bool showEpisodeClipControl READ showEpisodeClipControl NOTIFY listStateChanged FINAL)
    /// The videos row's message when the chosen kind has nothing to show.
    Q_PROPERTY(QString listMessage READ listMessage NOTIFY listStateChanged FINAL)
    Q_PROPERTY(QString quickPlayTitle READ quickPlayTitle NOTIFY listStateChanged FINAL)
    Q_PROPERTY(QString quickPlaySubtitle READ quickPlaySubtitle NOTIFY listStateChanged FINAL)
    /// The smart tile: none or one video.
    Q_PROPERTY(ostrel::VideoTileListModel* quickPlayTiles READ quickPlayTiles CONSTANT FINAL)
    /// The show's editorial shelves, below its videos.
    Q_PROPERTY(ostrel::TileShelfListModel* editorials READ editorials CONSTANT FINAL)
    Q_PROPERTY(QString shareLink READ shareLink NOTIFY showChanged FINAL)
    /// The sentence a share sends, with the show's hashtag where it has one.
    Q_PROPERTY(QString shareText READ shareText NOTIFY showChanged FINAL)
    Q_PROPERTY(bool favorite READ isFavorite NOTIFY favoriteChanged FINAL)
    Q_PROPERTY(bool canFavorite READ canFavorite NOTIFY showChanged FINAL)
    Q_PROPERTY(ostrel::NavigationScrollFader* fader READ fader CONSTANT FINAL)
    Q_PROPERTY(ViewAnimator* appearance READ appearance CONSTANT FINAL)

public:
    ShowController(ShowsService& shows, VideoPageSource& pages, ShowActions actions, QString urlAlias,
                   std::optional<std::int64_t> requestedSeason = std::nullopt, QObject* parent = nullptr);
    ~ShowController() override;

    ContentState::Value state() const { return m_state; }
    QString title() const { return m_title; }
    QString tuneIn() const { return m_tuneIn; }
    QString description() const { return m_description; }
    QUrl keyArt() const { return m_keyArt; }
    QStringList seasons() const;
    int selectedSeason() const { return m_selectedSeason; }
    int segment() const { return static_cast<int>(m_segment); }
    VideoTileListModel* episodes() { return m_episodes.tiles(); }
    VideoTileListModel* clips() { return m_clips.tiles(); }
    TileShelf* episodeShelf() { return &m_episodeShelf; }
    TileShelf* clipShelf() { return &m_clipShelf; }
    ContentState::Value listState() const;
    bool showEpisodeClipControl() const { return m_showEpisodeClipControl; }
    QString listMessage() const;
    QString quickPlayTitle() const;
    QString quickPlaySubtitle() const;
    QString shareLink() const;
    NavigationScrollFader* fader() const { return m_fader.get(); }
    ViewAnimator* appearance() const { return m_appearance.get(); }
    QString shareText() const;
    bool isFavorite() const { return m_favorite.isFavorite(); }
    /// Once the show's details are in: a tap before them would have nothing to mark.
    bool canFavorite() const { return m_actions.setFavorite && m_show; }
    VideoCollectionModel& episodeModel() { return m_episodes; }
    VideoCollectionModel& clipModel() { return m_clips; }
    VideoTileListModel* quickPlayTiles() { return &m_quickPlayTiles; }
    TileShelfListModel* editorials() { return m_editorials.model(); }
    const ShowQuickPlayModel& quickPlayModel() const { return m_quickPlay; }

    /// The season's two shelves, in the order they stand on the page.
    enum VideoKind { Episodes = 0, Clips = 1 };
    Q_ENUM(VideoKind)

    /// The viewer chose a season: it stays chosen through later updates of the show.
    Q_INVOKABLE void didUpdateSeason(int index);
    Q_INVOKABLE void selectSegment(int index);
    /// A tile of the episodes or the clips shelf.
    Q_INVOKABLE void playVideo(ostrel::ShowController::VideoKind kind, int row);
    Q_INVOKABLE void quickPlay();
    /// What the peek shows of a tile besides its title: image, subtitle, clip badge, description.
    Q_INVOKABLE QVariantMap peekVideo(ostrel::ShowController::VideoKind kind, int row) const;
    Q_INVOKABLE QStringList peekActions(ostrel::ShowController::VideoKind kind, int row) const;
    /// The peek came on screen, on the tile at this place.
    Q_INVOKABLE void peekOpened(ostrel::ShowController::VideoKind kind, int row);
    /// The action and the pop go to the video the peek opened on, wherever a season's reload has
    /// moved it; nothing once it has left its list.
    Q_INVOKABLE void performPeekAction(const QString& action);
    Q_INVOKABLE void commitPeek();
    /// The failed video list's cell: asks for the season's videos again.
    Q_INVOKABLE void retry();
    /// The share button: the sentence and the link to the network's show pages.
    Q_INVOKABLE void share();
    /// The favourite button: flips the show's favourite and confirms it, unless the change
    /// cannot start. A failed change puts the button back as stored and shows the error alert.
    Q_INVOKABLE void toggleFavorite();
    /// The confirmation has gone: a show just added may lead to the offer to register.
    Q_INVOKABLE void favoriteConfirmationEnded();
    Q_INVOKABLE void openEditorialVideo(int shelf, int tile);
    Q_INVOKABLE void openEditorialShow(int shelf, int tile);

signals:
    void stateChanged();
    void showChanged();
    void seasonsChanged();
    void segmentChanged();
    void listStateChanged();
    void favoriteChanged();
    /// The confirmation box's sentence; `added` picks its icon.
    void favoriteConfirmed(const QString& text, bool added);

private:
    void load();
    /// Stored progress changed: the tiles and the smart tile follow it, once a burst of changes
    /// (stored, then uploaded; a sync of many) has come.
    void watchesChanged();
    void refreshWatches();
    /// A failed show load: a link to a show that does not exist goes back to the link's
    /// handler; anything else is reported. The page keeps what it shows.
    void didFailToUpdate(const AppError& error);
    void apply(const ShowDetail& detail);
    /// The page's header: title, key art, description, social handle, tune-in and favourite.
    void applyHeader(const ShowDetail& detail, bool classic);
    /// The season strip's new numbers; answers whether the lists now show another season.
    bool applySeasons(std::vector<std::int64_t> numbers);
    void pointListsAtSeason();
    /// The chosen kind: stops the other kind's paging and, when asked, resumes its own.
    void changeSelectedVideoType(VideoSegmentType type, bool resumeLoading);
    /// After a first page: offers the switch, or moves to the kind that has videos.
    void didCompleteFirstPageLoad();
    /// The show page's page view, for its tab and season.
    void reportPage();
    /// The season a page opens on: the latest of a current show, the first of a classic.
    std::optional<std::int64_t> defaultSeason() const;
    VideoCollectionModel& current() { return m_segment == VideoSegmentType::episodes ? m_episodes : m_clips; }
    const VideoCollectionModel& current() const {
        return m_segment == VideoSegmentType::episodes ? m_episodes : m_clips;
    }
    std::shared_ptr<VideoViewModel> videoAt(VideoKind kind, int row) const;
    /// The peeked video, taken: a peek acts once.
    std::shared_ptr<VideoViewModel> takePeekedVideo();
    void playPicked(const VideoViewModel& video, const analytics::ContentOrigin& where);
    /// The analytics properties of a picked shelf item, and the matching content origin.
    analytics::Properties shelfProperties(int item, const QString& shelfTitle, int shelfPosition,
                                          analytics::ContentOrigin& where) const;

    ShowsService& m_shows;
    ShowActions m_actions;
    QString m_alias;
    std::optional<std::int64_t> m_requestedSeason;
    ContentState::Value m_state = ContentState::Loading;
    std::optional<ShowRef> m_show;
    std::optional<std::string> m_showGenre;
    QString m_title, m_tuneIn, m_description;
    std::optional<QString> m_twitter;
    QUrl m_keyArt;
    std::vector<std::int64_t> m_seasonNumbers;
    int m_selectedSeason = -1;
    bool m_loadReported = false;
    Disposable m_watchUpdates;
    bool m_watchRefreshQueued = false;
    bool m_seasonChosen = false;
    VideoSegmentType m_segment = VideoSegmentType::episodes;
    VideoCollectionModel m_episodes;
    VideoCollectionModel m_clips;
    std::optional<PeekedVideo> m_peek;
    TileShelf m_episodeShelf;
    TileShelf m_clipShelf;
    ShowQuickPlayModel m_quickPlay;
    VideoTileListModel m_quickPlayTiles;
    ShowEditorialShelves m_editorials;
    ShowFavorite m_favorite;
    bool m_listFailed = false;
    bool m_showEpisodeClipControl = false;
    std::unique_ptr<NavigationScrollFader> m_fader;
    std::unique_ptr<ViewAnimator> m_appearance;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
