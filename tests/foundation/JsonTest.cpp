/*
 * Tests the JSON reader: typed lookups that give nothing when the type does not fit, parse errors
 * returned as values, and the stripping of control characters from text. Stripping applies to
 * string values at any depth shown, but not to member names.
 */
#include "foundation/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(Json, KeepsIntegersApartFromFloatsAndExact) {
    // The value of c is 2^53 + 1, which a double cannot hold, so reading it through floating point
    // would give a number ending in 992. The value of b is whole but written as a float, so it
    // does not count as an integer.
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
    // Unclosed brackets at great depth have to end as an ordinary parse error and not use up the
    // stack.
    std::string deep(100000, '[');
    EXPECT_EQ(json::parse(deep).error().code(), ErrorCode::serviceJSONParseError);
    EXPECT_TRUE(json::parse("null").ok());
    EXPECT_TRUE(json::parse("\"text\"").ok());
}

// Text from outside loses the control characters a label would draw as boxes; line breaks and
// tabs stay, emoji and other text pass untouched, and names are left as they came.
TEST(Json, TextValuesLoseControlCharactersButKeepLineBreaksTabsAndEmoji) {
    struct Case {
        const char* json;
        std::string read;
    };
    // Raw strings leave the escapes for the parser to decode. A carriage return is dropped while
    // the line feed after it stays. Only the escape character itself goes, so "[31m" remains as
    // text. U+0085 and U+009B are control characters and go, but U+00A0 is a space and stays.
    const Case cases[] = {
        {R"("Harbour\u0007 Lights\u0000")", "Harbour Lights"},
        {R"("one\r\ntwo\tthree")", "one\ntwo\tthree"},
        {R"("esc\u001b[31mred\u007f")", "esc[31mred"},
        {R"("next\u0085line \u009b")", "nextline "},
        {R"("Caf\u00e9 \u00a0 \ud83c\udfac \u2014")", "Caf\xc3\xa9 \xc2\xa0 \xf0\x9f\x8e\xac \xe2\x80\x94"},
    };
    for (const Case& c : cases) {
        auto doc = json::parse(c.json);
        ASSERT_TRUE(doc.ok()) << c.json;
        EXPECT_EQ(doc->get<std::string>(), c.read) << c.json;
    }
    auto nested =
        json::parse(R"({"data":[{"attributes":{"title":"A\u0008B","tags":["x\u0001"]}}],"k\u0001":1})");
    ASSERT_TRUE(nested.ok());
    EXPECT_EQ((*nested)["data"][0]["attributes"]["title"], "AB");
    EXPECT_EQ((*nested)["data"][0]["attributes"]["tags"][0], "x");
    EXPECT_TRUE(nested->contains("k\x01"));
}
