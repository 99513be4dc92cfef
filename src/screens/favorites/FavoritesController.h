#pragma once

#include "screens/favorites/FavoritesEntrance.h"
#include "screens/favorites/FavoritesViewModel.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/navigation/NavigationScrollFader.h"
#include "ui/tiles/VideoPreview.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

class Clock;
class TimerHandle;

/// What the favourites screen asks of the rest of the app.
struct FavoritesActions {
    /// The chrome that fades while the list scrolls; none fades nothing.
    ChromeControl* chrome = nullptr;
    /// Times how long a show's removal is shown before the next may start.
    Clock* clock = nullptr;
    std::function<std::optional<UserIdState>()> currentUser = [] { return std::nullopt; };
    /// Whether a tile may start playback on this connection; when not, it has told the viewer why.
    std::function<bool()> playbackAllowed = [] { return true; };
    /// Plays a tapped tile's video, with the play origin's tracking name.
    std::function<void(const std::string& guid, const QString& origin)> play;
    /// Playback chosen in a peek, from a position in seconds (absent: where the player's own
    /// watch record puts it).
    std::function<void(const std::string& guid, std::optional<int> resumeFrom)> peekPlay;
    std::function<void(const QString& urlAlias)> openShow;
    /// The favourites page view.
    std::function<void()> trackPage = [] {};
    /// A show the viewer took out of the favourites.
    std::function<void(const FavoriteShow& show)> trackUnfavorite = [](const FavoriteShow&) {};
    std::function<void()> trackPeek = [] {};
};

/// The favourites screen: continue watching, then a row per favourite show, with an edit mode
/// that removes videos and shows. Reloads both lists each time it comes on screen; the lists
/// themselves live in the app's one view model.
class FavoritesController : public QObject, public NavigationScreenDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the favourites screen's factory")
    Q_PROPERTY(ostrel::VideoTileListModel* continueWatching READ continueWatching CONSTANT FINAL)
    Q_PROPERTY(ostrel::FavoriteShowListModel* shows READ shows CONSTANT FINAL)
    /// Ready while there is something to edit. A failed load keeps what the screen showed, so
    /// the screen has no failed state.
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasContinueWatching READ hasContinueWatching NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasFavoriteShows READ hasFavoriteShows NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged FINAL)
    Q_PROPERTY(ostrel::NavigationScrollFader* fader READ fader CONSTANT FINAL)
    Q_PROPERTY(ostrel::FavoritesEntrance* entrance READ entrance CONSTANT FINAL)
    /// The empty favourites row's sentence, with the add icon inline, as rich text.
    Q_PROPERTY(QString emptyFavoritesText READ emptyFavoritesText CONSTANT FINAL)
    /// Where the list stood, kept for the next visit.
    Q_PROPERTY(qreal listOffset READ listOffset WRITE setListOffset NOTIFY listOffsetChanged FINAL)

public:
    /// How long a show's removal is shown: its controls fade, then the row shrinks.
    static constexpr int kShowRemovalMsec = 500;

    FavoritesController(FavoritesViewModel& model, FavoritesActions actions, QObject* parent = nullptr);
    ~FavoritesController() override;

    VideoTileListModel* continueWatching() { return m_model.continueWatchingTiles(); }
    FavoriteShowListModel* shows() { return m_model.shows(); }
    ContentState::Value state() const { return m_model.state(); }
    bool hasContinueWatching() const { return m_model.hasContinueWatchingEpisodes(); }
    bool hasFavoriteShows() const { return m_model.hasFavoriteShows(); }
    bool editMode() const { return m_editMode; }
    NavigationScrollFader* fader() const { return m_fader.get(); }
    FavoritesEntrance* entrance() { return &m_entrance; }
    QString emptyFavoritesText() const;
    qreal listOffset() const;
    void setListOffset(qreal offset);

    std::optional<QString> screenTitle() const override;
    bool supportsFadeOnScroll() const override { return true; }

    /// The screen came on screen: both lists load again and the page view is recorded.
    Q_INVOKABLE void appeared();
    /// The screen went: the rows slide in again next time.
    Q_INVOKABLE void disappeared();
    /// The window turned or changed size: the rows are drawn again without sliding in.
    Q_INVOKABLE void resized();
    Q_INVOKABLE void toggleEditMode();
    Q_INVOKABLE void playContinueWatching(int tile);
    /// A show row's episode (`row` counts the shows from 0).
    Q_INVOKABLE void playEpisode(int row, int tile);
    /// A show row's tile for more: the show's page.
    Q_INVOKABLE void openShow(int row);
    Q_INVOKABLE void removeContinueWatching(int tile);
    Q_INVOKABLE void removeShow(int row);

    /// Peeks: `row` -1 is continue watching, else a show row.
    Q_INVOKABLE QVariantMap peekVideo(int row, int tile) const;
    Q_INVOKABLE QStringList peekActions(int row, int tile) const;
    /// A peek opened on the video at this position: its actions go to that video and its show,
    /// wherever the lists move them while the peek is open.
    Q_INVOKABLE void peekOpened(int row, int tile);
    /// Does nothing when the peeked video, or for a deletion its show, has left the lists.
    Q_INVOKABLE void performPeekAction(const QString& action);

signals:
    void stateChanged();
    void contentChanged();
    void editModeChanged();
    void listOffsetChanged();

private:
    std::shared_ptr<VideoViewModel> videoAt(int row, int tile) const;
    /// The peeked video in the list it was peeked in: continue watching, else its show's row.
    std::shared_ptr<VideoViewModel> peekedVideo(const PeekedVideo& peek) const;
    void play(int row, int tile);
    void removeShowById(const std::string& showId);
    void setEditMode(bool editMode);
    void didUpdateViewModel();

    FavoritesViewModel& m_model;
    FavoritesActions m_actions;
    std::unique_ptr<NavigationScrollFader> m_fader;
    FavoritesEntrance m_entrance;
    bool m_editMode = false;
    /// The removal being shown, let go when its time is up or with the screen.
    std::shared_ptr<ShowRemovalHold> m_removal;
    std::unique_ptr<TimerHandle> m_removalTimer;
    std::optional<PeekedVideo> m_peek;
};

} // namespace ostrel
