#include "account/Credentials.h"

#include "foundation/RegularExpression.h"
#include "foundation/Text.h"

namespace ostrel {

std::optional<ValidEmail> ValidEmail::make(const QString& text) {
    if (!matches(RegularExpression::EmailWithSpecial, text))
        return std::nullopt;
    return ValidEmail(text, text::sha256(text).value_or(QString()));
}

std::optional<ValidPasswordError> validPasswordErrorFromRaw(int raw) {
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<ValidPasswordError>(raw);
}

QString description(ValidPasswordError error) {
    return error == ValidPasswordError::invalidCharacters
               ? QStringLiteral("Open-IDM-Invalid-Chars-Password-Error")
               : QStringLiteral("Open-IDM-Password-Error");
}

PasswordCheck validatePassword(const std::optional<QString>& password) {
    auto broken = [](ValidPasswordError error) { return PasswordCheck{false, error}; };
    if (!password)
        return broken(ValidPasswordError::tooShort);
    const int length = text::graphemeCount(*password);
    if (length < 5)
        return broken(ValidPasswordError::tooShort);
    if (length > 49)
        return broken(ValidPasswordError::tooLong);
    if (password->startsWith(QLatin1Char(' ')) || password->endsWith(QLatin1Char(' ')))
        return broken(ValidPasswordError::invalidCharacters);
    for (QChar c : *password)
        if (c.unicode() > 0x7f)
            return broken(ValidPasswordError::invalidCharacters);
    return {true, std::nullopt};
}

} // namespace ostrel
