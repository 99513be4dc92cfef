#include "screens/navigation/PlayerPresentation.h"

#include "foundation/Log.h"
#include "screens/navigation/PresentedScreens.h"
#include "ui/navigation/NavigationScreenDelegate.h"

namespace ostrel {

PlayerPresentation::PlayerPresentation(ScreenRegistry& registry, GlobalNavigation& navigation,
                                       PresentedScreens& presented, QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_navigation(navigation)
    , m_presented(presented) {}

bool PlayerPresentation::show(ScreenRequest player, PlayerReturn exit, bool animated) {
    auto screen = m_registry.make(player);
    // The app holds one player: the one it holds closes before the new one opens, which opens
    // over home unless it opens over its opener. There the held one is a player minimised while
    // it casts; the new one takes its place, on the receiver too.
    if (exit != PlayerReturn::toOpener)
        goHomeClosingPlayer();
    else if (screen)
        m_presented.applyPlayerOptions(NavigationOptions::closePlayer());
    if (!screen) {
        LOG_ERROR("Failed to init PlayerViewController");
        return false;
    }
    if (auto* delegate = dynamic_cast<PlayerScreenDelegate*>(screen->controller.get());
        delegate && exit == PlayerReturn::toShowPage) {
        delegate->willClose = m_lifetime.bind(
            [this, animated](const PlayerExit& closed) { playerWillClose(closed, animated); });
    }
    m_navigation.present(std::move(*screen), animated);
    return true;
}

void PlayerPresentation::goHomeClosingPlayer() {
    m_navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
}

void PlayerPresentation::playerWillClose(const PlayerExit& exit, bool animated) {
    if (!exit.success) {
        goHomeClosingPlayer();
        return;
    }
    if (!exit.showName || exit.showName->isEmpty()) {
        LOG_ERROR("Show name missing from show");
        return;
    }
    auto page = m_registry.make(ShowDetailRequest{*exit.showName, std::nullopt, {}});
    if (!page) {
        goHomeClosingPlayer();
        return;
    }
    m_navigation.navigateToShowsMenuItem(std::move(*page), std::nullopt, animated);
}

} // namespace ostrel
