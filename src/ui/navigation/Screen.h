#pragma once

#include "ui/navigation/Destination.h"
#include "ui/navigation/ScreenRequest.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ostrel {

/// One screen as a factory made it: its QML page and the C++ controller the page takes as
/// its required property `controller`. The container owns both once it is handed the screen.
struct Screen {
    Destination destination = Destination::home;
    QUrl page;
    std::unique_ptr<QObject> controller;
};

/// Builds a screen, or gives none when it cannot (the container logs that and changes nothing).
using ScreenFactory = std::function<std::optional<Screen>(const ScreenRequest&)>;

namespace detail {
/// The request type a factory takes, from the one parameter of its call operator.
template <class F> struct FactoryRequest : FactoryRequest<decltype(&F::operator())> {};
template <class C, class Result, class R> struct FactoryRequest<Result (C::*)(const R&) const> {
    using type = R;
};
template <class C, class Result, class R> struct FactoryRequest<Result (C::*)(const R&)> { using type = R; };
} // namespace detail

/// The factories `src/app` registers, one per destination.
class ScreenRegistry {
public:
    /// A factory of one request type, for that request's destination:
    /// `registry.registerScreen([&](const ShowDetailRequest& request) -> std::optional<Screen> {...})`.
    /// The destination alone reaches it as the request's defaults. A later registration of the
    /// same destination replaces the earlier one.
    template <class F>
    requires DestinationRequest<typename detail::FactoryRequest<F>::type>
    void registerScreen(F factory) {
        using R = typename detail::FactoryRequest<F>::type;
        registerScreen(R::destination,
                       [factory = std::move(factory)](const ScreenRequest& request) -> std::optional<Screen> {
                           if (const R* typed = request.as<R>())
                               return factory(*typed);
                           if (request.hasRequest())
                               return std::nullopt;
                           return factory(R{});
                       });
    }
    /// A factory that reads the request itself (tests, mostly).
    void registerScreen(Destination destination, ScreenFactory factory);
    bool isRegistered(Destination destination) const;
    /// None when nothing is registered for the destination or its factory gave none.
    std::optional<Screen> make(const ScreenRequest& request) const;

private:
    std::map<Destination, ScreenFactory> m_factories;
};

} // namespace ostrel
