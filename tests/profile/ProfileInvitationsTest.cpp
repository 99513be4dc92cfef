// The landing page and the favourites invitation: the flow they open in their place carries
// the right context; and the legal line's links.

#include "LegalText.h"
#include "ProfileInvitationControllers.h"
#include "ProfileRegistrationController.h"
#include "ProfileRig.h"
#include "ProfileSignInController.h"

namespace ostrel::testing {
namespace {

using Invitations = ProfileRig;

// These tests follow what the two invitation screens pass on when another screen takes their
// place: the delegate, the referrer, the show and the season. Each opens its screen on a flow,
// taps one way out, lets the change settle, then reads the screen that replaced it. The legal text
// needs no flow and is tested as plain data, by the runs it splits into.
TEST_F(Invitations, TheLandingPageHandsItsStarterToTheFlowItOpens) {
    for (bool signIn : {false, true}) {
        SCOPED_TRACE(signIn ? "sign in" : "get started");
        // Made anew in each pass, so the single cancellation expected at the end belongs to that
        // pass.
        Starter starter;
        flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
        screens->presentValueProp(*flow, starter.delegate);
        auto* landing = top<ProfileValuePropController>();
        ASSERT_TRUE(landing);
        EXPECT_TRUE(landing->line3().contains(QStringLiteral("25"))) << landing->line3().toStdString();
        if (signIn)
            landing->tapSignIn();
        else
            landing->getStarted();
        settle();
        ASSERT_EQ(flow->depth(), 1) << "the next screen takes its place";
        ProfileScreen* next = flow->top();
        // Both ways out carry the same referrer, even the one that leads to sign-in.
        EXPECT_EQ(next->origin(), analytics::Referrer::Registration);
        EXPECT_EQ(next->authType(), AuthenticationType::OstrelLogin);
        EXPECT_EQ(next->signInDelegate(), starter.delegate);
        if (signIn)
            EXPECT_TRUE(qobject_cast<ProfileSignInController*>(next)->showingForValuePropNavigation());
        else
            EXPECT_TRUE(qobject_cast<ProfileRegistrationController*>(next));
        // The flow it opened reports to the landing page's starter.
        next->dismissAndCancelSignIn();
        settle();
        EXPECT_EQ(starter.cancelled, 1);
    }
}

// Show and season travel through unchanged, but the origin does not: it goes in as the show's page
// and comes out as registration.
TEST_F(Invitations, TheFavouritesInvitationCarriesItsShowAndSeason) {
    analytics::ReferralProperties referral;
    referral.show = "Harbour Lights";
    referral.season = 2;
    referral.origin = analytics::Referrer::ShowHomePage;
    screens->presentFavoritesInvitation(*flow, referral);
    auto* invitation = top<FavoritesInvitationController>();
    ASSERT_TRUE(invitation);
    EXPECT_TRUE(invitationShown);
    invitation->signUp();
    // A double tap: with the depth still at one, the second call opened no further screen.
    invitation->signUp();
    settle();
    ASSERT_EQ(flow->depth(), 1);
    auto* registration = top<ProfileRegistrationController>();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->show(), QStringLiteral("Harbour Lights"));
    EXPECT_EQ(registration->season(), 2);
    EXPECT_EQ(registration->origin(), analytics::Referrer::Registration);
    // The invitation was opened without a starter, so registration must manage with a null
    // delegate.
    EXPECT_FALSE(registration->signInDelegate());

    // This flow's callback records the closing before it calls `done`, which is how the test sees
    // that closing the invitation ends the whole flow.
    flow = std::make_unique<ProfileFlow>([this](std::function<void()> done) {
        flowClosed = true;
        done();
    });
    // An invitation without a referral must open and close as well.
    screens->presentFavoritesInvitation(*flow, std::nullopt);
    top<FavoritesInvitationController>()->close();
    settle();
    EXPECT_TRUE(flowClosed);
}

// The links are found by searching the sentence for each phrase, so a translation may place them
// anywhere.
TEST(LegalText, LinksAreThePhrasesFoundInTheText) {
    const QUrl terms(QStringLiteral("http://t")), privacy(QStringLiteral("http://p")),
        video(QStringLiteral("http://v"));
    const LegalText legal(QStringLiteral("Read the Terms of Use, Privacy Policy and Video Viewing Policy."),
                          QStringLiteral("Terms of Use"), QStringLiteral("Privacy Policy"),
                          QStringLiteral("Video Viewing Policy"), terms, privacy, video);
    // Writes the runs as one line, with `@` before a link and `*` before a pressed one. Pressed is
    // tested first, so a pressed run shows `*` whether or not it still has an address.
    auto describe = [](const std::vector<LegalText::Run>& runs) {
        QStringList out;
        for (const auto& r : runs)
            out << (r.pressed ? "*" : r.url.isEmpty() ? "" : "@") + r.text;
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(describe(legal.runs()),
              "Read the |@Terms of Use|, |@Privacy Policy| and |@Video Viewing Policy|.");
    // The tapped link is drawn pressed, as text; the other two stay links.
    EXPECT_EQ(describe(legal.runs(LegalText::Link::privacy)),
              "Read the |@Terms of Use|, |*Privacy Policy| and |@Video Viewing Policy|.");
    EXPECT_EQ(legal.linkFor(video), LegalText::Link::videoServices);
    // An address that is none of the three gives no link rather than a default one.
    EXPECT_EQ(legal.linkFor(QUrl(QStringLiteral("http://elsewhere"))), std::nullopt);

    // A translation without one phrase keeps that part plain; the packaged text has all three.
    const LegalText missing(QStringLiteral("Accept the Terms of Use."), QStringLiteral("Terms of Use"),
                            QStringLiteral("Privacy Policy"), QStringLiteral("Video Viewing Policy"), terms,
                            privacy, video);
    EXPECT_EQ(describe(missing.runs()), "Accept the |@Terms of Use|.");
    // Guards the packaged strings themselves: if a phrase no longer matched the sentence word for
    // word, its link would vanish silently and the count would fall below three.
    const auto packaged = LegalText::fromStrings(terms, privacy, video).runs();
    EXPECT_EQ(std::count_if(packaged.begin(), packaged.end(), [](const auto& r) { return !r.url.isEmpty(); }),
              3);
}

} // namespace
} // namespace ostrel::testing
