#pragma once

#include "ui/navigation/Destination.h"

#include <any>
#include <concepts>
#include <utility>

namespace ostrel {

/// A request that opens one destination: a struct naming it in `destination`, with what that
/// screen is made from (`DestinationRequests.h`).
template <class R>
concept DestinationRequest = std::copy_constructible<R> && std::default_initializable<R> && requires {
    { R::destination } -> std::convertible_to<Destination>;
};

/// What a screen factory is asked to build: one destination's request, or the destination
/// alone, which its factory reads as its request with every field at its default (a menu
/// item's screen, or a destination that needs nothing).
class ScreenRequest {
public:
    // Implicit both ways, so that `open(ShowDetailRequest{...})` and `open(Destination::home)`
    // read as they are meant.
    ScreenRequest(Destination destination)
        : m_destination(destination) {}
    // A request of its own type is a copy, not a destination's request: ruled out first, so that
    // asking whether a ScreenRequest can be copied never asks that of itself.
    template <class R>
    requires(!std::same_as<R, ScreenRequest> && DestinationRequest<R>) ScreenRequest(R request)
        : m_destination(R::destination)
        , m_request(std::move(request)) {}

    Destination destination() const { return m_destination; }
    /// The request as its own type; none when it is of another type or the destination alone.
    template <DestinationRequest R> const R* as() const { return std::any_cast<R>(&m_request); }
    /// False for the destination alone.
    bool hasRequest() const { return m_request.has_value(); }

private:
    Destination m_destination;
    std::any m_request;
};

} // namespace ostrel
