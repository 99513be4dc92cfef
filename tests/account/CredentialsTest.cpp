/*
 * Pins down the password rules, the e-mail check and the e-mail hash with literal inputs and exact
 * outcomes. The password cases form a table in which some inputs break two rules, so the expected
 * error also fixes which rule is judged first. The e-mail test goes through ValidEmail::make and
 * then compares the hashes of two addresses that differ in one capital letter.
 */
#include "account/Credentials.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(Password, RulesApplyInOrder) {
    struct Case {
        std::optional<QString> password;
        bool valid;
        std::optional<ValidPasswordError> error;
    };
    const QString fifty(50, QLatin1Char('a'));
    // Accepted lengths run from 5 to 49: four and fifty characters fail, five and 49 pass. A
    // missing password is judged like an empty one. Spaces are refused at the ends but allowed
    // inside, and a leading tab passes.
    const Case cases[] = {
        {std::nullopt, false, ValidPasswordError::tooShort},
        {QString(), false, ValidPasswordError::tooShort},
        {QStringLiteral("abcd"), false, ValidPasswordError::tooShort},
        {QStringLiteral("abcde"), true, std::nullopt},
        {QString(49, QLatin1Char('a')), true, std::nullopt},
        {fifty, false, ValidPasswordError::tooLong},
        // Length is judged before the spaces at the ends.
        {QLatin1Char(' ') + QString(59, QLatin1Char('a')), false, ValidPasswordError::tooLong},
        {QStringLiteral(" abcdefghi"), false, ValidPasswordError::invalidCharacters},
        {QStringLiteral("abcdefghi "), false, ValidPasswordError::invalidCharacters},
        {QStringLiteral("abcd efghi"), true, std::nullopt},
        {QStringLiteral("\tabcdefghi"), true, std::nullopt},
        {QStringLiteral("abcd\u00fcefgh"), false, ValidPasswordError::invalidCharacters},
        // A letter with a combining accent counts once: four characters.
        {QStringLiteral("abce\u0301"), false, ValidPasswordError::tooShort},
    };
    for (const Case& c : cases) {
        const PasswordCheck check = validatePassword(c.password);
        EXPECT_EQ(check.valid, c.valid) << c.password.value_or("<none>").toStdString();
        EXPECT_EQ(check.error, c.error) << c.password.value_or("<none>").toStdString();
    }
    // Numbers outside the enum give no value instead of being cast into it.
    EXPECT_FALSE(validPasswordErrorFromRaw(3));
    EXPECT_FALSE(validPasswordErrorFromRaw(-1));
    EXPECT_EQ(validPasswordErrorFromRaw(2), ValidPasswordError::invalidCharacters);
}

TEST(Email, JudgedAsTypedAndHashedAsTyped) {
    EXPECT_TRUE(ValidEmail::make("viewer@ostrel.test"));
    EXPECT_TRUE(ValidEmail::make("viewer@ostrel.museum"));
    // Six letters after the last dot pass, as in "museum"; these seven do not.
    EXPECT_FALSE(ValidEmail::make("viewer@ostrel.toolong"));
    EXPECT_FALSE(ValidEmail::make("view..er@ostrel.test"));
    EXPECT_FALSE(ValidEmail::make(".viewer@ostrel.test"));
    EXPECT_FALSE(ValidEmail::make(" viewer@ostrel.test "));
    const auto lower = ValidEmail::make("viewer@ostrel.test");
    const auto upper = ValidEmail::make("Viewer@ostrel.test");
    ASSERT_TRUE(lower && upper);
    EXPECT_NE(lower->hashedEmailString(), upper->hashedEmailString());
    EXPECT_EQ(lower->hashedEmailString().size(), 64);
    EXPECT_EQ(upper->emailString(), "Viewer@ostrel.test");
}

} // namespace
} // namespace ostrel
