// TV-provider and single sign-on reports, the preview-pass funnel and the profile's pages,
// outcomes and errors.

#include "TrackerFixture.h"

#include "foundation/Log.h"

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::TrackerFixture;

// Sends two successes that differ in the single sign-on flag and in the context set between them.
// Without the flag Adobe gets tve.passauthensuccess, with it tve.passauthensso and tve.passsource;
// the EXPECT_FALSE checks keep the two shapes apart, so a change that sends both keys fails here.
TEST_F(TrackerFixture, AuthenticationSuccessDependsOnSingleSignOn) {
    tracker.providerSignIn().trackAuthenticateSuccess("northwind", "guid-1", false);
    Properties data = omniture->calls.back().data;
    EXPECT_EQ(data.value("tve.passauthensuccess").toString(), "true");
    EXPECT_FALSE(data.contains("tve.passsource"));
    EXPECT_EQ(last().event, "Authentication Success");
    // Compares the whole map, so a property added to this event fails the test until it is listed
    // here. Before setAuthContext has run the three context values read "Not Set", and the
    // password manager flag is false.
    EXPECT_EQ(last().properties, (Properties{{"Show", "Not Set"},
                                             {"Season", "Not Set"},
                                             {"Auth Type", "Not Set"},
                                             {"Password Manager", false}}));
    EXPECT_EQ(mixpanel->super.value("Token Type").toString(), "Not Apple SSO");
    EXPECT_EQ(mixpanel->super.value("Authenticated").toBool(), true);

    // The context and the flag are stored in the tracker and read by the next success, so both
    // setters must run before it.
    tracker.providerSignIn().setAuthContext(QStringLiteral("Harbour Lights"), QStringLiteral("2"),
                                            AuthenticationType::VODAsset);
    tracker.providerSignIn().setUsedPasswordManager(true);
    tracker.providerSignIn().trackAuthenticateSuccess("northwind", "guid-1", true);
    data = omniture->calls.back().data;
    EXPECT_EQ(data.value("tve.passsource").toString(), "Apple SSO");
    EXPECT_EQ(data.value("tve.passauthensso").toString(), "true");
    EXPECT_FALSE(data.contains("tve.passauthensuccess"));
    EXPECT_EQ(last().properties.value("Auth Type").toString(), "VOD Asset");
    EXPECT_EQ(last().properties.value("Password Manager").toBool(), true);
    EXPECT_EQ(mixpanel->super.value("Feature Use: Apple SSO").toBool(), true);
    EXPECT_EQ(mixpanel->peopleSet.value("MVPD").toString(), "northwind");
    // The count covers both kinds of success: one without single sign-on plus one with it gives 2.
    EXPECT_EQ(mixpanel->incremented("Total Authentication Success"), 2);
}

TEST_F(TrackerFixture, AdobePassResultsGoToAdobeOnly) {
    // The order of these four reports matters: the indexes 0 to 3 below pick the calls by
    // position.
    tracker.providerSignIn().trackAuthenticateFail("northwind");
    tracker.providerSignIn().trackAuthorizeFail("northwind", "g", "403");
    tracker.providerSignIn().trackStreamAuthSuccess("northwind", "g", "501", "");
    tracker.providerSignIn().trackSSOPermissionDenied();
    // Has to be checked before the picker page further down, which does send a Mixpanel event.
    EXPECT_TRUE(mixpanel->events.empty());
    // ASSERT rather than EXPECT, because the lines below index the calls and would read past the
    // end if one were absent.
    ASSERT_EQ(omniture->calls.size(), 4u);
    EXPECT_EQ(omniture->calls[0].data.value("tve.passauthen").toString(), "Not Authenticated");
    EXPECT_EQ(omniture->calls[1].data.value("tve.fail").toString(), "403");
    EXPECT_EQ(omniture->calls[2].name, "Adobe Pass:Stream Auth Success");
    EXPECT_EQ(omniture->calls[2].data.value("tve.homecallsign").toString(), "");
    EXPECT_EQ(omniture->calls[3].name, "Adobe Pass:SSO Permission:Don't Allow");
    // Checks the type, not the wording: the value must go out as text, so a bool would fail.
    EXPECT_EQ(omniture->calls[3].data.value("tve.passallow").typeId(), QMetaType::QString);

    // Unlike the four results above, this page load reaches both backends, as an event in Mixpanel
    // and as a call of type "state" in Adobe.
    tracker.providerSignIn().trackSSOMVPDPickerPage();
    EXPECT_EQ(last().event, "Page Load:Apple SSO MVPD Picker");
    EXPECT_EQ(omniture->calls.back().type, "state");
}

TEST_F(TrackerFixture, HowCanWeHelpNamesItsStateByTrialAndProvider) {
    // One row per combination of the two inputs. The provider decides KNOWN or UNKNOWN and the
    // earlier trial decides the ending, so {false, nullopt} gives "PROVIDER UNKNOWN - NEW" and
    // reports tve.passmvpd as "Unauthenticated".
    struct Case {
        bool previousTrial;
        std::optional<QString> provider;
        const char* state;
    };
    for (const Case& c : {Case{true, QStringLiteral("nw"), "PROVIDER KNOWN - PREVIOUS TRIAL"},
                          Case{true, std::nullopt, "PROVIDER UNKNOWN - PREVIOUS TRIAL"},
                          Case{false, QStringLiteral("nw"), "PROVIDER KNOWN - NEW"},
                          Case{false, std::nullopt, "PROVIDER UNKNOWN - NEW"}}) {
        tracker.providerSignIn().trackHowCanWeHelp(c.previousTrial, "501", c.provider, std::nullopt,
                                                   std::nullopt);
        EXPECT_EQ(omniture->calls.back().name, c.state);
        EXPECT_EQ(omniture->calls.back().data.value("tve.passmvpd").toString(),
                  c.provider.value_or("Unauthenticated"));
    }
    EXPECT_EQ(last().event, "How Can We Help");
}

// Walks one tracker through the funnel. Each check reads the most recent call or event, so it must
// stay directly behind the step it belongs to.
TEST_F(TrackerFixture, PreviewPassFunnel) {
    tracker.pass().trackTrialFork(true, "501", std::nullopt, std::nullopt);
    EXPECT_EQ(omniture->calls.back().name, "AUTHENTICATION / TRIAL FORK: CONTENT");
    EXPECT_EQ(omniture->calls.back().options, OmnitureContextData::time);
    EXPECT_EQ(last().event, "Auth Trial Fork Page:Content Driven");

    tracker.pass().trackTrialStart("501");
    EXPECT_EQ(omniture->calls.back().data.value("tve.contenthub").toString(), "AUTHENTICATION / TRIAL FORK");
    tracker.pass().trackTrialSubmitActivationEmail("501", true);
    EXPECT_EQ(omniture->calls.back().name, "SUBMIT ACTIVATION E-MAIL - RESUBMISSION");
    EXPECT_EQ(omniture->calls.back().data.value("tve.passnetwork").toString(), "Ostrel");
    tracker.pass().trackTrialSignUp("501");
    EXPECT_FALSE(omniture->calls.back().data.contains("tve.passnetwork"));

    // Accepting the terms writes to the Mixpanel profile but sends no event, which only a count
    // taken beforehand can show.
    const auto before = mixpanel->events.size();
    tracker.pass().trackTrialTermsAccepted("viewer@example.org");
    EXPECT_EQ(mixpanel->events.size(), before);
    EXPECT_EQ(mixpanel->peopleSet.value("Email Activated").toBool(), false);
    EXPECT_EQ(mixpanel->peopleSet.value("email").toString(), "viewer@example.org");
    tracker.pass().trackTrialLogIn();
    EXPECT_EQ(mixpanel->peopleSet.value("Email Activated").toBool(), true);

    auto v = video();
    v.showTitle = "Harbour Lights";
    // The fixture's video has season "2"; clearing it is what brings out the "Not Set" fallback.
    v.seasonNumber.reset();
    tracker.pass().trackCreditConfirmation(v);
    EXPECT_EQ(last().properties.value("Show").toString(), "Harbour Lights");
    EXPECT_EQ(last().properties.value("Season").toString(), "Not Set");
    EXPECT_EQ(last().properties.value("Ostrel Profile").toString(), "Free");
    // The false flag selects the general path in the Adobe name, while the Mixpanel event is named
    // without a path.
    tracker.pass().trackTrialWelcome(false, "501", std::nullopt);
    EXPECT_EQ(last().event, "Page Load:Auth Trial Welcome Screen");
    EXPECT_EQ(omniture->calls.back().name, "WELCOME - GENERAL PATH");
}

TEST_F(TrackerFixture, ProfilePagesCarryTheFlowAndTheCurrentProvider) {
    tracker.profile().trackSignInPage(QStringLiteral("Harbour Lights"), 3, AuthenticationType::OstrelLogin,
                                      Referrer::Favorites);
    EXPECT_EQ(last().properties.value("MVPD").toString(), "Unauthenticated");
    EXPECT_EQ(last().properties.value("Season").toInt(), 3);
    EXPECT_EQ(last().properties.value("Auth Type").toString(), "Ostrel Login");
    EXPECT_EQ(last().properties.value("$referrer").toString(), "Favorites");

    // The pages read the provider from Mixpanel's super properties, so writing it there is enough
    // to act as a signed-in viewer; nothing is passed to the page call.
    mixpanel->super.insert("MVPD", "northwind");
    tracker.profile().trackRegistrationPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(last().properties.value("MVPD").toString(), "northwind");
    // An absent season is sent as the text "Not Set", where a given one stays a number, but an
    // absent referrer drops its key altogether.
    EXPECT_EQ(last().properties.value("Season").toString(), "Not Set");
    EXPECT_FALSE(last().properties.contains("$referrer"));

    tracker.profile().trackFavoritesMarketingPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(last().properties.value("Page Name").toString(), "Favorites Marketing");
    // The remembered page name is that of the funnel and differs from the "Page Name" property the
    // event carries.
    EXPECT_EQ(tracker.lastTrackedPageName(), "Auth Funnel");

    tracker.profile().trackAcceptTermsPage(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(last().properties.value("Ostrel Sign In Type").toString(), "Facebook");
    tracker.profile().trackMarketingLandingPageLoad();
    EXPECT_EQ(last().properties.value("Auth Type").toString(), "Settings");
    tracker.profile().trackLoginBridgeNavOption("Link Provider Bridge", std::nullopt, 1, "Skip");
    EXPECT_EQ(last().event, "Click Action");
    EXPECT_EQ(last().properties.value("Nav Option").toString(), "Skip");
}

TEST_F(TrackerFixture, ProfileOutcomesAndErrors) {
    const AnalyticsUser user{"idm-1", "viewer@example.org", analytics::SignInType::facebook, 3};
    // Sent twice so that both counters, the running total in the super properties and the
    // increments on the profile, are shown to add up and not just to be set to 1.
    tracker.profile().trackOstrelAuthenticationSuccess(user, std::nullopt, std::nullopt, std::nullopt);
    tracker.profile().trackOstrelAuthenticationSuccess(user, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(mixpanel->super.value("Total Ostrel Authentication Success").toLongLong(), 2);
    EXPECT_EQ(mixpanel->incremented("Total Ostrel Authentication Success"), 2);
    EXPECT_EQ(mixpanel->super.value("Ostrel Sign In Type").toString(), "Facebook");

    tracker.profile().trackRegistrationSuccess(user, std::nullopt, std::nullopt, std::nullopt);
    // Exact equality works because the manual clock is not moved during the test.
    EXPECT_EQ(mixpanel->super.value("Ostrel Registration Date").toDateTime(), clock.now());
    tracker.profile().trackOstrelAuthenticationFailure(MixpanelValue::OpenIDMCredentialsError, std::nullopt,
                                                       1, std::nullopt, analytics::SignInType::email);
    EXPECT_EQ(last().properties.value("Failure Type").toString(), "Invalid Credentials");
    EXPECT_EQ(mixpanel->super.value("Total Ostrel Authentication Failures").toLongLong(), 1);

    tracker.profile().trackOstrelSignOut(analytics::SignInType::email);
    EXPECT_EQ(last().event, "Ostrel Sign Out");
    EXPECT_FALSE(last().properties.contains("Ostrel Sign Out Type"));
    tracker.profile().trackOstrelSignOut(analytics::SignInType::email, true);
    EXPECT_EQ(last().properties.value("Ostrel Sign Out Type").toString(), "Expired Session");

    // A timeout on the ottDevice type is dropped and the same call for email is sent, so the count
    // must be taken before the first one.
    const auto sent = mixpanel->events.size();
    tracker.profile().trackIDMSignInTimeout(analytics::SignInType::ottDevice);
    EXPECT_EQ(mixpanel->events.size(), sent);
    tracker.profile().trackIDMSignInTimeout(analytics::SignInType::email);
    EXPECT_EQ(last().properties.value("Error Description").toString(), "Sign In Timeout");
    EXPECT_EQ(last().properties.value("Ostrel Sign In Type").toString(), "Email");

    tracker.profile().trackOpenIDMFormError(MixpanelValue::OpenIDMEmailError,
                                            MixpanelValue::OpenIDMRegistration);
    EXPECT_EQ(last().properties.value("email").toString(), "Not Set");
    EXPECT_EQ(last().properties.value("Error Type").toString(), "Registration");
    tracker.profile().trackSignInError("Duplicate Email", 401, analytics::SignInType::email, std::nullopt);
    // A given code keeps its integer type; the IDM error further down shows that an absent one
    // becomes the text "Not Set".
    EXPECT_EQ(last().properties.value("Error Code").typeId(), QMetaType::Int);
    EXPECT_EQ(last().properties.value("Page Name").toString(), "Sign In");
    tracker.profile().trackIDMError("x", std::nullopt, analytics::SignInType::email, std::nullopt,
                                    Properties{{"email", "given"}});
    EXPECT_EQ(last().properties.value("Error Code").toString(), "Not Set");
    EXPECT_EQ(last().properties.value("email").toString(), "given");
    tracker.profile().trackFacebookRegistrationFailure("x", std::nullopt);
    EXPECT_EQ(last().properties.value("Page Name").toString(), "Registration - Facebook");
}
