// The main road with each outside service in turn down, slow, failing and answering rubbish:
// every screen settles, nothing the viewer did is lost, no stream that needs a TV provider plays
// without one, and no secret reaches a log.

#include "faults/Road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdlib>
#include <iostream>

namespace ostrel::testing {
namespace {

using ::testing::IsEmpty;

/// Services by the paths they answer under; some are read at every launch.
struct Service {
    const char* name;
    const char* path;
    bool readAtLaunch = false;
};

struct Group {
    const char* name;
    std::vector<Service> services;
};

unsigned seed() {
    const char* given = std::getenv("OSTREL_FAULT_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261229u;
}

class ServiceFaults : public ::testing::TestWithParam<Group> {};

TEST_P(ServiceFaults, TheRoadSettlesAndKeepsWhatTheViewerDid) {
    const Group& group = GetParam();
    std::mt19937 random(seed());
    std::cout << "fault seed " << seed() << " (OSTREL_FAULT_SEED)" << std::endl;
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    giveDeviceProviderAccount(journey.dataDir());
    const Catalogue catalogue = readCatalogue(journey.sandbox());
    ASSERT_TRUE(catalogue.ok());
    Road road(journey, catalogue);
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_EQ(road.home(), "");
    int showIndex = 0;
    // Once without faults, so that there is something to lose.
    ASSERT_THAT(road.walk(showIndex++, false), IsEmpty());

    for (const Service& service : group.services) {
        for (Fault fault : {Fault::down, Fault::slow, Fault::failing, Fault::rubbish}) {
            const std::string rule = faultRule(fault, service.path, random);
            SCOPED_TRACE(std::string(service.name) + " " + faultName(fault) + ": " + rule);
            ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", rule));
            QElapsedTimer walked;
            walked.start();
            // A service that is down is met from a new launch, and so is rubbish that a launch reads.
            const bool relaunch = fault == Fault::down || (fault == Fault::rubbish && service.readAtLaunch);
            EXPECT_THAT(road.walk(showIndex++, relaunch), IsEmpty());
            std::cout << service.name << " " << faultName(fault) << ": " << walked.elapsed() << " ms"
                      << std::endl;
            ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
        }
    }

    // Healed: what the viewer marked reached the server, whatever failed on the way.
    EXPECT_THAT(road.walk(showIndex++), IsEmpty());
    EXPECT_FALSE(road.favourites().empty());
    const bool delivered = journey.waitFor([&] {
        const auto server = road.serverFavourites();
        return std::includes(server.begin(), server.end(), road.favourites().begin(),
                             road.favourites().end());
    });
    EXPECT_TRUE(delivered) << ::testing::PrintToString(road.favourites())
                           << " on the server: " << ::testing::PrintToString(road.serverFavourites());
    EXPECT_THAT(road.unauthorisedStreams(), IsEmpty()) << "played without the provider's token";
    EXPECT_THAT(road.secretsInLogs(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Groups, ServiceFaults,
                         ::testing::Values(Group{"catalogue",
                                                 {{"content", "^/api/", true},
                                                  {"artwork", "^/images/"},
                                                  {"stations", "^/stations/"},
                                                  {"analytics", "^/(analytics|measure)/"}}},
                                           Group{"playback",
                                                 {{"configuration", "^/config/", true},
                                                  {"platform", "^/platform/", true},
                                                  {"providers", "^/providers/", true},
                                                  {"media", "^/media/"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ostrel::testing
