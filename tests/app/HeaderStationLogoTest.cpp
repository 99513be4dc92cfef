// The root header's station logo and link, following the local station the live availability finds.

#include "app/HeaderStationLogo.h"

#include "foundation/ErrorReporter.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "station/FakeLocationSource.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocalAffiliateService.h"
#include "station/LocationService.h"
#include "station/LocationServiceSlot.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"
#include "ui/navigation/NavigationHeader.h"

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {
namespace {

using testing::waitUntil;

/// Asked for no station: the test hands the availability its answers.
class NoLookups final : public AffiliateMetadataProvider {
public:
    // The completion is dropped without being called, so a lookup never delivers a station. The
    // station changes only through the test's own didReceiveRUVResponse calls.
    void fetchAffiliateMetadata(NimbrelStationCompletion) override {}
};

// The members form a chain in which a later one is built from those above it: location from device
// and defaults, affiliates from lookups and stations, availability from location and affiliates.
// Reordering them would hand a constructor something not yet built, and would also change the
// teardown, which runs the other way.
class HeaderStationLogoTest : public ::testing::Test {
protected:
    HeaderStationLogoTest() {
        // Each station's logo document names a picture per kind of device; its call to action a page.
        server.get(R"(/logo/(\w+)\.json)", [](const httplib::Request& req, httplib::Response& res) {
            const std::string key = req.matches[1];
            const std::string base = "http://127.0.0.1/img/" + key;
            // For the key kost this gives two entries, "kost-ipad-198x66-white" with the picture
            // kost-pad.png and "kost-iphone-88x44-white" with kost-phone.png. The differing file
            // names tell the test which entry was picked.
            res.set_content(R"({")" + key + R"(-ipad-198x66-white": {"url": ")" + base + R"(-pad.png"}, ")" +
                                key + R"(-iphone-88x44-white": {"url": ")" + base + R"(-phone.png"}})",
                            "application/json");
        });
        server.get(R"(/cta/(\w+)\.json)", [](const httplib::Request& req, httplib::Response& res) {
            const std::string key = req.matches[1];
            res.set_content(R"({"text": "Visit )" + key + R"(", "web_link": "http://127.0.0.1/)" + key +
                                R"("})",
                            "application/json");
        });
        server.start();
    }

    // The web page callback records into webPages and reports success, which is what tapLogo
    // reads. It captures the fixture, so a header must not outlive the test that made it.
    std::unique_ptr<NavigationHeader> makeHeader() {
        return std::make_unique<NavigationHeader>(NavigationHeader::Parts{
            defaults,
            clock,
            reporter,
            opener,
            [] { return false; },
            [] { return std::optional<std::vector<std::string>>(); },
            [] { return false; },
            [this](const QUrl& url) {
                webPages.push_back(url);
                return true;
            },
            [](QObject*, std::function<void(std::optional<unsigned>)>) {},
        });
    }
    /// A station whose record names its logo and call to action; a bare one names neither.
    LocalAffiliateDTO station(const std::string& key, bool bare = false) {
        LocalAffiliateDTO s;
        s.callsign = key;
        if (!bare) {
            s.logoURL = server.url("/logo/" + key + ".json");
            s.websiteC2AURL = server.url("/cta/" + key + ".json");
        }
        return s;
    }
    /// Where a tap on the logo leads, or nothing.
    std::optional<QUrl> tapLogo(NavigationHeader& header) {
        // webPages keeps growing through the test, so the count before the tap tells a page opened
        // by this tap from an older one. The page has to be recorded during the tap itself; one
        // recorded later would count as nothing.
        const size_t before = webPages.size();
        header.didTapOnAffiliateLogoButton();
        return webPages.size() > before ? std::optional<QUrl>(webPages.back()) : std::nullopt;
    }

    testing::LocalHttpServer server;
    FileUserDefaults defaults;
    ManualClock clock;
    ErrorReporter reporter{nullptr};
    RecordingUrlOpener opener;
    std::vector<QUrl> webPages;

    testing::FakeLocationSource device;
    LocationServiceSlot location{std::make_unique<LocationService>(device, defaults)};
    LocalAffiliateService stations;
    NoLookups lookups;
    LocalAffiliateManager affiliates{lookups, stations};
    LiveVideoAvailabilityManager availability{location, affiliates};
};

TEST_F(HeaderStationLogoTest, TheHeaderFollowsTheLocalStationWithThisDevicesLogo) {
    struct Case {
        bool tablet;
        const char* picture;
    };
    for (const Case& c : {Case{false, "phone"}, Case{true, "pad"}}) {
        SCOPED_TRACE(c.picture);
        // The station is set before the header and its logo object exist, so the first logo has to
        // come from the station already held and not from a change.
        availability.didReceiveRUVResponse(station("kost"));
        auto header = makeHeader();
        new HeaderStationLogo(*header, stations, availability, c.tablet);
        const QUrl kost(QStringLiteral("http://127.0.0.1/img/kost-%1.png").arg(c.picture));
        ASSERT_TRUE(waitUntil([&] { return header->affiliateLogo() == kost; }))
            << "the station already known";
        // The link comes from a different document than the logo and may arrive after it, so the
        // tap is repeated until it leads somewhere. Taps that lead nowhere record nothing.
        ASSERT_TRUE(waitUntil([&] { return tapLogo(*header).has_value(); }));
        EXPECT_EQ(webPages.back(), QUrl("http://127.0.0.1/kost"));

        availability.didReceiveRUVResponse(station("wvln"));
        const QUrl wvln(QStringLiteral("http://127.0.0.1/img/wvln-%1.png").arg(c.picture));
        ASSERT_TRUE(waitUntil([&] { return header->affiliateLogo() == wvln; }));
        // Comparing the address matters here: merely asking whether the tap led somewhere would
        // also accept the page of kost, the station before.
        ASSERT_TRUE(waitUntil([&] { return tapLogo(*header) == QUrl("http://127.0.0.1/wvln"); }));

        // A station that names neither clears both at once.
        availability.didReceiveRUVResponse(station("kbar", /*bare=*/true));
        // There is no wait here, so the logo must already be gone when didReceiveRUVResponse
        // returns.
        EXPECT_TRUE(header->affiliateLogo().isEmpty());
        EXPECT_FALSE(tapLogo(*header));
    }
}

} // namespace
} // namespace ostrel
