/*
 * Tests the masking of secrets in single values, JSON documents, URLs and free text. A key's name
 * decides whether its value is hidden, and the functions for JSON, URLs and text apply that choice
 * to the structure they read. Masked values become three stars, while a search for one known
 * secret uses four. Empty values stay empty.
 */
#include "foundation/Mask.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(Mask, KnowsSecretKeysByTheirWords) {
    // Words are split at underscores, hyphens and changes of case, so apiKey, api_key and
    // X-Auth-Token all match.
    for (const char* key :
         {"wexa_secret", "open_am_client_secret", "vorn_api_key", "algolia_api_key", "mixpanel_token",
          "open_am_nonce", "sig", "email", "password", "api_key", "apiKey", "X-Auth-Token", "Authorization",
          "zrk_test_keys", "mparticle_app_key", "iplanetdirectorypro"})
        EXPECT_TRUE(mask::isSecretKey(key)) << key;
    // These only contain a secret word inside a longer one, as "monkey" and "keychain_enabled"
    // contain "key" and "design" contains "sig", or have no such word. Plain substring matching
    // would hide them.
    for (const char* key : {"open_am_client_id", "vorn_api_url", "time_step_minutes", "keychain_enabled",
                            "design", "signup_url", "monkey", ""})
        EXPECT_FALSE(mask::isSecretKey(key)) << key;
    EXPECT_EQ(mask::value("wexa_secret", "s3cr3t"), "***");
    // An empty secret is shown as empty, so a log can still tell that it was not set.
    EXPECT_EQ(mask::value("wexa_secret", ""), "");
    EXPECT_EQ(mask::value("vorn_api_url", "http://h/"), "http://h/");
    // A value secret by what it is, whatever names it.
    EXPECT_EQ(mask::secret(QStringLiteral("7EB6AAF3")), "***");
    EXPECT_EQ(mask::secret(QString()), "");
}

TEST(Mask, MasksSecretMembersAtAnyDepth) {
    const auto doc = nlohmann::json::parse(R"({"id":"a","nested":{"token":"t","list":[{"email":"e@x"}]}})");
    // The list comes before the token because nlohmann::json sorts object members by name.
    EXPECT_EQ(mask::json(doc), R"({"id":"a","nested":{"list":[{"email":"***"}],"token":"***"}})");
    // A secret name hides the whole value, whatever its structure.
    EXPECT_EQ(mask::json("zrk_test_keys", doc), "***");
    EXPECT_EQ(mask::json("count", nlohmann::json(3)), "3");
}

TEST(Mask, MasksQueryValuesAndPasswordsInUrls) {
    // Only query values and the password before the host are masked, so the fragment after #
    // stays. A key is decoded before it is judged, which is how api%5Fkey counts as api_key, but
    // it is printed as it came. An empty value and a parameter without one are left alone.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://w.example/v1/check?api_key=K1&email=a%2Bb%40x.y&sig=abc&ts=17",
         "https://w.example/v1/check?api_key=***&email=***&sig=***&ts=17"},
        {"https://h/p?q=1#api_key=frag", "https://h/p?q=1#api_key=frag"},
        {"https://user:pw@h/p", "https://user:***@h/p"},
        {"https://h/p?token=&x", "https://h/p?token=&x"},
        {"https://h/p", "https://h/p"},
        {"/relative?nonce=n", "/relative?nonce=***"},
        {"https://h/p?api%5Fkey=K", "https://h/p?api%5Fkey=***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask::url(std::string_view(c.in)), c.out) << c.in;
}

TEST(Mask, AKnownSecretIsMaskedInBothItsForms) {
    // Each case passes the secret both plain and percent-encoded, and both forms are replaced
    // wherever they occur, even in a path. An empty secret matches nothing. With "**" as the
    // secret, the stars just written are not searched again, so "x**y" ends as "x****y".
    struct Case {
        const char* text;
        const char* secret;
        const char* encoded;
        const char* out;
    } cases[] = {
        {"https://h/config?key=K1&version=", "K1", "K1", "https://h/config?key=****&version="},
        {"https://h/a/K1/b?id=K1", "K1", "K1", "https://h/a/****/b?id=****"},
        {"key=a%20b, or a b", "a b", "a%20b", "key=****, or ****"},
        // The encoded form goes first, so that no tail of it is left behind the plain one.
        {"key=a%25", "a%", "a%25", "key=****"},
        {"https://h/?key=K1", "", "", "https://h/?key=K1"},
        {"https://h/?key=K2", "K1", "K1", "https://h/?key=K2"},
        {"x**y", "**", "**", "x****y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask::secretIn(c.text, c.secret, c.encoded), c.out) << c.text;
}

TEST(Mask, FreeTextMasksPairsHeadersAndJsonMembers) {
    // In the JSON case the escaped quote belongs to the value, so a\"b is hidden as a whole.
    // Stopping at the first quote would leave its tail readable. Spacing around the members is
    // kept as it came.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"GET https://h/v?api_key=K&ts=1", "GET https://h/v?api_key=***&ts=1"},
        {"api_key: K1\nAccept: */*", "api_key: ***\nAccept: */*"},
        {"note: api_key: K", "note: api_key: K"}, // a header name starts its line
        {R"(body {"token": "a\"b", "id": "7", "email":"e@x"})",
         R"(body {"token": "***", "id": "7", "email":"***"})"},
        {R"({"token":""})", R"({"token":""})"},
        {"ratio=3 key=", "ratio=3 key="},
        {"no secrets here", "no secrets here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask::text(c.in), c.out) << c.in;
}
