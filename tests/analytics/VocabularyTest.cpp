// The wire vocabularies: exact names, positions, and the Adobe option set.

#include "analytics/AnswersVocabulary.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/OmnitureVocabulary.h"
#include "analytics/PlaybackVocabulary.h"

#include <gtest/gtest.h>

using namespace ostrel::analytics;

TEST(MixpanelVocabulary, NamesParseOnlyExactlyAndKeepTheirPositions) {
    EXPECT_EQ(int(*fromRaw<MixpanelProperty>("Product")), 0);
    EXPECT_EQ(int(*fromRaw<MixpanelProperty>("Pending MVPD")), 190);
    EXPECT_EQ(int(*fromRaw<MixpanelValue>("Expired Session")), 117);
    EXPECT_EQ(int(*fromRaw<MixpanelDeprecatedProperty>("Days Since App Launch")), 2);
    EXPECT_EQ(int(*fromRaw<MixpanelProperty>("Show")), 51);
    EXPECT_EQ(int(*fromRaw<MixpanelValue>("Show")), 34);
    EXPECT_EQ(int(*fromRaw<MixpanelProperty>("MVPD")), 48);
    EXPECT_EQ(int(*fromRaw<MixpanelValue>("MVPD")), 110);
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
    EXPECT_EQ(int(*fromRaw<OmnitureProperty>("tve.module")), 33);
    EXPECT_EQ(int(*fromRaw<OmnitureValue>("Variable")), 44);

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

// A video describes itself as the content model does: its show's short title, its length in
// whole minutes, and "Free" or "Entitled" from the windows open at the event's time.
TEST(MixpanelVocabulary, AVideoDescribesItselfByItsShowsShortTitleMinutesAndOpenWindows) {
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
    EXPECT_EQ(some.value("Show").toString(), "Blue Hour");
    EXPECT_EQ(some.value("Video Detail: Video Duration"), QVariant(qint64(22)));
    for (const char* missing : {"Video Detail: Episode Number", "Season", "Genre"})
        EXPECT_EQ(some.value(missing).toString(), "Data Not Available") << missing;

    struct Case {
        const char* what;
        std::optional<std::string> type, entitlement;
        std::vector<ostrel::AuthWindow> tve, network;
        const char* written;
    };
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
        EXPECT_EQ(v.isFree(now), std::string(c.written) == "Free") << c.what;
    }

    for (auto [seconds, minutes] : {std::pair{89.0, 1}, {90.0, 2}, {29.0, 0}, {3599.0, 60}}) {
        AnalyticsVideo v;
        v.duration = seconds;
        EXPECT_EQ(v.attributes(now).value("Video Detail: Video Duration"), QVariant(qint64(minutes)))
            << seconds;
    }
    const QVariantMap none = AnalyticsVideo{}.attributes(now);
    EXPECT_EQ(none.size(), 9);
    EXPECT_EQ(none.value("Video Detail: Video ID").toString(), "Data Not Available");
    EXPECT_EQ(none.value("Video Detail: Video Duration").toString(), "Data Not Available");
    EXPECT_EQ(none.value("Entitlement").toString(), "Free");
}
