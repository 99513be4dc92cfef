/*
 * Builds the cast menu and the mini-controls bar from two sources: one session that forwards to
 * the video library, and the player the app currently holds. Both controllers get the player as a
 * set of small functions, not as a pointer, so each call asks the player environment again and
 * copes with there being none. The menu takes the current player as it is; the bar passes over one
 * that has been closed.
 */
#include "app/PlayerEnvironment.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "context/AppContext.h"
#include "nimbrel/Nimbrel.h"
#include "screens/cast/CastMenuController.h"
#include "screens/cast/CastMiniController.h"
#include "screens/cast/CastSession.h"
#include "screens/player/PlayerController.h"
#include "ui/navigation/GlobalNavigation.h"

namespace ostrel {
namespace {

/// The cast screens' session, read from the video library and its events.
class NimbrelCastSession final : public CastSession {
public:
    explicit NimbrelCastSession(Nimbrel& nimbrel)
        : m_nimbrel(nimbrel) {}

    bool enabled() const override { return m_nimbrel.chromecastEnabled(); }
    std::vector<NimbrelChromecastDevice> devices() const override {
        return m_nimbrel.chromecastAvailableDevices();
    }
    bool connected() const override { return m_nimbrel.chromecastIsConnected(); }
    std::optional<std::string> receiverName() const override {
        return m_nimbrel.chromecastSelectedDeviceName();
    }
    std::optional<NimbrelCastPlayback> playback() const override { return m_nimbrel.chromecastPlayback(); }
    void connect(const std::string& friendlyName) override { m_nimbrel.chromecastConnect(friendlyName); }
    void disconnect() override { m_nimbrel.chromecastDisconnect(); }
    double volume() const override { return m_nimbrel.volume(); }
    void setVolume(double volume) override { m_nimbrel.setVolume(volume); }

    // Joins two library event streams into the session's two callbacks. Cast events pass on just
    // their subtype, and one without a subtype is dropped; status events carry nothing over, so
    // the listener has to read playback() again to learn what changed.
    void observe(QObject* receiver, std::function<void(unsigned)> castEvent,
                 std::function<void()> statusChanged) override {
        m_nimbrel.events().subscribe(ZREventType::Chromecast, receiver,
                                     [castEvent = std::move(castEvent)](const NimbrelEvent& event) {
                                         if (event.subtype)
                                             castEvent(*event.subtype);
                                     });
        m_nimbrel.events().subscribe(
            ZREventType::PlaybackStatus, receiver,
            [statusChanged = std::move(statusChanged)](const NimbrelEvent&) { statusChanged(); });
    }

private:
    // Not owned: the library must outlive the session, which holds no cast state itself and asks
    // the library each time.
    Nimbrel& m_nimbrel;
};

// One for the run, kept with the screens' shared models, which outlive the menu and the bar.
CastSession& castSession(ScreenServices& s) {
    return s.models.get<NimbrelCastSession>(
        [&] { return std::make_unique<NimbrelCastSession>(s.context.nimbrel()); });
}

} // namespace

std::optional<Screen> castScreen(const CastRequest& request, ScreenServices& s) {
    // The menu shows what the open player casts: its title, its episode line, live or not.
    PlayerEnvironment* players = &s.players;
    // The controller keeps these functions after this call has returned, so they capture the
    // players pointer by value; a reference to the local would dangle.
    auto controller = std::make_unique<CastMenuController>(
        castSession(s),
        CastMenuController::PlayerScreen{
            [players] { return players->currentPlayer() != nullptr; },
            [players] { return players->currentPlayer() ? players->currentPlayer()->title() : QString(); },
            [players] {
                // Checked on each call, since the player can go while the menu is open; without
                // one the line is empty.
                return players->currentPlayer() ? players->currentPlayer()->episodeInfo() : QString();
            },
            [players] { return players->currentPlayer() && players->currentPlayer()->isLive(); },
            [players, navigation = &s.navigation] {
                // The player comes back in place of the mini-controls.
                if (PlayerController* player = players->currentPlayer())
                    player->restore();
                // Runs with or without a player, so the mini-controls go away even when there is
                // nothing to restore.
                navigation->showCastControls(false);
            },
            [players] { return players->currentPlayer() ? players->currentPlayer()->castImage() : QUrl(); },
            [players] {
                if (PlayerController* player = players->currentPlayer())
                    player->togglePlayPause();
            }});
    controller->willConnect = request.willConnect;
    return Screen{Destination::cast, QUrl(QStringLiteral("qrc:/Ostrel/Cast/CastMenu.qml")),
                  std::move(controller)};
}

std::unique_ptr<CastMiniController> castControls(ScreenServices& s) {
    // The bar reads the player the app holds, open or minimised, and brings it back.
    PlayerEnvironment* players = &s.players;
    // Gives the current player or null, and null as well for one that is closed but still held.
    // Through it a closed player reads as absent everywhere in the bar: it has no title, is not
    // minimised, and restore, close and play or pause do nothing.
    auto open = [players]() -> PlayerController* {
        PlayerController* player = players->currentPlayer();
        return player && !player->isClosed() ? player : nullptr;
    };
    auto controls = std::make_unique<CastMiniController>(
        castSession(s),
        CastMiniController::PlayerScreen{[open] { return open() != nullptr; },
                                         [open] { return open() && open()->isMinimized(); },
                                         [open] { return open() ? open()->title() : QString(); },
                                         [open] { return open() ? open()->episodeInfo() : QString(); },
                                         [open] {
                                             // Only restores the player; hiding the bar is left to
                                             // the separate hideControls hook below, unlike in the
                                             // menu, where one function does both.
                                             if (PlayerController* player = open())
                                                 player->restore();
                                         },
                                         [open] {
                                             if (PlayerController* player = open())
                                                 player->close(true, false, true);
                                         },
                                         [open] { return open() ? open()->castImage() : QUrl(); },
                                         [open] {
                                             if (PlayerController* player = open())
                                                 player->togglePlayPause();
                                         }},
        &s.players.clock());
    GlobalNavigation* navigation = &s.navigation;
    // Captures the navigation pointer by value, since the controller keeps the function after this
    // call has returned.
    controls->hideControls = [navigation] { navigation->showCastControls(false); };
    return controls;
}

} // namespace ostrel
