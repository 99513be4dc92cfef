/*
 * Checks the list of error definitions and the errors made from it: codes ascend without repeats
 * and convert back from their integers, and an error keeps the line on which it was made.
 */
#include "foundation/ErrorDefinitions.h"

#include <gtest/gtest.h>

#include <set>

using namespace ostrel;

TEST(ErrorDefinitions, OnePerCodeInCodeOrderNoneRetryable) {
    const auto all = AllErrorDefinitions::all();
    // Adding or dropping a definition means changing this number and the matching count of
    // distinct codes below.
    ASSERT_EQ(all.size(), 39u);
    std::set<int> codes;
    int previous = 0;
    for (const ErrorDefinition* def : all) {
        EXPECT_FALSE(def->retryIsPossible) << def->description();
        EXPECT_GT(rawValue(def->code), previous);
        previous = rawValue(def->code);
        codes.insert(rawValue(def->code));
        // Every code's raw value makes that code again.
        EXPECT_EQ(errorCodeFromInt(rawValue(def->code)), def->code);
    }
    EXPECT_EQ(codes.size(), 39u);
    EXPECT_EQ(AllErrorDefinitions::unknownUserIDError.summary, "Could not determine userID for current user");
    EXPECT_EQ(AllErrorDefinitions::adInstanceIndexOutOfRange.summary, "Ad Instance Index Out of Range");
}

TEST(ErrorDefinitions, ErrorRecordsItsOwnCallSite) {
    AppError first = AllErrorDefinitions::showNotAllowedInAppError.makeError();
    // Names the line just above. The two makeError calls must stay two lines apart with this one
    // between them, or the expected firstLine + 2 no longer fits.
    const unsigned firstLine = __LINE__ - 1;
    AppError second = AllErrorDefinitions::showNotAllowedInAppError.makeError();
    EXPECT_EQ(first.line(), firstLine);
    EXPECT_EQ(second.line(), firstLine + 2);
    EXPECT_NE(first.instanceId(), second.instanceId());
    const PlatformError form = first.platformError();
    EXPECT_EQ(form.domain, "showNotAllowedInAppError");
    EXPECT_EQ(form.code, 301);
    EXPECT_EQ(first.userInfo().at("Error Name"), "showNotAllowedInAppError");
    EXPECT_EQ(first.userInfo().count("Error Code"), 0u);
}
