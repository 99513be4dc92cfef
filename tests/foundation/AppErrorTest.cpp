/*
 * Checks the lookup of error codes and the errors that ErrorDefinition::makeError builds. A
 * definition supplies code and summary, the call adds details and a cause, and the result is read
 * back as a user info map, a description text and a platform error. Causes may be another
 * AppError, which forms a chain, or a PlatformError.
 */
#include "foundation/AppError.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(ErrorCode, FromIntFindsOnlyTableValues) {
    EXPECT_EQ(errorCodeFromInt(301), ErrorCode::showNotAllowedInAppError);
    EXPECT_EQ(errorCodeFromInt(1000), ErrorCode::unknownUserIDError);
    // Numbers that no code uses must give no value, not an enum value without a name.
    for (int raw : {0, 99, 105, 209, 306, 404, 502, 601, 909, 999})
        EXPECT_FALSE(errorCodeFromInt(raw).has_value()) << raw;
    EXPECT_EQ(errorCodeName(ErrorCode::adPodMissingNumberofAds), "adPodMissingNumberofAds");
}

TEST(AppError, WithoutCauseHasNilRootCauseAndNoDetails) {
    const ErrorDefinition def{ErrorCode::dataModelError, "Data Model error"};
    EXPECT_EQ(def.description(), "ErrorDefinition{errorCode=500,errorName=dataModelError,summary=Data Model "
                                 "error,retryIsPossible=false}");
    AppError e = def.makeError();
    EXPECT_EQ(e.summary(), "Data Model error");
    EXPECT_EQ(e.instanceId().size(), 36u);
    // Without a cause the code entry reads "nil", while the domain entry is absent altogether.
    EXPECT_EQ(e.userInfo().at(AppError::kRootCauseCode), "nil");
    EXPECT_EQ(e.userInfo().count(AppError::kRootCauseDomain), 0u);
    // The entry names the file that called makeError, without its directories.
    EXPECT_EQ(e.userInfo().at(AppError::kFile), "AppErrorTest.cpp");
    const std::string d = e.description();
    EXPECT_EQ(d.find(",details="), std::string::npos);
    EXPECT_NE(d.find(",rootCauseError=nil,rootCauseDescription=nil"), std::string::npos);
    // Summary and details are joined by a space, which stays even when there are no details.
    EXPECT_EQ(e.platformError().localizedDescription, "Data Model error ");
    // An empty summary is an override and is kept; only nullopt falls back to the definition's.
    EXPECT_EQ(def.makeError(std::string()).summary(), "");
}

TEST(AppError, ChainsCausesAndFindsDeepCodes) {
    const ErrorDefinition a{ErrorCode::serviceOther, "A"}, b{ErrorCode::serviceNoData, "B"},
        c{ErrorCode::serviceAPIError, "C"};
    AppError errC = c.makeError();
    AppError errB = b.makeError(std::nullopt, "b", errC);
    AppError errA = a.makeError(std::nullopt, "a", errB);
    // The search goes down the whole chain, here from A through B to C, but leaves out the error's
    // own code, as the next check shows.
    EXPECT_TRUE(errA.hasRootCause(ErrorCode::serviceAPIError));
    EXPECT_FALSE(errA.hasRootCause(ErrorCode::serviceOther));
    EXPECT_EQ(errA.userInfo().at(AppError::kRootCauseDescription), errB.description());
    EXPECT_NE(errA.instanceId(), errB.instanceId());

    AppError net = a.makeError(std::nullopt, {}, PlatformError{"NSURLErrorDomain", -1009, {}, "offline"});
    EXPECT_EQ(net.userInfo().at(AppError::kRootCauseCode), "-1009");
    EXPECT_EQ(net.userInfo().count(AppError::kRootCauseLineNumber), 0u);
    // The platform error itself is kept, for callers that decide by its domain and code.
    ASSERT_TRUE(net.rootCausePlatformError());
    EXPECT_EQ(net.rootCausePlatformError()->domain, "NSURLErrorDomain");
    EXPECT_EQ(net.rootCausePlatformError()->code, -1009);
    EXPECT_FALSE(errA.rootCausePlatformError());
}

TEST(AppError, UserInfoKeysByExactTextAndCallerKeysStayOutOfTheDescription) {
    EXPECT_EQ(userInfoKeyFromText("Root Cause File name"), UserInfoKey::RootCauseErrorFilename);
    // The match is case-sensitive: "Name" instead of "name" finds nothing.
    EXPECT_FALSE(userInfoKeyFromText("Root Cause File Name"));
    EXPECT_FALSE(userInfoKeyFromText("instance id"));
    AppError e = ErrorDefinition{ErrorCode::unrouteableURL, "Link is not valid"}.makeError(std::nullopt, "d");
    e.setUserInfo("URL", "ostreltve://show/x");
    e.setUserInfo(UserInfoKey::ErrorCode, "100");
    EXPECT_EQ(e.platformError().userInfo.at("URL"), "ostreltve://show/x");
    // The enum key and its text lead to the same entry.
    EXPECT_EQ(e.userInfo().at("Error Code"), "100");
    EXPECT_EQ(e.description().find("ostreltve"), std::string::npos);
    EXPECT_EQ(e.platformError().localizedDescription, "Link is not valid d");
}
