#pragma once

#include <QString>

#include <optional>

namespace ostrel {

/// An e-mail address that passed the sign-up pattern, with the SHA-256 digest of the text exactly
/// as typed (not trimmed, not lower-cased: pass identities depend on it).
class ValidEmail {
public:
    static std::optional<ValidEmail> make(const QString& text);
    const QString& emailString() const { return m_email; }
    const QString& hashedEmailString() const { return m_hashed; }

private:
    ValidEmail(QString email, QString hashed)
        : m_email(std::move(email))
        , m_hashed(std::move(hashed)) {}
    QString m_email;
    QString m_hashed;
};

enum class ValidPasswordError { tooShort = 0, tooLong = 1, invalidCharacters = 2 };
std::optional<ValidPasswordError> validPasswordErrorFromRaw(int raw);
/// The string key whose text the profile forms show.
QString description(ValidPasswordError error);

struct PasswordCheck {
    bool valid = false;
    std::optional<ValidPasswordError> error;
};

/// The password rules of the profile forms; the first rule broken decides. Lengths count
/// user-perceived characters.
PasswordCheck validatePassword(const std::optional<QString>& password);

} // namespace ostrel
