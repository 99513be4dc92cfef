/*
 * Checks how Router turns a URL into a call on a registered endpoint or into a kind of failure.
 * SetUp binds one app pattern and two web patterns to separate recording endpoints, so a test can
 * tell which route won by seeing whose last match is set. Failures come back as results, and one
 * test passes such a result to the default failure handler to see what reaches the error delegate.
 */
#include "ui/navigation/Router.h"
#include "foundation/AppError.h"
#include "foundation/ErrorReporter.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

struct RecordingDelegate : ErrorReporterDelegate {
    std::vector<AppError> errors;
    void report(const AppError& error) override { errors.push_back(error); }
};

// Stores the match before looking at refuse, so a refused dispatch is recorded too. A null last
// means the endpoint was not reached.
struct RecordingEndpoint : RouteEndpoint {
    std::shared_ptr<const RouteMatch> last;
    std::optional<std::string> refuse;
    RouteDispatchResult dispatch(const std::shared_ptr<const RouteMatch>& match) override {
        last = match;
        return refuse ? RouteDispatchResult::failure(match, *refuse) : RouteDispatchResult::success(match);
    }
};

class RouterTest : public ::testing::Test {
protected:
    // The scheme has to be added first, because addRoute returns false for an unknown one. The
    // named pattern is registered ahead of /live on purpose, so that registration order alone
    // would pick the wrong route.
    void SetUp() override {
        router.addScheme(QStringLiteral("ostreltve"));
        router.addRoute(QStringLiteral("ostreltve"), QStringLiteral("/video/:video-id"), video);
        router.addWebRoute(QStringLiteral("/:show-title"), show);
        router.addWebRoute(QStringLiteral("/live"), live);
    }
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    ErrorReporter reporter{delegate};
    Router router{reporter, nullptr};
    std::shared_ptr<RecordingEndpoint> video = std::make_shared<RecordingEndpoint>();
    std::shared_ptr<RecordingEndpoint> show = std::make_shared<RecordingEndpoint>();
    std::shared_ptr<RecordingEndpoint> live = std::make_shared<RecordingEndpoint>();
};

TEST_F(RouterTest, AppLinkCarriesItsFirstSegmentAsHostAndNamedSegmentsWinOverQuery) {
    // QUrl parses "video" as the host and "/12345" as the path, so the router must put the host
    // back in front to match /video/:video-id. The query's video-id=9 loses to the 12345 in the
    // path, while resumeTime has no rival and passes through.
    auto result = router.route(QUrl(QStringLiteral("ostreltve://video/12345?resumeTime=30&video-id=9")));
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(video->last->parameter(QStringLiteral("video-id")), QStringLiteral("12345"));
    EXPECT_EQ(video->last->parameter(QStringLiteral("resumeTime")), QStringLiteral("30"));
    EXPECT_EQ(video->last->routePatternUsed, QStringLiteral("/video/:video-id"));
}

TEST_F(RouterTest, LiteralSegmentBeatsANamedOneRegisteredEarlier) {
    EXPECT_TRUE(router.route(QUrl(QStringLiteral("https://x/live"))).isSuccess());
    EXPECT_TRUE(live->last);
    EXPECT_FALSE(show->last);
}

TEST_F(RouterTest, BadLinksTakeTheFailurePath) {
    using Kind = RouteDispatchResult::Kind;
    // The second and third texts give a URL with an empty scheme, which counts as unsupported. The
    // fourth has a known scheme but four segments, and the app pattern has two.
    const std::vector<std::pair<QString, Kind>> cases{
        {QStringLiteral("trelletve://home"), Kind::unsupportedURLScheme},
        {QStringLiteral("no scheme at all"), Kind::unsupportedURLScheme},
        {QStringLiteral(""), Kind::unsupportedURLScheme},
        {QStringLiteral("ostreltve://nothing/here/at/all"), Kind::noRouteMatched},
        {QStringLiteral("javascript:alert(1)"), Kind::unsupportedURLScheme},
    };
    for (const auto& [text, kind] : cases) {
        const QUrl url(text);
        EXPECT_EQ(router.route(url).kind, kind) << text.toStdString();
        EXPECT_FALSE(router.canRoute(url)) << text.toStdString();
    }
}

TEST_F(RouterTest, RefusalIsReportedWithSecretsMasked) {
    video->refuse = "Signature not present";
    const QUrl url(QStringLiteral("ostreltve://video/1?sig=s3cret&email=a%40b.example"));
    auto result = router.route(url);
    ASSERT_EQ(result.kind, RouteDispatchResult::Kind::dispatchFailure);
    // The refusal reaches the handler as a result, together with the URL it came from. The
    // delegate must end up with exactly one error for the whole sequence.
    router.makeDefaultFailureHandler()->handleDispatchFailure(url, result);
    ASSERT_EQ(delegate->errors.size(), 1u);
    const AppError& error = delegate->errors[0];
    EXPECT_EQ(error.code(), ErrorCode::routerDispatchFailure);
    // The URL appears in several fields of the error, so they are joined and searched together;
    // masking just one would not pass.
    const std::string all = error.details() + error.userInfo().at("URL") + error.userInfo().at("RouteMatch");
    EXPECT_EQ(all.find("s3cret"), std::string::npos);
    EXPECT_EQ(all.find("a@b"), std::string::npos);
    EXPECT_NE(error.details().find(",errorMessage=Signature not present"), std::string::npos);
}

TEST_F(RouterTest, SchemeServedAgainLosesItsRoutesAndRemovalAnswersOnce) {
    EXPECT_TRUE(router.removeRoute(QStringLiteral("https"), QStringLiteral("/live")));
    EXPECT_FALSE(router.removeRoute(QStringLiteral("https"), QStringLiteral("/live")));
    router.addScheme(QStringLiteral("ostreltve"));
    // The answer is noRouteMatched, not unsupportedURLScheme: adding the scheme again empties its
    // routes but keeps the scheme itself known.
    EXPECT_EQ(router.route(QUrl(QStringLiteral("ostreltve://video/1"))).kind,
              RouteDispatchResult::Kind::noRouteMatched);
    EXPECT_FALSE(router.addRoute(QStringLiteral("pellamtve"), QStringLiteral("/home"), live));
}

} // namespace
