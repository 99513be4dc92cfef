#include "screens/navigation/NavigationContainer.h"

#include "foundation/Log.h"

#include <QPointer>

// Opening the on-demand and live players, and where closing one leads.

namespace ostrel {

bool NavigationContainer::showPlayer(ScreenRequest player, PlayerReturn exit, bool animated) {
    auto screen = m_registry.make(player);
    // The app holds one player: the one it holds closes before the new one opens, which opens
    // over home unless it opens over its opener. There the held one is a player minimised while
    // it casts; the new one takes its place, on the receiver too.
    if (exit != PlayerReturn::toOpener)
        goHomeClosingPlayer();
    else if (screen)
        applyPlayerOptions(NavigationOptions::closePlayer());
    if (!screen) {
        LOG_ERROR("Failed to init PlayerViewController");
        return false;
    }
    if (auto* delegate = dynamic_cast<PlayerScreenDelegate*>(screen->controller.get());
        delegate && exit == PlayerReturn::toShowPage) {
        QPointer<NavigationContainer> self(this);
        delegate->willClose = [self, animated](const PlayerExit& closed) {
            if (self)
                self->playerWillClose(closed, animated);
        };
    }
    present(std::move(*screen), animated);
    return true;
}

void NavigationContainer::playerWillClose(const PlayerExit& exit, bool animated) {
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
    navigateToShowsMenuItem(std::move(*page), std::nullopt, animated);
}

} // namespace ostrel
