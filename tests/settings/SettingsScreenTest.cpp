/*
 * Checks which rows a settings screen offers and what choosing one does. The row builder is tested
 * alone, as a plain function from inputs to two ordered lists; the controller is tested over a
 * fixture whose functions stand in for the app and record each call. The screen reads its inputs
 * through a function, so a change to the fixture shows only after the rows are built again. A fake
 * gate can run a feature at once, hold it for the test to run, or drop it, which separates asking
 * from doing.
 */
#include "SettingsController.h"
#include "SettingsRows.h"
#include "SettingsViewModel.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Keeps the order, so comparing the outcome checks the sequence of the rows as well as their
// presence.
std::vector<Setting> settingsOf(const std::vector<SettingsCellModel>& rows) {
    std::vector<Setting> out;
    for (const auto& row : rows)
        out.push_back(row.setting);
    return out;
}

TEST(SettingsRows, FollowSignInStateConfigurationAndChoices) {
    using S = Setting;
    struct Case {
        const char* name;
        SettingsRowInputs in;
        std::vector<Setting> modifiable;
        std::vector<Setting> information;
    };
    // Only the named fields are set; the rest keep their defaults, which the second case below
    // uses unchanged. That case lists the Nielsen row, so it is on unless switched off.
    SettingsRowInputs everything;
    everything.profileRowsOffered = true;
    everything.profileSignedIn = true;
    everything.providerSignedIn = true;
    SettingsRowInputs optedIn;
    optedIn.optedInToVideoServices = true;
    optedIn.showsDebugMenu = true;
    SettingsRowInputs noNielsen;
    noNielsen.nielsenEnabled = false;
    noNielsen.profileRowsOffered = true;
    // The table pins these rules: the two profile rows need profileRowsOffered and then swap with
    // the profile sign-in; the sign-in and sign-out rows swap with the provider sign-in; the video
    // services row comes with the sign-ins of the first case as well as with the opt-in of the
    // third.
    const Case cases[] = {
        {"signed in everywhere",
         everything,
         {S::openIDMSignOut, S::signOut, S::allowVideoOverCellular, S::contact},
         {S::faq, S::privacyPolicy, S::termsAndConditions, S::videoServices, S::nielsenOptOut}},
        {"signed out, no profile rows",
         {},
         {S::signIn, S::allowVideoOverCellular, S::contact},
         {S::faq, S::privacyPolicy, S::termsAndConditions, S::nielsenOptOut}},
        {"opted in, debug build",
         optedIn,
         {S::signIn, S::allowVideoOverCellular, S::contact},
         {S::faq, S::privacyPolicy, S::termsAndConditions, S::videoServices, S::nielsenOptOut, S::debug}},
        {"nielsen off, profile signed out",
         noNielsen,
         {S::registration, S::signIn, S::allowVideoOverCellular, S::contact},
         {S::faq, S::privacyPolicy, S::termsAndConditions}},
    };
    for (const Case& c : cases) {
        const SettingsRows rows = buildSettingsRows(c.in);
        EXPECT_EQ(settingsOf(rows.modifiable), c.modifiable) << c.name;
        EXPECT_EQ(settingsOf(rows.information), c.information) << c.name;
    }
}

TEST(SettingsRows, OnlyTheSignOutRowShowsTheLogoAndOnlyTheSwitchIsNotHighlightable) {
    SettingsRowInputs in;
    // Signed in, so that the sign-out row is in the list, and with video allowed, so that the
    // switch is on; otherwise the checks below would have no row that differs from the others.
    in.providerSignedIn = true;
    in.allowsVideoOverCellular = true;
    for (const auto& row : buildSettingsRows(in).modifiable) {
        // The comparison checks both directions at once: false for the sign-out row and true for
        // each other row.
        EXPECT_EQ(row.shouldHideMVPDButton, row.setting != Setting::signOut);
        EXPECT_EQ(row.isHighlightable(), row.setting != Setting::allowVideoOverCellular);
        EXPECT_EQ(row.isSwitchOn, row.setting == Setting::allowVideoOverCellular);
    }
    for (const char* name : {"faq", "allowVideoOverCellular", "openIDMSignOut"})
        EXPECT_EQ(settingName(*settingFromName(name)), name);
    // Names match by exact case, and an unknown one gives nothing instead of some default row.
    EXPECT_FALSE(settingFromName("Faq"));
    EXPECT_EQ(settingTitle(Setting::termsAndConditions), QStringLiteral("Terms of Use"));
}

/// A settings screen over inputs the test changes, recording what its actions were asked.
struct Fixture {
    // Read afresh whenever the screen asks, so a test may change it after the screen is made.
    SettingsRowInputs in;
    bool gateUsed = false;
    bool gatePasses = true;
    // Holds just the latest feature. A test empties it first when it wants to see whether another
    // one arrives.
    std::optional<std::function<void()>> heldFeature;
    std::vector<std::string> calls;
    // Each entry is the message with its buttons, and a button is a text with the function it
    // runs; the title is not kept.
    std::vector<std::pair<QString, std::vector<std::pair<QString, std::function<void()>>>>> alerts;
    bool stored = false;

    // The functions capture the fixture, so it must be declared before the screen and outlive it.
    std::unique_ptr<SettingsController> make(std::optional<Setting> routed = std::nullopt) {
        SettingsViewModel::Sources sources;
        sources.inputs = [this] { return in; };
        sources.storeCellular = [this](bool on) {
            stored = on;
            // Written back to the inputs too, so that rows built after storing show the new
            // position of the switch.
            in.allowsVideoOverCellular = on;
        };
        SettingsActions a;
        // Three outcomes: without a gate the feature runs here and now; with one that passes it is
        // held until the test runs it; with one that fails it is dropped, neither run nor kept.
        a.gated = [this](bool, std::function<void()> feature) {
            if (!gateUsed)
                return feature();
            if (gatePasses)
                heldFeature = std::move(feature);
        };
        a.openHelpPage = [this](WebPageKind page) {
            calls.push_back("page " + std::string(webPageKindName(page)));
        };
        a.openOptOutPage = [this] { calls.emplace_back("opt-out"); };
        a.openContactForm = [this] {
            calls.emplace_back("contact");
            return true;
        };
        a.signInWithProvider = [this] { calls.emplace_back("sign in"); };
        a.signOutOfProvider = [this] {
            calls.emplace_back("sign out");
            // Without this the rows built after signing out would still offer to sign out.
            in.providerSignedIn = false;
        };
        a.unlinkedBanner = [this] { calls.emplace_back("unlinked"); };
        a.signOutOfProfile = [this] { calls.emplace_back("profile sign out"); };
        a.providerDisplayName = [] { return std::optional<QString>(QStringLiteral("Lumen Cable")); };
        a.storedCellularChoice = [this] { return stored; };
        a.alert = [this](const QString&, const QString& message, auto buttons) {
            alerts.emplace_back(message, std::move(buttons));
        };
        return std::make_unique<SettingsController>(std::move(sources), std::move(a), QStringLiteral("4.2"),
                                                    QStringLiteral("118"), routed);
    }
};

TEST(SettingsScreen, GatedRowsRunOnlyOnceTheGatePasses) {
    // Each row beside the one call it should cause. The terms row is recorded as "page terms",
    // since the page kinds have names of their own.
    const std::pair<const char*, const char*> rows[] = {{"faq", "page faq"},
                                                        {"privacyPolicy", "page privacyPolicy"},
                                                        {"termsAndConditions", "page terms"},
                                                        {"videoServices", "page videoServices"},
                                                        {"contact", "contact"},
                                                        {"signIn", "sign in"}};
    for (const auto& [row, call] : rows) {
        // A new fixture for each row, so a feature held for the row before cannot satisfy the
        // checks.
        Fixture f;
        f.gateUsed = true;
        auto screen = f.make();
        screen->select(QString::fromLatin1(row));
        EXPECT_TRUE(f.calls.empty()) << row;
        ASSERT_TRUE(f.heldFeature) << row;
        (*f.heldFeature)();
        EXPECT_EQ(f.calls, std::vector<std::string>{call}) << row;
    }
    Fixture failed;
    failed.gateUsed = true;
    failed.gatePasses = false;
    auto screen = failed.make();
    screen->select(QStringLiteral("faq"));
    screen->select(QStringLiteral("contact"));
    // Two gated rows were chosen and both refused, so neither may have left a call.
    EXPECT_TRUE(failed.calls.empty());
    // The opt-out row is not gated.
    screen->select(QStringLiteral("nielsenOptOut"));
    EXPECT_EQ(failed.calls, std::vector<std::string>{"opt-out"});
}

TEST(SettingsScreen, AFeatureHeldByTheGateRunsNothingOnceTheScreenHasGone) {
    Fixture f;
    f.gateUsed = true;
    auto screen = f.make();
    screen->select(QStringLiteral("contact"));
    // The held function outlives the screen here. It must notice that by itself, because the
    // fixture it would write to is still alive and would record the call.
    screen.reset();
    ASSERT_TRUE(f.heldFeature);
    (*f.heldFeature)();
    EXPECT_TRUE(f.calls.empty());
}

TEST(SettingsScreen, TheCellularSwitchPassesTheGateOnlyToTurnOn) {
    Fixture f;
    f.gateUsed = true;
    auto screen = f.make();
    // Counts full resets of the rows, which make a view read the switch position again.
    QSignalSpy resets(screen->rows(), &QAbstractItemModel::modelReset);
    screen->toggleCellular(true);
    EXPECT_FALSE(f.stored) << "nothing is stored until the gate passes";
    // The viewer's tap has already moved the switch on display, while the stored value is still
    // off; the reset brings the two together again.
    EXPECT_GE(resets.count(), 1) << "the switch is put back meanwhile";
    (*f.heldFeature)();
    EXPECT_TRUE(f.stored);
    // A pair of section and row. It is used again at the end, which works because only the value
    // of the switch changes and not the set of rows.
    const auto path = screen->rows()->indexPath(Setting::allowVideoOverCellular);
    ASSERT_TRUE(path);
    EXPECT_TRUE(screen->rows()->cellModel(path->first, path->second)->isSwitchOn);
    // Emptied so that a feature found here after the next call could only come from turning the
    // switch off.
    f.heldFeature.reset();
    screen->toggleCellular(false);
    EXPECT_FALSE(f.heldFeature) << "turning it off never asks";
    EXPECT_FALSE(f.stored);
    // Changed elsewhere: the row follows when the app comes back.
    f.stored = true;
    // Set directly in the fixture, so the screen is not told and still shows the old position
    // until the app becomes active.
    f.in.allowsVideoOverCellular = true;
    screen->applicationDidBecomeActive();
    EXPECT_TRUE(screen->rows()->cellModel(path->first, path->second)->isSwitchOn);
}

TEST(SettingsScreen, ALinkedRowRunsOnceAtTheFirstAppearance) {
    Fixture f;
    auto screen = f.make(Setting::faq);
    EXPECT_TRUE(f.calls.empty());
    screen->appear();
    // A page can appear more than once; the second time must not queue the row again, or the page
    // would open twice.
    screen->appear();
    // The page may be showing because its stack is being shown: the row pushes once that is over.
    EXPECT_TRUE(f.calls.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls, std::vector<std::string>{"page faq"});
    // Still false after the row has run, so running it does not turn the animation on.
    EXPECT_FALSE(screen->animatesTransition());

    // A screen that goes before then runs nothing.
    Fixture gone;
    auto leaving = gone.make(Setting::termsAndConditions);
    leaving->appear();
    // Destroyed after the row was queued but before the event loop turned: the queued step has to
    // die with the screen.
    leaving.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.calls.empty());
}

TEST(SettingsScreen, SignOutConfirmsWithTheProviderNameAndRebuildsAtOnce) {
    Fixture f;
    f.in.providerSignedIn = true;
    auto screen = f.make();
    QSignalSpy updated(screen->rows(), &SettingsViewModel::updated);
    screen->select(QStringLiteral("signOut"));
    ASSERT_EQ(f.alerts.size(), 1U);
    EXPECT_EQ(f.alerts[0].first, QStringLiteral("Would you like to sign out from Lumen Cable?"));
    ASSERT_EQ(f.alerts[0].second.size(), 2U);
    // A button may come without a function when it has nothing to do, and calling an empty one
    // would throw. Button 1 cancels and button 0 confirms.
    if (f.alerts[0].second[1].second)
        f.alerts[0].second[1].second(); // "Cancel" changes nothing
    EXPECT_TRUE(f.calls.empty());
    f.alerts[0].second[0].second();
    // The order matters: the banner comes after the sign-out.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"sign out", "unlinked"}));
    // One rebuild for the whole confirmation, even though it makes two calls.
    EXPECT_EQ(updated.count(), 1);
    // The rows have swapped without another visit, so the inputs were read again after the
    // sign-out had changed them.
    EXPECT_TRUE(screen->rows()->indexPath(Setting::signIn));
    EXPECT_FALSE(screen->rows()->indexPath(Setting::signOut));
}

TEST(SettingsScreen, ASingleSignOnCanOnlyBeExplained) {
    Fixture sso;
    sso.in.providerSignedIn = true;
    // Built by hand because the shared fixture does not set providerTokenFromSingleSignOn. The
    // lambda is called on the spot, and what it captures refers to the fixture outside, so the
    // screen may use it later.
    auto ssoScreen = [&] {
        SettingsViewModel::Sources sources;
        sources.inputs = [&] { return sso.in; };
        SettingsActions a;
        a.providerTokenFromSingleSignOn = [] { return true; };
        a.signOutOfProvider = [&] { sso.calls.emplace_back("sign out"); };
        a.alert = [&](const QString&, const QString& message, auto buttons) {
            sso.alerts.emplace_back(message, std::move(buttons));
        };
        return std::make_unique<SettingsController>(std::move(sources), std::move(a), QString(), QString());
    }();
    ssoScreen->select(QStringLiteral("signOut"));
    ASSERT_EQ(sso.alerts.size(), 1U);
    EXPECT_TRUE(sso.alerts[0].first.contains(QStringLiteral("device's TV provider settings")));
    // A single button leaves no way to confirm, and choosing the row has signed nobody out.
    ASSERT_EQ(sso.alerts[0].second.size(), 1U);
    EXPECT_TRUE(sso.calls.empty());
}

TEST(SettingsViewModel, AnswersCountsAndRowsOnlyForItsTwoSections) {
    Fixture f;
    auto screen = f.make();
    SettingsViewModel& rows = *screen->rows();
    EXPECT_EQ(rows.sectionCount(), 2);
    // Default inputs mean signed out without profile rows: 3 rows to change and 4 of information.
    EXPECT_EQ(rows.settingsCount(0), 3);
    EXPECT_EQ(rows.settingsCount(1), 4);
    // A section just past the end or a negative one counts as empty; the caller need not check
    // first.
    EXPECT_EQ(rows.settingsCount(2), 0);
    EXPECT_EQ(rows.settingsCount(-1), 0);
    EXPECT_FALSE(rows.cellModel(5, 0));
    // Row 3 is one past the last of the three rows in section 0.
    EXPECT_FALSE(rows.cellModel(0, 3));
    EXPECT_FALSE(rows.indexPath(Setting::debug));
    EXPECT_EQ(rows.indexPath(Setting::faq), (std::pair{1, 0}));
    // The list model is flat and joins the sections: 3 + 4 = 7. Flat row 1 is the switch at
    // section 0, row 1, and flat row 3 is the first row of section 1.
    EXPECT_EQ(rows.rowCount(), 7);
    const QModelIndex switchRow = rows.index(1);
    EXPECT_EQ(rows.data(switchRow, SettingsViewModel::KindRole), QStringLiteral("toggle"));
    EXPECT_EQ(rows.data(rows.index(3), SettingsViewModel::SectionRole), 1);
    EXPECT_EQ(screen->version(), QStringLiteral("4.2"));
    EXPECT_EQ(screen->build(), QStringLiteral("118"));
}

} // namespace
} // namespace ostrel
