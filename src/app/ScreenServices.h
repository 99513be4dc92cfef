#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace ostrel {

class AppContext;
class AuthenticationManager;
class BrowseModels;
class ChromeControl;
class GlobalNavigation;
class MessageBanner;
class ModalStack;
class ParentalGate;
class PlayerEnvironment;
class Sharing;
class SignInServices;
class SystemSettings;
class Theme;

namespace analytics {
class AnalyticsTracker;
}

/// Models that the screens of one family share for the whole run, one of each type: made by the
/// first factory that asks, and destroyed with the screen services, the newest first.
class SharedModels {
public:
    SharedModels() = default;
    SharedModels(const SharedModels&) = delete;
    SharedModels& operator=(const SharedModels&) = delete;
    ~SharedModels() {
        while (!m_models.empty())
            m_models.pop_back();
    }

    /// The model of type `T`, made by `make()` (which answers a `std::unique_ptr<T>`) the first time.
    template <class T, class Make> T& get(Make make) {
        for (auto& [type, model] : m_models)
            if (type == std::type_index(typeid(T)))
                return *static_cast<T*>(model.get());
        std::unique_ptr<T> made = make();
        T& result = *made;
        m_models.emplace_back(std::type_index(typeid(T)),
                              std::unique_ptr<void, void (*)(void*)>(
                                  made.release(), [](void* model) { delete static_cast<T*>(model); }));
        return result;
    }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<void, void (*)(void*)>>> m_models;
};

/// What the composition root hands every screen's factory: the app's services, the navigation,
/// and the models that screens share for the whole run. A factory takes what its screen needs
/// from here and hands it to the controller; no screen reaches for a process-wide service.
/// Made once the first frame is up, it outlives the navigation that shows the screens.
struct ScreenServices {
    AppContext& context;
    GlobalNavigation& navigation;
    /// The chrome that list screens fade as they scroll.
    ChromeControl& chrome;
    SignInServices& signIn;
    AuthenticationManager& authentication;
    analytics::AnalyticsTracker& tracker;
    ModalStack& modals;
    ParentalGate& gate;
    SystemSettings& systemSettings;
    Sharing& sharing;
    MessageBanner& banners;
    /// The brand's theme as installed.
    std::function<const Theme&()> theme;
    /// Follows an in-app link; false when it leads nowhere.
    std::function<bool(const QUrl&)> route;
    /// The browse screens' shared models and the players' shared parts.
    BrowseModels& browse;
    PlayerEnvironment& players;
    /// Where a family keeps a model of its own that outlives its screens.
    SharedModels models{};
};

/// A video tapped on a screen: the player opens over that screen, from `resumeFrom` (whole
/// seconds) when the screen knows it, else where the player's own watch record puts it.
std::function<void(const std::string& guid, std::optional<int> resumeFrom)>
playOverScreen(GlobalNavigation& navigation, const QString& origin);
/// Opens a show's page by its URL alias.
std::function<void(const QString& urlAlias)> showOpener(GlobalNavigation& navigation);

} // namespace ostrel
