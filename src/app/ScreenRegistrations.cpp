#include "app/ScreenRegistrations.h"

#include "app/BrowseScreens.h"
#include "app/FavoritesScreens.h"

#include "context/AppContext.h"
#include "ui/navigation/GlobalNavigation.h"

namespace ostrel {

std::unique_ptr<QObject> registerScreens(ScreenRegistry& registry, AppContext& context,
                                         GlobalNavigation& navigation, AuthenticationManager& authentication,
                                         std::function<bool(const QUrl&)> route) {
    // Each family adds its factories here, e.g.
    //   registry.registerScreen(Destination::home, [&](const ScreenRequest&) -> std::optional<Screen> {
    //       return Screen{Destination::home, QUrl(u"qrc:/Ostrel/Home/HomePage.qml"_qs),
    //                     std::make_unique<HomeController>(...)};
    //   });
    auto owner = registerBrowseScreens(registry, context, navigation, authentication, std::move(route));
    // Goes with the browse screens' models, after them.
    registerFavoritesScreens(registry, context, navigation).release()->setParent(owner.get());
    return owner;
}

} // namespace ostrel
