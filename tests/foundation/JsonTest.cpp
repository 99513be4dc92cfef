#include "foundation/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(Json, KeepsIntegersApartFromFloatsAndExact) {
    auto doc = json::parse(R"({"a":3,"b":3.0,"c":9007199254740993,"s":"x","n":null})");
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(json::integer(*doc, "a"), 3);
    EXPECT_FALSE(json::integer(*doc, "b").has_value());
    EXPECT_EQ(json::number(*doc, "a"), 3.0);
    EXPECT_EQ(json::integer(*doc, "c"), 9007199254740993LL);
    EXPECT_FALSE(json::string(*doc, "n").has_value());
    EXPECT_FALSE(json::string(*doc, "missing").has_value());
}

TEST(Json, BadInputGivesParseErrorNeverThrows) {
    for (std::string_view bad : {"", "{", "{\"a\":", "[1,2", "nul", "\"unterminated"})
        EXPECT_EQ(json::parse(bad).error().code(), ErrorCode::serviceJSONParseError) << bad;
    std::string deep(100000, '[');
    EXPECT_EQ(json::parse(deep).error().code(), ErrorCode::serviceJSONParseError);
    EXPECT_TRUE(json::parse("null").ok());
    EXPECT_TRUE(json::parse("\"text\"").ok());
}
