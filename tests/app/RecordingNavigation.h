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
    QVariantMap lastParameters;

    bool isAvailable(Destination d) const override { return registered.count(d) > 0; }
    std::optional<Screen> makeScreen(Destination d, const QVariantMap& parameters) const override {
        if (!isAvailable(d))
            return std::nullopt;
        const_cast<RecordingNavigation*>(this)->lastParameters = parameters;
        return Screen{d, {}, nullptr};
    }
    bool open(Destination d, const QVariantMap&, bool) override {
        calls.push_back("open " + std::string(destinationName(d)));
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
    MenuPosition currentMenuPosition() const override { return MenuPosition::bottomHorizontal; }
    void navigateToVODPlayer(const QString& g, const QString& o, bool, bool) override {
        calls.push_back("vod");
        guid = g;
        origin = o;
        resumeFrom.reset();
    }
    void navigateToVODPlayerWithResume(const QString& g, const QString&, bool, std::optional<int> r,
                                       bool) override {
        calls.push_back("vod");
        guid = g;
        resumeFrom = r;
    }
    void navigateToVODPlayerWithResume(const Video&, const QString&, bool) override {}
    void navigateToLivePlayer(const QString&, bool) override { calls.push_back("live"); }
    void showCastControls(bool) override {}
    void setStatusBarVisible(bool) override {}
    void setMenuAlpha(qreal, qreal) override {}
    void setHomeAndBackButtonsAlpha(qreal, qreal) override {}
    void setHeaderSecondaryButtonsAlpha(qreal) override {}
    qreal homeButtonVisibleBottomY() const override { return 0; }
    qreal headerBottomY() const override { return 0; }
    qreal leftVerticalMenuBottomY() const override { return 0; }
    qreal leftVerticalMenuTrailingX() const override { return 0; }
    qreal bottomHorizontalMenuTopY() const override { return 0; }
    qreal bottomHorizontalMenuHeight() const override { return 0; }
    qreal leftVerticalMenuTopY() const override { return 0; }
};

} // namespace ostrel
