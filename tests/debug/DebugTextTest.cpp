/*
 * Pins down the text conversions behind the debug screens: numbers and configuration values turned
 * into display text, typed text parsed back into numbers, and a station's details composed for its
 * tile. Parsing is strict and yields no value on a bad input, while formatting gives a text for
 * each value tried, including NaN, null and absent optionals.
 */
#include "screens/debug/DebugText.h"
#include "screens/debug/StationTile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace ostrel {
namespace {

TEST(DebugText, DecimalTextAddsAPointToWholeNumbers) {
    // A value whose text has neither point nor exponent gains ".0": 2 becomes "2.0", but 1e+300
    // stays as it is. Negative zero keeps its sign.
    const std::pair<double, const char*> cases[] = {{0.85, "0.85"},       {2, "2.0"},        {0.734, "0.734"},
                                                    {-74.006, "-74.006"}, {1e300, "1e+300"}, {34.0, "34.0"},
                                                    {-0.0, "-0.0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(decimalText(value), QString::fromLatin1(text)) << text;
    EXPECT_EQ(decimalText(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(decimalText(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(DebugText, NumbersParseOnlyWhenTheWholeTextIsOne) {
    EXPECT_EQ(parseDecimal("40.7"), 40.7);
    EXPECT_EQ(parseDecimal("-74.0"), -74.0);
    EXPECT_EQ(parseDecimal("1e3"), 1000.0);
    for (const char* bad : {"", " 4", "4 ", "4x", "abc", "4\n"})
        EXPECT_FALSE(parseDecimal(QString::fromLatin1(bad))) << bad;
    // The separator here is not a Latin-1 character, so this case cannot join the list above,
    // which goes through fromLatin1.
    EXPECT_FALSE(parseDecimal(QStringLiteral("4٫5"))); // beyond ASCII

    EXPECT_EQ(parseInteger("90"), 90);
    EXPECT_EQ(parseInteger("+9"), 9);
    EXPECT_EQ(parseInteger("-9"), -9);
    // The last entry is all digits but exceeds the 64-bit range; it is refused, not clamped.
    for (const char* bad : {"", "+", "9a", "9.0", " 9", "99999999999999999999"})
        EXPECT_FALSE(parseInteger(QString::fromLatin1(bad))) << bad;
}

TEST(DebugText, ConfigurationValuesByKind) {
    // Strings are quoted inside an array but shown bare on their own, and a space follows the
    // comma, unlike in the library's compact dump.
    EXPECT_EQ(configValueText(nlohmann::json::array({"a", 1})), R"(["a", 1])");
    EXPECT_EQ(configValueText(nlohmann::json::array()), "[]");
    EXPECT_EQ(configValueText(42), "42");
    EXPECT_EQ(configValueText("text"), "text");
    EXPECT_EQ(configValueText(true), "true");
    EXPECT_EQ(configValueText(nullptr), "");
    // Fractions and objects are not among the displayable kinds, so their JSON appears behind a
    // marker.
    EXPECT_EQ(configValueText(2.5), "PARSE ERROR: 2.5");
    EXPECT_EQ(configValueText(nlohmann::json{{"a", 1}}), R"(PARSE ERROR: {"a":1})");
}

TEST(DebugText, MissingValuesSayNone) {
    EXPECT_EQ(valueOrNone(std::optional<QString>()), "none");
    EXPECT_EQ(valueOrNone(std::optional<QString>("WVLN")), "WVLN");
    // Presence decides, not truth: a held false is still a value.
    EXPECT_EQ(valueOrNone(std::optional<bool>(false)), "false");
    EXPECT_EQ(valueOrNone(std::optional<bool>()), "none");
}

TEST(StationTile, CoordinatesAndPlace) {
    StationTile tile;
    tile.configure(OstrelStationDTO{"KOST", 37.8044, -122.2712, "94607", ""});
    EXPECT_EQ(tile.coordinates(), "37.8044, -122.2712");
    // The empty last field still leaves its separator in front of the 94607.
    EXPECT_EQ(tile.location(), ", 94607");
    tile.configure(std::nullopt); // keeps what it showed
    EXPECT_EQ(tile.callSign(), "KOST");
}

} // namespace
} // namespace ostrel
