/*
 * Holds the option parser to its contract from both sides: argument lists it accepts, with the
 * values they give, and lists it refuses, with the message that comes back.
 */
#include "core/Options.h"

#include <gtest/gtest.h>

namespace sandbox {

TEST(SandboxOptions, ReadsEveryOption) {
    auto parsed = parseOptions({"--port", "0", "--shows", "12", "--journal", "j.jsonl", "--data-dir", "d"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->port, 0);
    EXPECT_EQ(parsed.options->shows, 12);
    EXPECT_EQ(parsed.options->journal, "j.jsonl");
    EXPECT_EQ(parsed.options->dataDir, "d");
    // Both ends of the port range are accepted, 0 above and 65535 here.
    EXPECT_EQ(parseOptions({"--port", "65535"}).options->port, 65535);
    // An empty argument list is valid: the options are filled from defaults, 40 for shows.
    EXPECT_EQ(parseOptions({}).options->shows, 40);
    EXPECT_TRUE(parseOptions({"--help"}).help);
}

TEST(SandboxOptions, RefusesWhatItCannotServe) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {{"--port", "abc"}, "--port needs a number from 0 to 65535, not \"abc\""},
        {{"--port", "70000"}, "--port needs a number from 0 to 65535"},
        {{"--port", "-1"}, "--port"},
        {{"--port", "80x"}, "--port"},
        {{"--port"}, "--port needs a value"},
        {{"--shows", "0"}, "--shows needs a positive number"},
        {{"--shows", "5.5"}, "--shows"},
        {{"--journal", ""}, "--journal needs a value"},
        {{"--colour", "red"}, "unknown option --colour"},
    };
    for (const auto& c : cases) {
        auto parsed = parseOptions(c.arguments);
        EXPECT_FALSE(parsed.options) << c.says;
        // The text need only occur somewhere in the message, so the entries that say just "--port"
        // ask that the option be named and leave the wording free.
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

} // namespace sandbox
