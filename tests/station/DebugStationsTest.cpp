/*
 * Checks the debug station list from address to decoded records, using a local HTTP server and the
 * real adapter. The adapter takes a function that supplies the base address, fetches the document
 * below it and reports through a success or a failure callback. Another test checks the conversion
 * of a single station to and from JSON.
 */
#include "station/DebugStations.h"

#include "support/LocalHttpServer.h"
#include "support/Wait.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(DebugStations, DecodesTheListAndFailsWholeOnOneBadStation) {
    testing::LocalHttpServer server;
    std::string body;
    // The handler reads body when the request arrives, so each case can change the document while
    // one server serves them all.
    server.get(
        "/geo/DEBUGOwnedStationLocalizationInformation.json",
        [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    server.start();
    struct Case {
        const char* name;
        std::string document;
        int stations; // -1: failure
    };
    // The unlisted "extra" key must not stop a station from decoding, as the case "one" shows by
    // expecting 1.
    const std::string kost =
        R"({"call_sign":"KOST","latitude":37.8,"longitude":-122.2,"zip_code":"94607","city":"Harbor City","extra":1})";
    // In the string latitude case a good station comes before the bad one. The expected result is
    // -1 and not 1, so a partly decoded list is never delivered.
    for (const Case& c :
         {Case{"empty", R"({"data":[]})", 0}, Case{"one", R"({"data":[)" + kost + "]}", 1},
          Case{"string latitude",
               R"({"data":[)" + kost +
                   R"(,{"call_sign":"X","latitude":"1","longitude":2,"zip_code":"1","city":"c"}]})",
               -1},
          Case{"no data", R"({"stations":[]})", -1}, Case{"not json", "<html>", -1}}) {
        SCOPED_TRACE(c.name);
        body = c.document;
        int calls = 0;
        RemoteDebugStationAdapter adapter([&] {
            ++calls;
            return std::optional<QUrl>(server.url("/geo/"));
        });
        // The failure callback leaves count at -1, which keeps a failure apart from a successful
        // empty list with its 0.
        int answers = 0, count = -1;
        adapter.getStationLocations(
            [&](std::vector<OstrelStationDTO> s) {
                ++answers;
                count = static_cast<int>(s.size());
            },
            [&](AppError) { ++answers; });
        // The reply arrives through the Qt event loop, so the test has to run it; the deadline
        // turns a lost answer into a failed check instead of a hang.
        QDeadlineTimer deadline(ostrel::testing::waitLimit(5000));
        while (answers == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(count, c.stations);
        // This asks for the address once more after the fetch, so the count below would be 2 if it
        // were not kept.
        adapter.url();
        EXPECT_EQ(calls, 1); // the address is worked out once
    }
}

TEST(DebugStations, WithoutAGeoAddressReportsTheConfigurationError) {
    // No event loop runs in this test, so the failure has to be reported before
    // getStationLocations returns.
    RemoteDebugStationAdapter adapter([] { return std::optional<QUrl>(); });
    std::optional<AppError> failure;
    adapter.getStationLocations([](std::vector<OstrelStationDTO>) { FAIL(); },
                                [&](AppError e) { failure = e; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), ErrorCode::appConfigurationError);
    EXPECT_EQ(failure->summary(), "Unable to retrieve Geo URL from iOS App Config");
}

TEST(DebugStations, StationsRoundTripAndCompareByCallSign) {
    const Json j = {{"call_sign", "WVLN"},
                    {"latitude", 40.75},
                    {"longitude", -73.99},
                    {"zip_code", "10001"},
                    {"city", "Valley Falls"}};
    auto s = OstrelStationDTO::fromJson(j);
    ASSERT_TRUE(s.ok());
    auto again = OstrelStationDTO::fromJson(s->toJson());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->latitude, 40.75);
    EXPECT_EQ(again->city, "Valley Falls");
    // The two stations differ in latitude, 0 against 40.75, and still compare equal because the
    // call sign is the same.
    OstrelStationDTO moved = s.value();
    moved.latitude = 0;
    EXPECT_EQ(moved, s.value());
}

} // namespace
} // namespace ostrel
