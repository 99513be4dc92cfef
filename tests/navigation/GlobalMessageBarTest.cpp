/*
 * Checks, through a table of cases, which text and button GlobalMessageBar::messageFor() picks for
 * a trial status, a profile flag and a number of credits.
 */
#include "screens/navigation/GlobalMessageBar.h"
#include "account/AuthenticationManager.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

TEST(GlobalMessageBarTest, MessageFollowsThePassStateAndCredits) {
    using M = GlobalMessageBar::Message;
    struct Case {
        const char* name;
        TrialStatus status;
        bool profile;
        long long credits;
        // The title comes in three parts with the spaces in the outer ones: "You have " + "2 full
        // episodes" + " left to watch free." An expected {} means that all the texts are empty.
        M expected;
    };
    // Shared by two rows: an unknown status gets the same message as an ended trial, even with 2
    // credits left.
    const M postTrial{"Sign in with your TV provider to keep watching.", {}, {}, "SIGN IN"};
    const Case cases[] = {
        {"before the pass",
         TrialStatus::PreTrial,
         false,
         3,
         {"Watch full episodes free with a profile.", {}, {}, "GET STARTED"}},
        {"one left",
         TrialStatus::InTrial,
         true,
         1,
         {"You have ", "1 full episode", " left to watch free.", "BROWSE SHOWS"}},
        {"two left",
         TrialStatus::InTrial,
         true,
         2,
         {"You have ", "2 full episodes", " left to watch free.", "BROWSE SHOWS"}},
        {"all used",
         TrialStatus::InTrial,
         true,
         0,
         {"You've used all 3 of your full episodes.", {}, {}, "SIGN IN"}},
        {"no profile user", TrialStatus::InTrial, false, 2, {}},
        {"after the pass", TrialStatus::PostTrial, true, 0, postTrial},
        {"unknown", TrialStatus::Unknown, true, 2, postTrial},
    };
    for (const Case& c : cases) {
        const M message = GlobalMessageBar::messageFor(c.status, c.profile, c.credits);
        // Comparing field by field makes a failure show which text differs, and c.name tells which
        // row.
        EXPECT_EQ(message.titleBefore, c.expected.titleBefore) << c.name;
        EXPECT_EQ(message.countPhrase, c.expected.countPhrase) << c.name;
        EXPECT_EQ(message.titleAfter, c.expected.titleAfter) << c.name;
        EXPECT_EQ(message.buttonText, c.expected.buttonText) << c.name;
    }
}

} // namespace
