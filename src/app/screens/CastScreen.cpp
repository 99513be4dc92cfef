#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "context/AppContext.h"
#include "nimbrel/Nimbrel.h"
#include "screens/cast/CastMenuController.h"

namespace ostrel {

std::optional<Screen> castScreen(const CastRequest& request, ScreenServices& s) {
    Nimbrel* nimbrel = &s.context.nimbrel();
    // The menu shows what is casting while a player holds the media.
    auto controller = std::make_unique<CastMenuController>(
        *nimbrel, CastMenuController::PlayerScreen{
                      [nimbrel] { return nimbrel->videoPlayer() != nullptr; }, {}, {}, {}, {}});
    controller->willConnect = request.willConnect;
    return Screen{Destination::cast, QUrl(QStringLiteral("qrc:/Ostrel/Cast/CastMenu.qml")),
                  std::move(controller)};
}

} // namespace ostrel
