#pragma once

#include "api/ContentApiAdapter.h"
#include "app/CastSessionResume.h"
#include "app/StoreWatchRecorder.h"
#include "foundation/Event.h"
#include "nimbrel/playback/PlayerContainerViewManager.h"
#include "screens/player/PlayerServices.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace ostrel {

class AppContext;
class AuthenticationManager;
class Clock;
class GlobalNavigation;
class PlayerController;
class ProviderDirectory;
struct ScreenServices;

/// What the players share for the whole run, on the context's video library and station
/// services: the content API they load videos from, the watch recorder, the view the library
/// draws into, the retry of a failed library configuration load, and the player brought back
/// over `navigation` for a cast session the app takes up. Outlives the navigation, whose players
/// use it, and goes before the sign-in services it calls.
class PlayerEnvironment : public QObject {
public:
    /// The players' timers run on `clock`, the app's own.
    PlayerEnvironment(AppContext& context, AuthenticationManager& authentication,
                      ProviderDirectory& providers, Clock& clock, GlobalNavigation& navigation);

    /// What one new player works with; its analytics reporter is the caller's to set.
    PlayerServices services(ScreenServices& screens);
    /// Readies `player` once the library's configuration has loaded, or fails its start when the
    /// load fails.
    void readyWhenLoaded(PlayerController* player);
    /// The app's clock, on which the players' timers run.
    Clock& clock() { return m_clock; }
    /// The launch is over: the player of a cast session taken up may open.
    void navigationReady() { m_castResume.navigationReady(); }
    /// The player opened last, while it is open (the cast menu shows what it casts).
    PlayerController* currentPlayer() const;

private:
    void addPlayback(PlayerServices& s);
    void addPresentation(PlayerServices& s, ScreenServices& screens);
    void addProvider(PlayerServices& s, ScreenServices& screens);
    void addEndCard(PlayerServices& s, ScreenServices& screens);

    AppContext& m_context;
    AuthenticationManager& m_authentication;
    ProviderDirectory& m_providers;
    Clock& m_clock;
    ContentApiAdapter m_api;
    StoreWatchRecorder m_watches;
    // Every player's picture goes through the one view the library draws into.
    PlayerContainerViewManager m_containerViews;
    std::unique_ptr<NowPlayingCentre> m_nowPlaying;
    std::vector<QPointer<PlayerController>> m_waiting;
    QPointer<PlayerController> m_current;
    Disposable m_reachability;
    CastSessionResume m_castResume;
};

} // namespace ostrel
