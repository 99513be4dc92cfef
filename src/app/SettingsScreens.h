#pragma once

#include <QObject>

#include <memory>

namespace ostrel {

class AppContext;
class AuthenticationManager;
class GlobalNavigation;
class ScreenRegistry;

/// The settings list, the web page screen, the contact form and the feedback form, and the help
/// desk they send to. Answers what they share: it must outlive the navigation that shows them.
class SettingsScreens : public QObject {
public:
    SettingsScreens(ScreenRegistry& registry, AppContext& context, GlobalNavigation& navigation,
                    AuthenticationManager& authentication);
    ~SettingsScreens() override;

private:
    struct Services;
    std::unique_ptr<Services> m;
};

} // namespace ostrel
