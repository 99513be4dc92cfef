// The enjoyment question: when it is asked, and where each answer leads.

#include "app/RatingsManager.h"

#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "ui/modal/ModalStack.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// The product is 86,400,000 milliseconds and is worked out in int before it widens to qint64. It
// fits, but 25 days written the same way would pass the int limit of 2,147,483,647.
constexpr qint64 kDay = 24 * 60 * 60 * 1000;

// Managers built by make() share one defaults store, clock and modal stack, so a second manager
// carries on from what the first one stored.
class RatingsManagerTest : public ::testing::Test {
protected:
    void TearDown() override { modals.dismissAll(); }

    std::unique_ptr<RatingsManager> make(const QString& version = QStringLiteral("4.2")) {
        return std::make_unique<RatingsManager>(RatingsManager::Parts{
            defaults, clock, modals, urls, QStringLiteral("Ostrel Network App"), version,
            QUrl(QStringLiteral("https://apps.ostrel.example/app/id1000000000")),
            [this](const QString& answer) { answers.push_back(answer); }, [this] { ++feedbackForms; }});
    }
    /// Uses the app once a day until the question is up; answers how many uses that took.
    int useUntilAsked(RatingsManager& ratings) {
        // Needs an empty modal stack at the start, since an alert already up would be taken for
        // the question and answer 1. The clock does not move after the use that brings the
        // question, so whatever follows happens on the same day. Zero means that twenty daily uses
        // went by unasked.
        for (int use = 1; use <= 20; ++use) {
            ratings.appDidBecomeActive();
            if (modals.depth() > 0)
                return use;
            clock.advance(kDay);
        }
        return 0;
    }
    QString topTitle() const {
        return modals.data(modals.index(modals.depth() - 1), ModalStack::EntryRole)
            .toMap()
            .value(QStringLiteral("title"))
            .toString();
    }
    /// Chooses the button of the top alert whose title is `title`.
    void choose(const QString& title) {
        // The top alert is the last row of the model, hence depth() - 1.
        const QVariantMap entry =
            modals.data(modals.index(modals.depth() - 1), ModalStack::EntryRole).toMap();
        const QVariantList actions = entry.value(QStringLiteral("actions")).toList();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions[i].toMap().value(QStringLiteral("title")).toString() == title) {
                // The answer is given by position in the alert's own list of actions, so the index
                // must come from that list unfiltered.
                modals.answerAlert(entry.value(QStringLiteral("id")).toInt(), i);
                return;
            }
        }
        // FAIL() returns from this helper only; the calling test runs on to its next line.
        FAIL() << "no button " << title.toStdString();
    }

    FileUserDefaults defaults;
    ManualClock clock;
    ModalStack modals{nullptr};
    RecordingUrlOpener urls;
    std::vector<QString> answers;
    int feedbackForms = 0;
};

TEST_F(RatingsManagerTest, AskedOnlyAfterEnoughUsesAndDaysAndNeverOverAnotherPrompt) {
    auto ratings = make();
    modals.showAlert(Alert{QStringLiteral("Something else"), {}, {}});
    for (int use = 0; use < 6; ++use) {
        ratings->appDidBecomeActive();
        clock.advance(kDay);
    }
    EXPECT_EQ(modals.depth(), 1); // due, but another prompt is up
    modals.dismissAll();
    ratings->appDidBecomeActive();
    EXPECT_EQ(topTitle(), QStringLiteral("Enjoying Ostrel Network App?"));

    // Five uses within a day are not enough.
    modals.dismissAll();
    // A store of its own keeps the uses counted above out of this check, and the clock stands
    // still for all eight uses.
    FileUserDefaults fresh;
    RatingsManager early(
        {fresh, clock, modals, urls, QStringLiteral("App"), QStringLiteral("1"), {}, {}, {}});
    for (int use = 0; use < 8; ++use)
        early.appDidBecomeActive();
    EXPECT_EQ(modals.depth(), 0);
}

TEST_F(RatingsManagerTest, NotReallyDeclinesThisVersionAndOpensTheFeedbackForm) {
    auto ratings = make();
    ASSERT_EQ(useUntilAsked(*ratings), RatingsManager::kUsesBeforePrompt);
    choose(QStringLiteral("Not Really"));
    EXPECT_EQ(answers, std::vector<QString>{QStringLiteral("Trap - Not Really")});
    EXPECT_EQ(feedbackForms, 1);
    EXPECT_EQ(modals.depth(), 0);
    EXPECT_EQ(useUntilAsked(*ratings), 0);
    // The next version asks again.
    auto next = make(QStringLiteral("4.3"));
    // The first use is enough because the earlier uses and days are still in the shared defaults;
    // only the version differs.
    EXPECT_EQ(useUntilAsked(*next), 1);
}

TEST_F(RatingsManagerTest, YesOffersTheStoreAndEachAnswerIsCounted) {
    auto ratings = make();
    ASSERT_GT(useUntilAsked(*ratings), 0);
    choose(QStringLiteral("Yes!"));
    // "Yes!" puts up a second alert at once, and this answers that one.
    choose(QStringLiteral("Maybe Later"));
    EXPECT_EQ(answers, (std::vector<QString>{QStringLiteral("Trap - Yes"), QStringLiteral("Maybe Later")}));
    // Later means a few days later.
    EXPECT_EQ(useUntilAsked(*ratings), RatingsManager::kDaysBeforeReminder + 1);
    choose(QStringLiteral("Yes!"));
    choose(QStringLiteral("Rate the App"));
    EXPECT_EQ(answers.back(), QStringLiteral("Send to App Store"));
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0].host(), QStringLiteral("apps.ostrel.example"));
    EXPECT_EQ(useUntilAsked(*ratings), 0);
}

} // namespace
} // namespace ostrel
