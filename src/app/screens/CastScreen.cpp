#include "app/PlayerEnvironment.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "context/AppContext.h"
#include "nimbrel/Nimbrel.h"
#include "screens/cast/CastMenuController.h"
#include "screens/player/PlayerController.h"

namespace ostrel {

std::optional<Screen> castScreen(const CastRequest& request, ScreenServices& s) {
    // The menu shows what the open player casts: its title, its episode line, live or not.
    PlayerEnvironment* players = &s.players;
    auto controller = std::make_unique<CastMenuController>(
        s.context.nimbrel(),
        CastMenuController::PlayerScreen{
            [players] { return players->currentPlayer() != nullptr; },
            [players] { return players->currentPlayer() ? players->currentPlayer()->title() : QString(); },
            [players] {
                return players->currentPlayer() ? players->currentPlayer()->episodeInfo() : QString();
            },
            [players] { return players->currentPlayer() && players->currentPlayer()->isLive(); },
            {}});
    controller->willConnect = request.willConnect;
    return Screen{Destination::cast, QUrl(QStringLiteral("qrc:/Ostrel/Cast/CastMenu.qml")),
                  std::move(controller)};
}

} // namespace ostrel
