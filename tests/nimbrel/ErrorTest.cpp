/*
 * Checks how NimbrelError values are built from the general form, from a refusal answer, from a
 * player failure code and from an HTTP failure, and which texts belong to the numbered domain
 * errors. The tests call static builders, then compare both the typed fields and the JSON message
 * carried along with them. The network status provider is static state shared by later tests, so
 * the test that sets it also clears it.
 */
#include "nimbrel/NimbrelError.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(NimbrelError, GeneralFormFillsContextAndLeavesProviderOutWhenEmpty) {
    NimbrelError::setNetworkStatusProvider([] { return true; });
    auto typed = NimbrelError::make(8, "HTTP Failure", "d", "", "TV-PG", std::nullopt, "404", "x",
                                    std::nullopt, std::nullopt, "Live");
    EXPECT_EQ(typed.message["Context"], "HTTP RUV Check Error");
    EXPECT_EQ(typed.message["NetworkStatus"], "Connected to Internet");
    // Without a provider, both the MvpdID and MaxRating keys are absent. The second error names a
    // provider, and there MaxRating is present even though its text is empty.
    EXPECT_FALSE(typed.message.contains("MvpdID"));
    EXPECT_FALSE(typed.message.contains("MaxRating"));
    EXPECT_EQ(typed.nimbrelContextString(), "NimbrelHTTPErrorContextPerformRUV");
    // A missing analytics code is printed as "(null)" and not left out of the string.
    EXPECT_NE(typed.nimbrelErrorString().find("OmnitureCode = (null)"), std::string::npos);

    auto untyped = NimbrelError::make(13, "C-101", std::nullopt, "lumencable", std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(untyped.message["Context"], "");
    EXPECT_EQ(untyped.message["MvpdID"], "lumencable");
    EXPECT_EQ(untyped.message["MaxRating"], "");
    NimbrelError::setNetworkStatusProvider(nullptr);
}

TEST(NimbrelError, RefusalCodesMapToTypesAnalyticsCodesAndTheReportRule) {
    struct Case {
        Json answer;
        std::int64_t type;
        std::optional<std::string> omniture;
        bool reported;
    };
    // The report flag does not follow the type: 354 and 351 are both type 16 with F6, yet only 354
    // is reported, and among type 12 codes 300 and 321 are reported while 380 is not. An answer
    // with no code at all falls back to type 12.
    const Case cases[] = {
        {{{"not_authorized_code", "354"}, {"mvpdId", "skylark"}}, 16, "F6", true},
        {{{"code", 351}}, 16, "F6", false},
        {{{"not_authorized_code", "380"}}, 12, std::nullopt, false},
        {{{"not_authorized_code", "300"}}, 12, "F3", true},
        {{{"not_authorized_code", "321"}}, 12, "F4", true},
        {Json::object(), 12, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto e = NimbrelError::fromUserInfo(c.answer);
        EXPECT_EQ(e.errorType, c.type) << c.answer.dump();
        // The error code is the same for each refusal; the service's own code, such as 354, is
        // kept in sourceErrorCode.
        EXPECT_EQ(e.errorCode, "C-107");
        EXPECT_EQ(e.omnitureCode, c.omniture) << c.answer.dump();
        EXPECT_EQ(NimbrelError::shouldReportError(c.answer), c.reported) << c.answer.dump();
        EXPECT_EQ(e.message["ResponseBody"], Json::object());
    }
    auto e = NimbrelError::fromUserInfo({{"not_authorized_code", "354"}, {"mvpdId", "skylark"}});
    EXPECT_EQ(e.message["MvpdID"], "skylark");
    EXPECT_EQ(e.sourceErrorCode, "354");
}

TEST(NimbrelError, PlayerFailuresPickCategoryAndFreeVideosDropTheAnalyticsCode) {
    auto paid = NimbrelError::playerFailure("-202", "geo", std::nullopt, std::nullopt, std::nullopt, "T",
                                            "123", false);
    // The double dash is right: the prefix "S-" is put before a code that carries its own minus
    // sign, so "-202" becomes "S--202".
    EXPECT_EQ(paid.errorCode, "S--202");
    EXPECT_EQ(paid.errorType, 5);
    EXPECT_EQ(paid.sourceErrorCode, "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_GEOZIP_RESTRICTION");
    EXPECT_EQ(paid.omnitureCode, "F4");
    EXPECT_EQ(paid.message["ContentType"], "VOD");
    auto free = NimbrelError::playerFailure("-202", {}, {}, {}, {}, {}, "#LIVE", true);
    // Cleared means an empty string, not an absent value: the same code -202 gives F4 when the
    // video is not free.
    EXPECT_EQ(free.omnitureCode, "");
    EXPECT_EQ(free.message["ContentType"], "Live");
    // Being free does not clear every analytics code: -999 still gives F9.
    EXPECT_EQ(NimbrelError::playerFailure("-999", {}, {}, {}, {}, {}, {}, true).omnitureCode, "F9");
    EXPECT_EQ(NimbrelError::playerFailure("-7", {}, {}, {}, {}, {}, {}, false).omnitureCode, "F8");
}

TEST(NimbrelErrorDomain, HasFortyFourTextsAndNothingBeyond) {
    EXPECT_EQ(nimbrelDomainError(32).localizedDescription, "Device location is not available");
    EXPECT_EQ(nimbrelErrorText(43), "Content distribution partner flag from config is not a string");
    // 43 is the last number with a text. For 44 a domain error can still be built, but its
    // userInfo is empty.
    EXPECT_FALSE(nimbrelErrorText(44));
    EXPECT_TRUE(nimbrelDomainError(44).userInfo.empty());
    auto http = NimbrelError::http(37, 6, "url", -1);
    EXPECT_EQ(http.errorType, 6);
    EXPECT_EQ(http.errorCode, "37");
    EXPECT_EQ(http.sourceErrorCode, "-1");
    EXPECT_EQ(http.message["Description"], "HTTP Connection Error");
}
