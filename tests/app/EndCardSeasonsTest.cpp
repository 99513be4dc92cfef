// The end card's season numbers come back exactly once, however the shows service answers.
#include "app/PlayerEndCardSources.h"

#include "content/UserDataApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// Answers a show's request as the app's stored show details may: a stored copy, then the fetch's
/// own answer, success or failure.
class TwiceAnsweringShows : public test::FakeContentServer {
public:
    std::vector<Result<ShowDetail>> answers;
    void getShow(const std::string&, Completion<ShowDetail> done) override {
        for (const auto& answer : answers)
            done(answer);
    }
};

ShowDetail harbourLights() {
    ShowDetail detail;
    detail.show.id = "show-1";
    detail.show.urlAlias = "harbour-lights";
    detail.show.frontends = std::vector<std::string>{"tv"};
    return detail;
}

TEST(EndCardSeasons, AShowAnsweredTwiceTellsTheEndCardOnce) {
    const AppError offline = test::FakeContentServer::offline();
    struct Case {
        const char* name;
        std::vector<Result<ShowDetail>> answers;
    } cases[] = {
        {"stored copy, then a failed fetch", {harbourLights(), offline}},
        {"stored copy, then the fetched one", {harbourLights(), harbourLights()}},
        {"a failure, then a late copy", {offline, harbourLights()}},
        {"two failures", {offline, offline}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        FileUserDefaults defaults;
        ManualClock clock;
        TwiceAnsweringShows server;
        server.answers = c.answers;
        {
            test::UserDataApp app(dir.filePath("store.sqlite"), defaults, clock, server);
            int answers = 0;
            endCardSeasons(app.env)({"show-1", "harbour-lights", "Harbour Lights"},
                                    [&answers](const std::vector<std::optional<int>>&) { ++answers; });
            app.quiet();
            EXPECT_EQ(answers, 1);
        }
    }
}

} // namespace
} // namespace ostrel
