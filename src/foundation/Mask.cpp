/*
 * Replaces secret values with stars in key-value pairs, JSON, URLs and log lines, leaving the text
 * around them in place. The value, json, url and text functions rely on isSecretKey, which splits
 * a key into lower-case words and looks them up in kSecretWords, so a word added there takes
 * effect in all of them. The secret and secretIn functions skip that lookup because their callers
 * already know the value is secret. The functions share no mutable state and return new strings.
 */
#include "foundation/Mask.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace ostrel::mask {
namespace {

// "iplanetdirectorypro" is the identity service's session cookie, sent as a header at sign-out.
constexpr std::array<std::string_view, 15> kSecretWords = {
    "secret",   "token",  "nonce", "key",           "apikey", "sig",        "signature",           "email",
    "password", "passwd", "pwd",   "authorization", "cookie", "credential", "iplanetdirectorypro",
};

// Expects a lower-case word and compares it whole: "tokens" loses its "s" and matches "token",
// while "keyboard" does not match "key".
bool isSecretWord(std::string word) {
    if (word.size() > 1 && word.back() == 's' && word != "sig")
        word.pop_back(); // secrets, tokens, keys, credentials
    return std::find(kSecretWords.begin(), kSecretWords.end(), word) != kSecretWords.end();
}

// Cuts a key at characters that are not letters or digits and where a capital follows a lower-case
// letter. "X-Auth-Token" gives x, auth, token; "apiKey" gives api, key; "APIKey" has no
// lower-to-upper step and stays one word, apikey.
std::vector<std::string> words(std::string_view key) {
    std::vector<std::string> out;
    std::string current;
    auto finish = [&] {
        if (!current.empty())
            out.push_back(std::move(current));
        // A moved-from string has unspecified content, so it is cleared before the next word
        // starts.
        current.clear();
    };
    for (size_t i = 0; i < key.size(); ++i) {
        // The character functions of the C library are undefined for negative values, which a
        // plain char above 127 can be.
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (!std::isalnum(c)) {
            finish();
            continue;
        }
        if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(key[i - 1])))
            finish();
        current.push_back(static_cast<char>(std::tolower(c)));
    }
    finish();
    return out;
}

// The plus signs become spaces before decoding, so an encoded plus ("%2B") still comes out as a
// plus.
std::string percentDecoded(std::string_view text) {
    return QUrl::fromPercentEncoding(QByteArray(text.data(), qsizetype(text.size())).replace('+', ' '))
        .toStdString();
}

// Builds a masked copy by recursion. Under a secret key the entire value, even an object, array or
// null, becomes one masked string; otherwise the search goes on inside it.
nlohmann::json masked(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = isSecretKey(it.key()) ? nlohmann::json(kMasked) : masked(it.value());
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value)
            out.push_back(masked(element));
        return out;
    }
    return value;
}

// Masks the values of secret items in "a=1&b=2" (no leading "?").
std::string maskedQuery(std::string_view query) {
    std::string out;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        std::string_view item = query.substr(start, end - start);
        // The first "=" ends the name, so "token=a=b" becomes "token=***".
        const size_t eq = item.find('=');
        // The name is decoded for the test only and written back as it came: "api%5Fkey=1" becomes
        // "api%5Fkey=***". Items without "=" or with an empty value are copied unchanged.
        if (eq != std::string_view::npos && eq + 1 < item.size() &&
            isSecretKey(percentDecoded(item.substr(0, eq)))) {
            out.append(item.substr(0, eq + 1));
            out.append(kMasked);
        } else {
            out.append(item);
        }
        if (end == query.size())
            break;
        out.push_back('&');
        start = end + 1;
    }
    return out;
}

} // namespace

// One secret word is enough: "token_count" is secret because of "token". A key without letters or
// digits has no words and is not secret.
bool isSecretKey(std::string_view key) {
    const auto all = words(key);
    return std::any_of(all.begin(), all.end(), [](const std::string& w) { return isSecretWord(w); });
}

std::string value(std::string_view key, std::string_view value) {
    if (value.empty() || !isSecretKey(key))
        return std::string(value);
    return std::string(kMasked);
}

std::string secret(std::string_view value) {
    return value.empty() ? std::string() : std::string(kMasked);
}

std::string secret(const QString& value) {
    return value.isEmpty() ? std::string() : std::string(kMasked);
}

std::string secretIn(std::string_view text, std::string_view secret, std::string_view encodedSecret) {
    static constexpr std::string_view stars = "****";
    std::string out(text);
    // Each search goes on after the stars it wrote, and each form is masked once, so that a secret
    // with a star in it is not found in the stars again.
    const auto maskAll = [&out](std::string_view form) {
        // An empty form is found at any position, so the loop below would insert stars without
        // end.
        if (form.empty())
            return;
        for (size_t at = out.find(form); at != std::string::npos; at = out.find(form, at + stars.size()))
            out.replace(at, form.size(), stars);
    };
    // Checked before either pass, so an empty secret masks nothing even if an encoded form was
    // given.
    if (secret.empty())
        return out;
    maskAll(encodedSecret);
    // With equal forms a second pass would search the stars just written: for the secret "*", "a*"
    // becomes "a****", and another pass would turn those four stars into sixteen.
    if (secret != encodedSecret)
        maskAll(secret);
    return out;
}

// A null under a secret key stays null, so a log still shows that there was no value.
std::string json(std::string_view key, const nlohmann::json& value) {
    if (isSecretKey(key) && !value.is_null())
        return std::string(kMasked);
    return json(value);
}

// Invalid UTF-8 is written as the replacement character; the default handler would throw while a
// line is being logged.
std::string json(const nlohmann::json& value) {
    return masked(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string url(std::string_view text) {
    std::string out(text);
    // A password in the authority ("user:pass@host") goes entirely.
    if (const size_t scheme = out.find("://"); scheme != std::string::npos) {
        const size_t authorityStart = scheme + 3;
        const size_t authorityEnd = out.find_first_of("/?#", authorityStart);
        // The search starts at the end of the authority, so an "@" in the path or query is not
        // taken for the one before the host. Taking the last one covers a password that itself
        // holds an "@".
        const size_t at = out.rfind('@', authorityEnd == std::string::npos ? out.size() : authorityEnd);
        if (at != std::string::npos && at > authorityStart) {
            const size_t colon = out.find(':', authorityStart);
            if (colon != std::string::npos && colon < at)
                out.replace(colon + 1, at - colon - 1, kMasked);
        }
    }
    const size_t question = out.find('?');
    if (question == std::string::npos)
        return out;
    // The fragment is split off first, so it is copied as it stands and not masked as part of the
    // last item.
    const size_t fragment = out.find('#', question);
    const size_t queryEnd = fragment == std::string::npos ? out.size() : fragment;
    return out.substr(0, question + 1) +
           maskedQuery(std::string_view(out).substr(question + 1, queryEnd - question - 1)) +
           out.substr(queryEnd);
}

// Walks the text once, copying as it goes. A name is already written when its ":" or "=" is
// reached, so the code looks back for the name and, if it is secret, writes the separator and
// stars and jumps past the value.
std::string text(std::string_view in) {
    auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '%';
    };
    auto endsValue = [](char c) {
        return std::string_view("&# \t\r\n\"'<>,;)]}").find(c) != std::string_view::npos;
    };
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    size_t lineStart = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '\n') {
            out.push_back(c);
            lineStart = ++i;
            continue;
        }
        if (c == ':' && i > 0 && in[i - 1] == '"') {
            // "name": "value" in a JSON text
            const size_t open = in.rfind('"', i - 2);
            size_t valueStart = in.find_first_not_of(' ', i + 1);
            if (open != std::string_view::npos && valueStart != std::string_view::npos &&
                in[valueStart] == '"' && isSecretKey(in.substr(open + 1, i - 2 - open))) {
                // A backslash skips the character after it, so an escaped quote does not end the
                // value. The closing quote is left for the next round to copy.
                size_t close = valueStart + 1;
                while (close < in.size() && in[close] != '"')
                    close += in[close] == '\\' ? 2 : 1;
                out.append(in.substr(i, valueStart + 1 - i));
                if (close > valueStart + 1)
                    out.append(kMasked);
                // A backslash at the very end of the text can push close one past the end, hence
                // the limit.
                i = std::min(close, in.size());
                continue;
            }
        }
        const bool pair = c == '=';
        // A colon counts only with a space after it, which keeps times such as 10:30 out and makes
        // the skip of two characters below valid.
        const bool header = c == ':' && i + 1 < in.size() && in[i + 1] == ' ';
        if (pair || header) {
            size_t nameStart = i;
            while (nameStart > lineStart && isNameChar(in[nameStart - 1]))
                --nameStart;
            const std::string_view name = in.substr(nameStart, i - nameStart);
            // A pair may stand anywhere in a line, but a header name must begin the line: "Cookie:
            // a b" is masked, while "got token: 5" is not.
            const bool secret =
                !name.empty() && (pair || nameStart == lineStart) && isSecretKey(percentDecoded(name));
            if (secret) {
                size_t valueStart = i + (header ? 2 : 1);
                size_t valueEnd = valueStart;
                // A header's value may contain spaces and semicolons, so it runs to the end of the
                // line; a pair's value ends at the first delimiter, so "token=abc&x=1" becomes
                // "token=***&x=1".
                if (header) {
                    valueEnd = in.find('\n', valueStart);
                    if (valueEnd == std::string_view::npos)
                        valueEnd = in.size();
                } else {
                    while (valueEnd < in.size() && !endsValue(in[valueEnd]))
                        ++valueEnd;
                }
                out.append(in.substr(i, valueStart - i));
                if (valueEnd > valueStart)
                    out.append(kMasked);
                i = valueEnd;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

// toString keeps a password in the URL; the string overload is what masks it.
std::string url(const QUrl& u) {
    return url(u.toString(QUrl::FullyEncoded).toStdString());
}

} // namespace ostrel::mask
