// The secret check can fail: a secret the run handed out is found wherever the app might write
// it, in its log files, on its standard error and on its standard output; and a media token it
// cannot know whole is reported, not passed over.

#include "faults/Road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>

#include <cstdio>

namespace ostrel::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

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

} // namespace
} // namespace ostrel::testing
