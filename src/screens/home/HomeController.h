#pragma once

#include "ui/navigation/NavigationScrollFader.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/tiles/VideoPreview.h"

#include "analytics/PlaybackVocabulary.h"
#include "foundation/LifetimeGuard.h"
#include "screens/home/HomeViewModel.h"
#include "ui/kit/ContentState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// What the home screen asks of the rest of the app.
namespace analytics {
class AnalyticsTracker;
}

struct HomeActions {
    /// The chrome that the page fades while it scrolls; none fades nothing.
    ChromeControl* chrome = nullptr;
    /// Times the shelves' appearance one after another; none shows them at once.
    Clock* appearanceClock = nullptr;
    /// Plays a video picked on the page, saying where it was picked.
    std::function<void(const std::string& guid, const analytics::ContentOrigin& where)> play;
    /// Whether a tile may start playback on the current connection; when not, it has told the
    /// viewer why. None lets every tile play.
    std::function<bool()> playbackAllowed;
    /// Playback chosen in a tile's peek, from a position in seconds (absent: where the player's
    /// own watch record puts it).
    std::function<void(const std::string& guid, std::optional<int> resumeFrom)> peekPlay;
    std::function<void(const QString& urlAlias)> openShow;
    std::function<void()> openShows;
    /// Hands an address to the system; false when it could not.
    std::function<bool(const QUrl& url)> openUrl;
    /// Follows an in-app link; false when it leads nowhere.
    std::function<bool(const QUrl& url)> route;
    /// Opens the live stream.
    std::function<void()> playLive;
    /// Tells the viewer something went wrong.
    std::function<void(const QString& message)> alert;
    /// Where the page's views and taps are reported; none reports nothing.
    analytics::AnalyticsTracker* tracker = nullptr;
    /// Records a failure that the viewer may or may not have been told of.
    std::function<void(const AppError& error)> reportError;
    std::function<std::optional<std::string>()> userId = [] { return std::nullopt; };
    /// The preview-pass slide's button: the TV-provider sign-in behind the parental gate.
    /// `signedIn` runs once the viewer has signed in.
    std::function<void(std::function<void()> signedIn)> startTrialSignIn;
};

/// The home screen: the carousel over the shelves. Loads whenever it comes on screen for a
/// known viewer; what the long-lived model already holds shows at once.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home screen's factory")
    Q_PROPERTY(ostrel::TileShelfListModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(HomeSlideListModel* slides READ slides CONSTANT FINAL)
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(ostrel::NavigationScrollFader* fader READ fader CONSTANT FINAL)
    Q_PROPERTY(ViewAnimator* appearance READ appearance CONSTANT FINAL)

public:
    HomeController(HomeViewModel& model, VideoService& videos, HomeActions actions,
                   QObject* parent = nullptr);

    HomeRowListModel* rows() { return m_model.rows(); }
    HomeSlideListModel* slides() { return m_model.slides(); }
    ContentState::Value state() const;
    NavigationScrollFader* fader() const { return m_fader.get(); }
    ViewAnimator* appearance() const { return m_appearance.get(); }

    /// The page has come on screen: loads it again for the viewer and records the page view.
    Q_INVOKABLE void appeared();
    /// Loads the page again after a failure, known viewer or not.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openVideo(int row, int tile);
    Q_INVOKABLE void openShow(int row, int tile);
    Q_INVOKABLE void openSlide(int index);
    Q_INVOKABLE void openShows();
    Q_INVOKABLE QStringList peekActions(int row, int tile) const;
    /// Goes to the video the peek opened on, wherever the page's reloads have moved it; nothing
    /// once it has left its shelf.
    Q_INVOKABLE void performPeekAction(const QString& action);
    /// What the peek shows of a tile besides its title: image, subtitle, clip badge, description.
    Q_INVOKABLE QVariantMap peekVideo(int row, int tile) const;
    /// The peek came on screen, on the tile at this place.
    Q_INVOKABLE void peekOpened(int row, int tile);

signals:
    void stateChanged();

private:
    std::shared_ptr<VideoViewModel> videoAt(int row, int tile) const;
    void slideFailed(const HomeSlide& slide, const char* alertKey, const char* error);
    void playSlideVideo(const HomeSlide& slide, int index);
    void openSlideLink(const HomeSlide& slide);

    HomeViewModel& m_model;
    VideoService& m_videos;
    HomeActions m_actions;
    std::unique_ptr<NavigationScrollFader> m_fader;
    std::unique_ptr<ViewAnimator> m_appearance;
    std::optional<PeekedVideo> m_peek;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
