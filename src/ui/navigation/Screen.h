#pragma once

#include "ui/navigation/Destination.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ostrel {

/// What a screen family is asked to build: the destination and its parameters (a link's
/// named segments and query items as text, or values a caller passes, by key).
struct ScreenRequest {
    Destination destination = Destination::home;
    QVariantMap parameters;
};

/// One screen as a factory made it: its QML page and the C++ controller the page takes as
/// its required property `controller`. The container owns both once it is handed the screen.
struct Screen {
    Destination destination = Destination::home;
    QUrl page;
    std::unique_ptr<QObject> controller;
};

/// Builds a screen, or gives none when it cannot (the container logs that and changes nothing).
using ScreenFactory = std::function<std::optional<Screen>(const ScreenRequest&)>;

/// The factories `src/app` registers, one per destination.
class ScreenRegistry {
public:
    /// A later registration of the same destination replaces the earlier one.
    void registerScreen(Destination destination, ScreenFactory factory);
    bool isRegistered(Destination destination) const;
    /// None when nothing is registered for the destination or its factory gave none.
    std::optional<Screen> make(const ScreenRequest& request) const;
    std::optional<Screen> make(Destination destination, QVariantMap parameters = {}) const {
        return make(ScreenRequest{destination, std::move(parameters)});
    }

private:
    std::map<Destination, ScreenFactory> m_factories;
};

} // namespace ostrel
