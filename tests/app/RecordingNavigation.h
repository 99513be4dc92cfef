/*
 * Stands in for the app's navigation in tests: it shows nothing and instead writes what it was
 * asked as short texts such as "menu home" or "shows+showDetail". Whether a screen can be made or
 * opened depends only on the `registered` set, which a test can widen before it routes. Making a
 * screen adds nothing to `calls` but does keep the request, so a test reads the parameters from
 * the request and the placement from the texts. Records pile up until the test clears them.
 */
#pragma once

#include "ui/navigation/GlobalNavigation.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrel {

/// A navigation that records what it was asked; the destinations in `registered` are available.
struct RecordingNavigation : GlobalNavigation {
    std::set<Destination> registered{Destination::home, Destination::vodPlayer, Destination::shows,
                                     Destination::showDetail};
    std::vector<std::string> calls;
    std::optional<int> resumeFrom;
    QString guid;
    QString origin;
    std::optional<ScreenRequest> lastRequest;
    /// The last player request shown.
    std::optional<ScreenRequest> lastPlayer;

    /// The last request made or opened, when it is of type `R`.
    template <DestinationRequest R> const R* last() const {
        // The pointer leads into lastRequest, so fetch it again after each new request. It is null
        // both when nothing was asked and when the last request is of another type.
        return lastRequest ? lastRequest->as<R>() : nullptr;
    }

    bool isAvailable(Destination d) const override { return registered.count(d) > 0; }
    std::optional<Screen> makeScreen(ScreenRequest request) const override {
        // The destination is read first because the request is moved from below.
        const Destination d = request.destination();
        if (!isAvailable(d))
            return std::nullopt;
        // The interface makes this method const, yet the request has to be kept, so an instance
        // must not itself be declared const. An unavailable destination returns earlier and leaves
        // the previous request in place.
        const_cast<RecordingNavigation*>(this)->lastRequest = std::move(request);
        return Screen{d, {}, nullptr};
    }
    bool open(ScreenRequest request, bool) override {
        const Destination d = request.destination();
        // Written down even when the destination is unavailable and the answer is false.
        calls.push_back("open " + std::string(destinationName(d)));
        lastRequest = std::move(request);
        return isAvailable(d);
    }
    void push(Screen, bool) override {}
    void pop(bool) override {}
    void present(Screen, bool, std::function<void()>) override {}
    void dismissPresented(bool, std::function<void()>) override { calls.push_back("dismiss"); }
    void navigateToMenuItem(MenuItem item, std::optional<NavigationOptions>, bool) override {
        calls.push_back("menu " + std::string(menuItemName(item)));
    }
    void navigateToMenuItem(MenuItem item, std::optional<Screen> screen, std::optional<NavigationOptions>,
                            bool) override {
        calls.push_back("menu " + std::string(menuItemName(item)) +
                        (screen ? "+" + std::string(destinationName(screen->destination)) : ""));
    }
    void navigateToShowsMenuItem(Screen screen, std::optional<NavigationOptions>, bool) override {
        calls.push_back("shows+" + std::string(destinationName(screen.destination)));
    }
    void navigateToSettings(const QString& setting) override {
        calls.push_back("settings " + setting.toStdString());
    }
    void resetUIStateToHomeAndPresent(Screen screen, bool, std::function<void()>) override {
        calls.push_back("home+" + std::string(destinationName(screen.destination)));
    }
    bool presentInitialScreenIfNeeded() override { return false; }
    bool showPlayer(ScreenRequest player, PlayerReturn, bool) override {
        lastPlayer = player;
        // A request of any type other than VideoPlayerRequest is recorded as "live".
        if (const auto* video = player.as<VideoPlayerRequest>()) {
            calls.push_back("vod");
            guid = video->videoGuid;
            origin = video->origin;
            // Cleared first, so a video without a position does not inherit the one before it. The
            // cast drops fractions: 90.7 would be kept as 90.
            resumeFrom.reset();
            if (video->resumeFrom)
                resumeFrom = static_cast<int>(*video->resumeFrom);
        } else {
            calls.push_back("live");
        }
        return true;
    }
    void showCastControls(bool) override {}
};

} // namespace ostrel
