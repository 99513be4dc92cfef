// The wire vocabularies: exact names, every case's round trip, and the Adobe option set.

#include "analytics/AnswersVocabulary.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/OmnitureVocabulary.h"
#include "analytics/PlaybackVocabulary.h"

#include <gtest/gtest.h>

using namespace ostrel::analytics;

namespace {

/// Every case prints a raw string that parses back to a case printing the same string (the
/// first of two cases that share one).
template <class E> void expectRoundTrips(std::initializer_list<E> cases) {
    for (E value : cases) {
        const std::string_view raw = rawValue(value);
        const auto parsed = fromRaw<E>(raw);
        // The fatal assertion leaves the function before an empty result could be dereferenced
        // below. It needs a function that returns void.
        ASSERT_TRUE(parsed) << raw;
        EXPECT_EQ(rawValue(*parsed), raw);
    }
}

} // namespace

// Turns each (name, raw) entry of a vocabulary list into "E::name,", so a case added to a list is
// tested without a change here. Each block below must therefore define E as the enumeration its
// list belongs to.
#define OSTREL_TEST_CASE(name, raw) E::name,

TEST(Vocabularies, EveryCaseRoundTripsThroughItsRawString) {
    {
        using E = MixpanelProperty;
        expectRoundTrips<E>({OSTREL_MIXPANEL_PROPERTIES(OSTREL_TEST_CASE)});
    }
    {
        using E = MixpanelDeprecatedProperty;
        expectRoundTrips<E>({OSTREL_MIXPANEL_DEPRECATED_PROPERTIES(OSTREL_TEST_CASE)});
    }
    {
        using E = MixpanelValue;
        expectRoundTrips<E>({OSTREL_MIXPANEL_VALUES(OSTREL_TEST_CASE)});
    }
    {
        using E = OmnitureProperty;
        expectRoundTrips<E>({OSTREL_OMNITURE_PROPERTIES(OSTREL_TEST_CASE)});
    }
    {
        using E = OmnitureValue;
        expectRoundTrips<E>({OSTREL_OMNITURE_VALUES(OSTREL_TEST_CASE)});
    }
    {
        using E = AnswersProperty;
        expectRoundTrips<E>({OSTREL_ANSWERS_PROPERTIES(OSTREL_TEST_CASE)});
    }
}

#undef OSTREL_TEST_CASE

TEST(MixpanelVocabulary, NamesParseOnlyExactly) {
    EXPECT_EQ(fromRaw<MixpanelProperty>("Product"), MixpanelProperty::Product);
    // "Show" belongs to both vocabularies, so the template argument alone decides which one is
    // meant.
    EXPECT_NE(fromRaw<MixpanelProperty>("Show"), std::nullopt);
    EXPECT_NE(fromRaw<MixpanelValue>("Show"), std::nullopt);
    // The raw string rules, not the enumerator's name: the wire name ends in "Failures", the case
    // in "Failure".
    EXPECT_EQ(fromRaw<MixpanelProperty>("Total Ostrel Authentication Failures"),
              MixpanelProperty::TotalOstrelAuthenticationFailure);
    EXPECT_EQ(fromRaw<MixpanelValue>("How to Sign in"), MixpanelValue::MVPDHowToSignIn);
    // Parsing neither trims nor folds case: "Product" is accepted above, while "product", "
    // Product" and the empty string give nothing.
    for (const char* wrong : {"product", "Pending  MVPD", " Product", "How To Sign In", "sessionid", ""})
        EXPECT_EQ(fromRaw<MixpanelProperty>(wrong), std::nullopt) << wrong;
    // Some of these names differ by a single character, such as "$email" and "email", or
    // "$referrer" and "referrer", so mixing them up would write to another property.
    for (auto [property, raw] : {std::pair{MixpanelProperty::SessionId, "sessionID"},
                                 {MixpanelProperty::ControlGroup, "ControlGroup"},
                                 {MixpanelProperty::MPWeb, "mpweb"},
                                 {MixpanelProperty::Email, "email"},
                                 {MixpanelProperty::ProfileEmail, "$email"},
                                 {MixpanelProperty::Referrer, "$referrer"},
                                 {MixpanelProperty::DeeplinkReferrer, "referrer"},
                                 {MixpanelProperty::UTMSource, "utm_source"}})
        EXPECT_EQ(rawValue(property), raw);
    // Some cases are patterns completed by an argument, which may come first, as in "Harbour
    // Lights View", or last, as in "All Shows Page: Drama".
    EXPECT_EQ(key(MixpanelProperty::NameOfShowView, "Harbour Lights"), "Harbour Lights View");
    EXPECT_EQ(text(MixpanelValue::ShowListingPage, "Drama"), "All Shows Page: Drama");
}

TEST(OmnitureVocabulary, KeysValuesAndOptions) {
    // The enumerator's name is no guide to the key: the lowercased case name in the next check
    // doesn't parse.
    EXPECT_EQ(fromRaw<OmnitureProperty>("tve.passclientlessdevice"), OmnitureProperty::PassAuthenClientless);
    EXPECT_EQ(fromRaw<OmnitureProperty>("tve.passauthenclientless"), std::nullopt);
    // Homepage is written as "Featured", and its own name isn't accepted as an alias.
    EXPECT_EQ(fromRaw<OmnitureValue>("Featured"), OmnitureValue::Homepage);
    EXPECT_EQ(fromRaw<OmnitureValue>("Homepage"), std::nullopt);
    // The two sign-up values differ in their hyphen, which has to survive any tidying of the list.
    EXPECT_EQ(rawValue(OmnitureValue::SignUpEmail), "SIGN-UP EMAIL SUBMISSION");
    EXPECT_EQ(rawValue(OmnitureValue::SignUpConfirmation), "SIGN UP CONFIRMATION");

    using O = OmnitureContextData;
    // Options combine as bits: time with trial gives 5, binary 101, and standard is 0, the empty
    // set.
    EXPECT_EQ(int(O::time | O::trial), 5);
    EXPECT_EQ(int(O::standard), 0);
    EXPECT_EQ(int(unionOf({})), 0);
    // A repeated option counts once, since the union is a bitwise or.
    EXPECT_EQ(unionOf({O::time, O::adobePass, O::time}), O::time | O::adobePass);
    EXPECT_TRUE(contains(O::time | O::trial, O::trial));
    // contains asks for every bit of its second argument, so sharing trial alone isn't enough. For
    // the same reason the empty set, standard, is contained in time.
    EXPECT_FALSE(contains(O::time | O::trial, O::trial | O::adobePass));
    EXPECT_TRUE(contains(O::time, O::standard));
    // Subtraction clears the bits of the right side, and the exclusive or below drops trial
    // because both sides have it.
    EXPECT_EQ((O::time | O::trial) - O::time, O::trial);
    EXPECT_EQ((O::time | O::trial) & (O::trial | O::adobePass), O::trial);
    EXPECT_EQ((O::time | O::trial) ^ (O::trial | O::adobePass), O::time | O::adobePass);
}

TEST(AnswersVocabulary, ExactNames) {
    EXPECT_EQ(fromRaw<AnswersProperty>("contentName"), AnswersProperty::ContentName);
    // The wire name starts with a lower-case letter, and the capitalised form is refused.
    EXPECT_EQ(fromRaw<AnswersProperty>("ContentName"), std::nullopt);
    EXPECT_EQ(fromRaw<AnswersValue>("live"), std::nullopt);
    EXPECT_EQ(rawValue(AnswersProperty::LinearView), "Linear View");
}

// A video describes itself as the content model does: its show's short title, its length in
// whole minutes, and "Free" or "Entitled" from the windows open at the event's time.
TEST(MixpanelVocabulary, AVideoDescribesItselfByItsShowsShortTitleMinutesAndOpenWindows) {
    // The time is handed to attributes() and isFree() as a fixed number of seconds, so the windows
    // below are open or expired whenever the test runs.
    const double now = 1'800'000'000;
    const ostrel::AuthWindow open{.start = now - 3600, .end = now + 3600, .type = "tve"};
    const ostrel::AuthWindow openFree{.start = now - 3600, .end = now + 3600, .type = "free"};
    const ostrel::AuthWindow expired{.start = now - 7200, .end = now - 3600, .type = "tve"};
    AnalyticsVideo video;
    video.guid = "OST12-101-A1";
    video.title = "Harbour Lights";
    video.showTitle = "Blue Hour: The Series";
    video.showShortTitle = "Blue Hour";
    video.videoType = "Full Episode";
    video.entitlement = "tve";
    video.duration = 1320;
    const QVariantMap some = video.attributes(now);
    EXPECT_EQ(some.value("Video Detail: Video ID").toString(), "OST12-101-A1");
    EXPECT_EQ(some.value("Video Detail: Episode Title").toString(), "Harbour Lights");
    // Both titles of the show are set, and the short one wins.
    EXPECT_EQ(some.value("Show").toString(), "Blue Hour");
    // 1320 seconds are 22 whole minutes.
    EXPECT_EQ(some.value("Video Detail: Video Duration"), QVariant(qint64(22)));
    // Unset fields keep their key and carry a fixed text, so a reader of the event can tell
    // missing data from a missing property.
    for (const char* missing : {"Video Detail: Episode Number", "Season", "Genre"})
        EXPECT_EQ(some.value(missing).toString(), "Data Not Available") << missing;

    struct Case {
        const char* what;
        std::optional<std::string> type, entitlement;
        std::vector<ostrel::AuthWindow> tve, network;
        const char* written;
    };
    // For a full episode, in either letter case, the open windows decide and its own entitlement
    // is ignored: "free" with an open "tve" window gives Entitled. For a clip the windows are
    // ignored: "tve" gives Entitled despite an open free window, and no entitlement gives Free
    // despite an open "tve" window.
    const Case cases[] = {
        {"episode with an open provider window", "Full Episode", "free", {open}, {}, "Entitled"},
        {"episode whose provider windows expired", "Full Episode", "tve", {expired}, {}, "Free"},
        {"episode free by its network window", "Full Episode", "tve", {expired}, {openFree}, "Free"},
        {"episode entitled by its network window", "full episode", std::nullopt, {}, {open}, "Entitled"},
        {"clip by its own entitlement", "Clip", "tve", {}, {openFree}, "Entitled"},
        {"clip written Free", "Clip", "Free", {}, {}, "Entitled"},
        {"clip without one", "Clip", std::nullopt, {open}, {}, "Free"},
    };
    for (const Case& c : cases) {
        AnalyticsVideo v;
        v.videoType = c.type;
        v.entitlement = c.entitlement;
        v.tveWindows = c.tve;
        v.ostrelWindows = c.network;
        EXPECT_EQ(v.attributes(now).value("Entitlement").toString(), c.written) << c.what;
        // isFree() must agree with the written property, so the expectation is taken from the same
        // column.
        EXPECT_EQ(v.isFree(now), std::string(c.written) == "Free") << c.what;
    }

    // Minutes are rounded to the nearest, with halves going up: 89 s is 1.48 and gives 1, 90 s is
    // 1.5 and gives 2, 3599 s gives 60. A length of 29 s is written as 0, not as missing.
    for (auto [seconds, minutes] : {std::pair{89.0, 1}, {90.0, 2}, {29.0, 0}, {3599.0, 60}}) {
        AnalyticsVideo v;
        v.duration = seconds;
        EXPECT_EQ(v.attributes(now).value("Video Detail: Video Duration"), QVariant(qint64(minutes)))
            << seconds;
    }
    const QVariantMap none = AnalyticsVideo{}.attributes(now);
    // Even an empty video writes its full set of nine attributes. With no type, entitlement or
    // window it counts as Free.
    EXPECT_EQ(none.size(), 9);
    EXPECT_EQ(none.value("Video Detail: Video ID").toString(), "Data Not Available");
    EXPECT_EQ(none.value("Video Detail: Video Duration").toString(), "Data Not Available");
    EXPECT_EQ(none.value("Entitlement").toString(), "Free");
}
