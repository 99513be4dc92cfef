// The secret check can fail: a secret the run handed out is found wherever the app might write
// it, in its log files, on its standard error and on its standard output; and a media token it
// cannot know whole is reported, not passed over. So is a Facebook access token; and the keys
// looked for are those of the walk's brand.

#include "faults/BrandKeys.h"
#include "faults/Road.h"
#include "support/SandboxProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cstdio>

namespace ostrel::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

TEST(Secrets, ASecretInALogFileOrOnEitherStreamIsFound) {
    RoadStart start(DeviceIdiom::phone);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    // Signed in, the episode that needs a provider plays with a media token of this run's.
    ASSERT_EQ(road.signIn(), "");
    ASSERT_EQ(road.play(), "");
    ASSERT_THAT(road.secretsInLogs(output), IsEmpty());
    ASSERT_THAT(road.unauthorisedStreams(), IsEmpty());
    // The journal shows only the token's last characters; the provider service keeps it whole.
    const std::vector<std::string> tokens = journey.sandbox().mediaTokens();
    ASSERT_FALSE(tokens.empty()) << "no media token was handed out";
    const std::string token = tokens.front();

    // The log masks what it knows to be secret; lines that slipped past it, as a careless print would.
    QFile log(QDir(journey.dataDir()).filePath(QStringLiteral("logs/ostrel.log")));
    ASSERT_TRUE(log.open(QIODevice::Append));
    // On a line of its own, whatever line the running app is halfway through writing.
    log.write(QByteArray::fromStdString("\nthe stream's address ends " + token + "\n"));
    log.close();
    std::fprintf(stderr, "signing in with the device account northwire-device-token\n");
    std::printf("password ostrel-demo\n");
    const std::vector<std::string> found = road.secretsInLogs(output);
    EXPECT_THAT(found, Contains(AllOf(HasSubstr("/logs/ostrel.log: "), HasSubstr(token))));
    EXPECT_THAT(found, Contains(AllOf(StartsWith("standard error: "), HasSubstr("northwire-device-token"))));
    EXPECT_THAT(found, Contains(AllOf(StartsWith("standard output: "), HasSubstr("ostrel-demo"))));

    // A media token the journal shows but no state holds whole could not be looked for: the check
    // says so rather than pass.
    httplib::Client client(journey.sandbox().origin());
    ASSERT_TRUE(client.Get("/media/vod/OST1-NONE/master.m3u8?token=vod%2FOST1-NONE~1~made-up-9z8y"));
    EXPECT_THAT(road.secretsInLogs(output),
                Contains("the journal's media token ****9z8y is in no state of the sandbox's"));
}

TEST(Secrets, AFacebookTokenInALogIsFoundAndOneNoStateHoldsIsReported) {
    RoadStart start(DeviceIdiom::phone);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    // The log-in the app's Facebook page stands for hands out a token; the app then asks who it is.
    httplib::Client client(journey.sandbox().origin());
    const auto login =
        client.Post("/identity/facebook/login", R"({"email": "fan@ostrel.test", "password": "ostrel-demo"})",
                    "application/json");
    ASSERT_TRUE(login && login->status == 200);
    const std::string token = QJsonDocument::fromJson(QByteArray::fromStdString(login->body))
                                  .object()
                                  .value(QStringLiteral("access_token"))
                                  .toString()
                                  .toStdString();
    ASSERT_FALSE(token.empty());
    const auto me =
        client.Get("/identity/facebook/graph/me?fields=email", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me && me->status == 200);
    ASSERT_THAT(road.secretsInLogs(output), IsEmpty());

    // Whole on standard error, and in a log line as the done page's address carries it.
    const std::string encoded = QUrl::toPercentEncoding(QString::fromStdString(token)).toStdString();
    QFile log(QDir(journey.dataDir()).filePath(QStringLiteral("logs/ostrel.log")));
    ASSERT_TRUE(log.open(QIODevice::Append));
    log.write(QByteArray::fromStdString("\nopened /identity/facebook/done?access_token=" + encoded + "\n"));
    log.close();
    std::fprintf(stderr, "signed in to Facebook with %s\n", token.c_str());
    const std::vector<std::string> found = road.secretsInLogs(output);
    EXPECT_THAT(found, Contains(AllOf(HasSubstr("/logs/ostrel.log: "), HasSubstr(encoded))));
    EXPECT_THAT(found, Contains(AllOf(StartsWith("standard error: "), HasSubstr(token))));

    // A token the journal shows that the identity service never handed out could not be looked for.
    ASSERT_TRUE(
        client.Get("/identity/ig/endpoint/facebook/validate", {{"access_token", "made-up-facebook-7q6w"}}));
    EXPECT_THAT(road.secretsInLogs(output),
                Contains("the journal's Facebook token ****7q6w is in no state of the sandbox's"));
}

// Each brand's own keys, as the sandbox checks them: a walk on any brand looks for its keys, and
// for none of another brand's in their place.
TEST(Secrets, TheKeysLookedForAreTheWalksBrands) {
    SandboxProcess& sandbox = SandboxProcess::shared();
    ASSERT_TRUE(sandbox.ok());
    for (int i = 0; i < kBrandCount; ++i) {
        const auto brand = static_cast<Brand>(i);
        const std::string name(brandRawKey(brand));
        SCOPED_TRACE(name);
        const BrandKeys found = brandKeys(brand, sandbox);
        EXPECT_THAT(found.missing, IsEmpty());
        EXPECT_THAT(found.keys, UnorderedElementsAreArray({
                                    "sandbox-" + name + "-content-api-key",
                                    "sandbox-" + name + "-search-key",
                                    "sandbox-" + name + "-wexa-key",
                                    "sandbox-" + name + "-wexa-secret-not-real",
                                    name + "-app-secret",
                                    name + "-server-key",
                                }));
    }
}

} // namespace
} // namespace ostrel::testing
