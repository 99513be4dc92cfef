// The app's route table against a navigation that records what it was asked.

#include "app/RouteTable.h"
#include "app/ForcedUpdateAlert.h"
#include "foundation/ErrorReporter.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Router.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

struct RecordingNavigation : GlobalNavigation {
    std::set<Destination> registered{Destination::home, Destination::vodPlayer, Destination::shows,
                                     Destination::showDetail};
    std::vector<std::string> calls;
    std::optional<int> resumeFrom;
    QString guid;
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
    void dismissPresented(bool, std::function<void()>) override {}
    void navigateToMenuItem(MenuItem item, std::optional<NavigationOptions>, bool) override {
        calls.push_back("menu " + std::string(menuItemName(item)));
    }
    void navigateToMenuItem(MenuItem item, std::optional<Screen>, std::optional<NavigationOptions>,
                            bool) override {
        calls.push_back("menu " + std::string(menuItemName(item)));
    }
    void navigateToShowsMenuItem(Screen screen, std::optional<NavigationOptions>, bool) override {
        calls.push_back("shows+" + std::string(destinationName(screen.destination)));
    }
    void navigateToSettings(const QString&) override {}
    void resetUIStateToHomeAndPresent(Screen, bool, std::function<void()>) override {}
    bool presentInitialScreenIfNeeded() override { return false; }
    MenuPosition currentMenuPosition() const override { return MenuPosition::bottomHorizontal; }
    void navigateToVODPlayer(const QString& g, const QString&, bool, bool) override {
        calls.push_back("vod");
        guid = g;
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

class RouteTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRoutes(router, Brand::Ostrel, {navigation, [this] { return allowed; }});
    }
    RouteDispatchResult route(const char* link) { return router.route(QUrl(QString::fromLatin1(link))); }

    RecordingNavigation navigation;
    bool allowed = true;
    ErrorReporter reporter{nullptr};
    Router router{reporter, &navigation};
};

TEST_F(RouteTableTest, VideoLinksPickTheGuidAndReadThePosition) {
    struct Case {
        const char* link;
        const char* guid;
        std::optional<int> resume;
    };
    const Case cases[] = {
        {"ostreltve://video/abc_ANV_12345", "12345", std::nullopt},
        {"ostreltve://video/12345", "12345", std::nullopt},
        {"ostreltve://video/a_b_ANV_c", "c", std::nullopt},
        {"ostreltve://video/9?resumeTime=90", "9", 90},
        {"ostreltve://video/9?resumeTime=abc", "9", std::nullopt},
        {"ostreltve://video/9?resumeTime=-5", "9", std::nullopt},
        {"https://ostrel.example/video/7", "7", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(route(c.link).isSuccess()) << c.link;
        EXPECT_EQ(navigation.guid, QString::fromLatin1(c.guid)) << c.link;
        EXPECT_EQ(navigation.resumeFrom, c.resume) << c.link;
    }
}

TEST_F(RouteTableTest, PlaybackNotAllowedLandsHome) {
    allowed = false;
    EXPECT_TRUE(route("ostreltve://video/1").isSuccess());
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"menu home"});
}

TEST_F(RouteTableTest, UnregisteredDestinationsAndMissingParametersFail) {
    const std::pair<const char*, const char*> cases[] = {
        {"ostreltve://schedule", "schedule could not be created"},
        {"ostreltve://search", "search could not be created"},
        {"ostreltve://authfork", "AuthForkViewController could not be created"},
        {"ostreltve://live", "PlayerViewController could not be created"},
        {"ostreltve://activate?email=a%40b.example", "Signature not present"},
        {"ostreltve://activate?sig=x", "Email not present"},
    };
    for (const auto& [link, message] : cases) {
        const auto result = route(link);
        EXPECT_EQ(result.kind, RouteDispatchResult::Kind::dispatchFailure) << link;
        EXPECT_EQ(result.message, message) << link;
    }
    EXPECT_TRUE(navigation.calls.empty());
}

TEST_F(RouteTableTest, ShowLinksPushTheShowOverTheListingWithTheirSegments) {
    EXPECT_TRUE(route("ostreltve://shows/some-show/3/clips").isSuccess());
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"shows+showDetail"});
    EXPECT_EQ(navigation.lastParameters.value("season-number").toString(), "3");
    EXPECT_EQ(navigation.lastParameters.value("video-type").toString(), "clips");
    EXPECT_TRUE(route("ostreltve://series").isSuccess());
    EXPECT_EQ(navigation.lastParameters.value("filter").toString(), "current");
}

TEST(ForcedUpdateLinkTest, OnlyWebLinksLeaveTheApp) {
    EXPECT_TRUE(isSafeWebLink(QUrl("https://store.example/app")));
    EXPECT_TRUE(isSafeWebLink(QUrl("http://store.example")));
    for (const char* refused :
         {"file:///etc/passwd", "store.example/app", "javascript:alert(1)", "https://", ""})
        EXPECT_FALSE(isSafeWebLink(QUrl(QString::fromLatin1(refused)))) << refused;
}

} // namespace
} // namespace ostrel
