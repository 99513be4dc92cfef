// The journal keeps no secret a request carried: a Facebook sign-in's access token (in a header, a
// query and an Authorization header), a media token (in a query, in the address a Referer names
// and, encoded, in a form body) and
// the keys and secrets of the app's configuration, and a device's provider account token, show only
// their masked forms. A token keeps its
// last four characters, so that a reader can tell two apart; the tokens themselves are in the
// sandbox's state, where the walks' checks find them.

#include "support/SandboxProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ostrel::testing {
namespace {

using ::testing::Contains;

std::string percentEncoded(const std::string& value) {
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

std::string base64(const std::string& value) {
    return QByteArray::fromStdString(value).toBase64().toStdString();
}

/// What one row's requests sent: the secret values, and where the journal should show each one
/// masked ("header access_token", "query token", "body mediaToken"...) with the masked form.
struct Sent {
    std::vector<std::string> secrets;
    std::map<std::string, std::string> shown;
};

/// Every way a value may stand in a journal line: as it is, percent-encoded, in base64.
std::vector<std::string> formsOf(const std::string& secret) {
    return {secret, percentEncoded(secret), base64(secret), percentEncoded(base64(secret))};
}

Sent facebookSignIn(httplib::Client& client, const std::string& origin) {
    const auto login =
        client.Post("/identity/facebook/login", R"({"email": "fan@ostrel.test", "password": "ostrel-demo"})",
                    "application/json");
    if (!login || login->status != 200)
        return {};
    const std::string token = nlohmann::json::parse(login->body).value("access_token", "");
    client.Get("/identity/ig/endpoint/facebook/validate",
               {{"access_token", token}, {"registration", "false"}});
    client.Get("/identity/facebook/graph/me?fields=email", {{"Authorization", "Bearer " + token}});
    client.Get(
        ("/identity/facebook/done?access_token=" + percentEncoded(token) + "&granted_scopes=email").c_str());
    // The log-in page's own form, as the app's web view posts it.
    client.Post("/identity/facebook/dialog",
                "email=fan%40ostrel.test&password=ostrel-demo&share_email=yes&action=login&redirect_uri=" +
                    percentEncoded(origin + "/identity/facebook/done"),
                "application/x-www-form-urlencoded");
    const std::string shown = journalShown(token);
    return {{token, "ostrel-demo"},
            {{"header access_token", shown},
             {"header Authorization", shown},
             {"query access_token", shown},
             {"body password", "****"}}};
}

Sent streamAuthorisation(httplib::Client& client, const std::string& origin) {
    const nlohmann::json who = {{"requestor", "ostrel"},
                                {"device", "journal-device"},
                                {"email", std::string(64, 'a')},
                                {"mvpd", "ostrel-preview"}};
    client.Post("/providers/temppass/authenticate", who.dump(), "application/json");
    nlohmann::json ask = who;
    ask["resource"] = "OST1-JOURNAL";
    const auto authorised = client.Post("/providers/temppass/authorize", ask.dump(), "application/json");
    if (!authorised || authorised->status != 200)
        return {};
    const std::string token = nlohmann::json::parse(authorised->body).value("token", "");
    const std::string master = "/media/vod/OST1-JOURNAL/master.m3u8";
    client.Get((master + "?token=" + percentEncoded(token)).c_str());
    // The player names the playlist it read as the Referer of what it asks for next.
    client.Get("/media/vod/OST1-JOURNAL/hi.m3u8",
               {{"Referer", origin + master + "?token=" + token + "&at=0#start"}});
    client.Post("/providers/tvs/v1/validate",
                "mediaToken=" + percentEncoded(base64(token)) +
                    "&resource=" + percentEncoded(base64("OST1-JOURNAL")),
                "application/x-www-form-urlencoded");
    return {{token},
            {{"query token", journalShown(token)},
             {"header Referer", origin + master + "?token=" + journalShown(token) + "&at=0#start"},
             {"body mediaToken", journalShown(base64(token))}}};
}

Sent configurationKeys(httplib::Client& client, const std::string&) {
    client.Get("/platform/zrk/ws/services/config?key=ostrel-app-key&version=",
               {{"Authorization", "CONFIG-TOKEN token=ostrel-app-secret"},
                {"Accept", "application/zrk.config-v3+json"}});
    client.Get("/api/v4.0.0/shows?page%5Bsize%5D=1",
               {{"api_key", "sandbox-ostrel-content-api-key"}, {"Accept", "application/vnd.api+json"}});
    client.Get("/wexa/subscribe?email=fan%40ostrel.test&api_key=sandbox-ostrel-wexa-key&referrer=app&sig=00");
    client.Post("/search/indexes/ostrel_shows_prod/query",
                {{"X-Search-App-Id", "SANDBOXSEARCH"}, {"X-Search-Key", "sandbox-ostrel-search-key"}},
                R"({"query": "harbo"})", "application/json");
    return {{"ostrel-app-secret", "sandbox-ostrel-content-api-key", "sandbox-ostrel-wexa-key",
             "sandbox-ostrel-search-key"},
            {{"header Authorization", journalShown("CONFIG-TOKEN token=ostrel-app-secret")},
             {"header api_key", "****"},
             {"query api_key", "****"},
             {"header X-Search-Key", "****"}}};
}

Sent deviceAccount(httplib::Client& client, const std::string&) {
    client.Post("/providers/sso",
                R"({"requestor": "ostrel", "device": "journal-device", "mvpd": "northwire",)"
                R"( "accountToken": "northwire-device-token"})",
                "application/json");
    return {{"northwire-device-token"}, {{"body accountToken", "****oken"}}};
}

TEST(JournalSecrets, ShowEverySecretARequestCarriedOnlyMasked) {
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.ok());
    const struct {
        const char* what;
        std::function<Sent(httplib::Client&, const std::string& origin)> send;
    } rows[] = {
        {"a Facebook sign-in", facebookSignIn},
        {"a stream authorisation", streamAuthorisation},
        {"requests with an Authorization header and keys", configurationKeys},
        {"a device's own provider account", deviceAccount},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = sandbox.journal().size();
        httplib::Client client(sandbox.origin());
        const Sent sent = row.send(client, sandbox.origin());
        ASSERT_FALSE(sent.secrets.empty()) << "the requests were refused before any secret was handed out";
        const std::vector<JournalEntry>& journal = sandbox.journal();
        ASSERT_GT(journal.size(), before);
        std::map<std::string, std::string> shown;
        for (std::size_t i = before; i < journal.size(); ++i) {
            const JournalEntry& entry = journal[i];
            std::string all = entry.path + " " + entry.body;
            for (const auto& [name, value] : entry.query)
                all += " " + name + "=" + value;
            for (const auto& [name, value] : entry.headers)
                all += " " + name + ": " + value;
            for (const std::string& secret : sent.secrets)
                for (const std::string& form : formsOf(secret))
                    EXPECT_EQ(all.find(form), std::string::npos) << form << " in " << all;
            for (const auto& [where, masked] : sent.shown) {
                const std::string name = where.substr(where.find(' ') + 1);
                std::optional<std::string> value = where.starts_with("header ")  ? entry.header(name)
                                                   : where.starts_with("query ") ? entry.queryItem(name)
                                                                                 : std::nullopt;
                if (where.starts_with("body ")) {
                    const std::string field =
                        (entry.body.starts_with("{") ? "\"" + name + "\":\"" : name + "=");
                    const std::size_t at = entry.body.find(field);
                    if (at != std::string::npos)
                        value = entry.body.substr(at + field.size(), masked.size());
                }
                if (value)
                    shown[where] = *value;
            }
        }
        EXPECT_EQ(shown, sent.shown);
    }
    // The walks find the media token whole in the provider service's state.
    EXPECT_THAT(sandbox.mediaTokens(), Contains(::testing::StartsWith("vod/OST1-JOURNAL~")));
}

// The state keeps each media token whole for the walks, across a restart too; keeping it is not
// honouring it: a provider asked to validate a token an earlier run issued says it is not valid,
// as it did before the tokens were kept.
TEST(JournalSecrets, AnEarlierRunsMediaTokenIsKeptButNotValid) {
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.ok());
    httplib::Client client(sandbox.origin());
    const Sent sent = streamAuthorisation(client, sandbox.origin());
    ASSERT_FALSE(sent.secrets.empty());
    const std::string& token = sent.secrets.front();
    const std::string form =
        "mediaToken=" + percentEncoded(base64(token)) + "&resource=" + percentEncoded(base64("OST1-JOURNAL"));
    auto validate = [&] {
        httplib::Client fresh(sandbox.origin());
        const auto answer =
            fresh.Post("/providers/tvs/v1/validate", form, "application/x-www-form-urlencoded");
        return answer ? answer->status : -1;
    };
    ASSERT_EQ(validate(), 200);
    ASSERT_TRUE(sandbox.restart());
    EXPECT_EQ(validate(), 401);
    EXPECT_THAT(sandbox.mediaTokens(), Contains(token));
}

} // namespace
} // namespace ostrel::testing
