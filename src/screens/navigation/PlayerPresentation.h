#pragma once

#include "foundation/LifetimeGuard.h"
#include "ui/navigation/GlobalNavigation.h"

#include <QObject>

namespace ostrel {

class PresentedScreens;
class ScreenRegistry;
struct PlayerExit;

/// Opens the on-demand and live players over the stack, and leads where closing one says.
/// The app holds one player at a time.
class PlayerPresentation : public QObject {
    Q_OBJECT

public:
    PlayerPresentation(ScreenRegistry& registry, GlobalNavigation& navigation, PresentedScreens& presented,
                       QObject* parent = nullptr);

    /// Shows a player's screen as `exit` says; false, logged, when it could not be made.
    bool show(ScreenRequest player, PlayerReturn exit, bool animated);
    /// Home with any open player closed.
    void goHomeClosingPlayer();

private:
    void playerWillClose(const PlayerExit& exit, bool animated);

    ScreenRegistry& m_registry;
    GlobalNavigation& m_navigation;
    PresentedScreens& m_presented;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
