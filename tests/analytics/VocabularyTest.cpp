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
        ASSERT_TRUE(parsed) << raw;
        EXPECT_EQ(rawValue(*parsed), raw);
    }
}

} // namespace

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
    EXPECT_NE(fromRaw<MixpanelProperty>("Show"), std::nullopt);
    EXPECT_NE(fromRaw<MixpanelValue>("Show"), std::nullopt);
    EXPECT_EQ(fromRaw<MixpanelProperty>("Total Ostrel Authentication Failures"),
              MixpanelProperty::TotalOstrelAuthenticationFailure);
    EXPECT_EQ(fromRaw<MixpanelValue>("How to Sign in"), MixpanelValue::MVPDHowToSignIn);
    for (const char* wrong : {"product", "Pending  MVPD", " Product", "How To Sign In", "sessionid", ""})
        EXPECT_EQ(fromRaw<MixpanelProperty>(wrong), std::nullopt) << wrong;
    for (auto [property, raw] : {std::pair{MixpanelProperty::SessionId, "sessionID"},
                                 {MixpanelProperty::ControlGroup, "ControlGroup"},
                                 {MixpanelProperty::MPWeb, "mpweb"},
                                 {MixpanelProperty::Email, "email"},
                                 {MixpanelProperty::ProfileEmail, "$email"},
                                 {MixpanelProperty::Referrer, "$referrer"},
                                 {MixpanelProperty::DeeplinkReferrer, "referrer"},
                                 {MixpanelProperty::UTMSource, "utm_source"}})
        EXPECT_EQ(rawValue(property), raw);
    EXPECT_EQ(key(MixpanelProperty::NameOfShowView, "Harbour Lights"), "Harbour Lights View");
    EXPECT_EQ(text(MixpanelValue::ShowListingPage, "Drama"), "All Shows Page: Drama");
}

TEST(OmnitureVocabulary, KeysValuesAndOptions) {
    EXPECT_EQ(fromRaw<OmnitureProperty>("tve.passclientlessdevice"), OmnitureProperty::PassAuthenClientless);
    EXPECT_EQ(fromRaw<OmnitureProperty>("tve.passauthenclientless"), std::nullopt);
    EXPECT_EQ(fromRaw<OmnitureValue>("Featured"), OmnitureValue::Homepage);
    EXPECT_EQ(fromRaw<OmnitureValue>("Homepage"), std::nullopt);
    EXPECT_EQ(rawValue(OmnitureValue::SignUpEmail), "SIGN-UP EMAIL SUBMISSION");
    EXPECT_EQ(rawValue(OmnitureValue::SignUpConfirmation), "SIGN UP CONFIRMATION");

    using O = OmnitureContextData;
    EXPECT_EQ(int(O::time | O::trial), 5);
    EXPECT_EQ(int(O::standard), 0);
    EXPECT_EQ(int(unionOf({})), 0);
    EXPECT_EQ(unionOf({O::time, O::adobePass, O::time}), O::time | O::adobePass);
    EXPECT_TRUE(contains(O::time | O::trial, O::trial));
    EXPECT_FALSE(contains(O::time | O::trial, O::trial | O::adobePass));
    EXPECT_TRUE(contains(O::time, O::standard));
    EXPECT_EQ((O::time | O::trial) - O::time, O::trial);
    EXPECT_EQ((O::time | O::trial) & (O::trial | O::adobePass), O::trial);
    EXPECT_EQ((O::time | O::trial) ^ (O::trial | O::adobePass), O::time | O::adobePass);
}

TEST(AnswersVocabulary, ExactNames) {
    EXPECT_EQ(fromRaw<AnswersProperty>("contentName"), AnswersProperty::ContentName);
    EXPECT_EQ(fromRaw<AnswersProperty>("ContentName"), std::nullopt);
    EXPECT_EQ(fromRaw<AnswersValue>("live"), std::nullopt);
    EXPECT_EQ(rawValue(AnswersProperty::LinearView), "Linear View");
}

TEST(MixpanelVocabulary, AVideoNamesItsMissingTextsAndLeavesOutWhatItLacks) {
    AnalyticsVideo video;
    video.guid = "OST12-101-A1";
    video.title = "Harbour Lights";
    video.showTitle = "Blue Hour";
    video.duration = 1320;
    const QVariantMap some = mixpanelAttributes(video);
    EXPECT_EQ(some.value("Video Detail: Video ID").toString(), "OST12-101-A1");
    EXPECT_EQ(some.value("Video Detail: Episode Title").toString(), "Harbour Lights");
    EXPECT_EQ(some.value("Show").toString(), "Blue Hour");
    EXPECT_EQ(some.value("Video Detail: Video Duration").toDouble(), 1320);
    for (const char* missing : {"Video Detail: Episode Number", "Season", "Video Detail: Video Type"})
        EXPECT_EQ(some.value(missing).toString(), "Data Not Available") << missing;
    EXPECT_FALSE(some.contains("Genre"));
    EXPECT_FALSE(some.contains("Entitlement"));
    const QVariantMap none = mixpanelAttributes(AnalyticsVideo{});
    EXPECT_EQ(none.value("Video Detail: Video ID").toString(), "Data Not Available");
    EXPECT_FALSE(none.contains("Video Detail: Video Duration"));
}
