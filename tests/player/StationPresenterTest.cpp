// The live station over the picture: records applied only when they change, answers for a
// station that is no longer current ignored, and store links that this device can open.
#include "screens/player/StationPresenter.h"
#include "platform/Clock.h"
#include "station/LocalAffiliateService.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <tuple>

namespace ostrel {
namespace {

using testing::waitExactly;
using testing::waitUntil;

/// Logo and call-to-action documents per call sign; the answers for "KSLO" wait until released.
class StationDocuments {
public:
    // Each handler takes the lower-case call sign from the path and builds its answer from it, so
    // a test can tell from a logo address or a text which station it belongs to.
    StationDocuments() {
        m_server.get(R"(/logo/(\w+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string key = req.matches[1];
            holdIfSlow(key);
            const std::string base = "http://127.0.0.1/img/" + key;
            res.set_content(R"({")" + key + R"(-ipad-198x66-white": {"url": ")" + base + R"(-pad.png"}, ")" +
                                key + R"(-iphone-88x44-white": {"url": ")" + base + R"(-phone.png"}})",
                            "application/json");
            // Counted past the hold, so the number stays at 0 until release().
            if (key == "kslo")
                ++m_slowAnswered;
        });
        m_server.get(R"(/cta/(\w+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string key = req.matches[1];
            holdIfSlow(key);
            // "kost" also has an app-store page, which is an https address too.
            const std::string store =
                key == "kost" ? R"(, "store_link": {"iphone": "https://store.example/kost"})" : "";
            res.set_content(R"({"text": "Visit )" + key + R"(", "web_link": "http://127.0.0.1/)" + key +
                                R"(")" + store + "}",
                            "application/json");
            if (key == "kslo")
                ++m_slowAnswered;
        });
        m_server.start();
    }
    // Lets a handler that is still held finish, also when a failed assertion ends a test before
    // its own release().
    ~StationDocuments() { release(); }

    // Equal arguments give equal records, which the check that the same record changes nothing
    // relies on. The website and the programme's banner point at the same document, so one station
    // leads to three requests: one for the logo and two for the call to action.
    LocalAffiliateDTO station(const std::string& callsign, const std::string& programme = "Harbour Lights") {
        std::string key = callsign;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        LocalAffiliateDTO s;
        s.callsign = callsign;
        s.logoURL = m_server.url("/logo/" + key + ".json");
        s.websiteC2AURL = m_server.url("/cta/" + key + ".json");
        s.currentEvent = EventDTO{};
        s.currentEvent->title = programme;
        s.currentEvent->seasonNumber = "2";
        s.currentEvent->episodeNumber = "5";
        s.currentEvent->displayC2AUrlString = m_server.url("/cta/" + key + ".json").toString().toStdString();
        return s;
    }
    // The gate stays open once released: later requests for the slow station pass straight
    // through.
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }
    int slowAnswered() const { return m_slowAnswered; }

private:
    // Holds the server's handler, not the test. The condition is checked under the lock before
    // waiting, so a release() that came first is not missed.
    void holdIfSlow(const std::string& key) {
        if (key != "kslo")
            return;
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_released; });
    }

    testing::LocalHttpServer m_server;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    // Atomic because the handlers raise it while the test reads it without taking the mutex.
    std::atomic<int> m_slowAnswered{0};
};

TEST(StationPresenter, ShowsOnlyTheSeasonAndEpisodeNumbersTheProgrammeHas) {
    StationDocuments documents;
    LocalAffiliateService service;
    SystemClock clock;
    StationPresenter presenter(&service, clock, true);
    // A programme without a season or an episode (the platform's 0) shows no number for it.
    for (const auto& [season, episode, line] :
         {std::tuple{"0", "0", ""}, std::tuple{"0", "7", " E7"}, std::tuple{"3", "0", "S3"},
          std::tuple{"10", "10", "S10 E10"}}) {
        auto station = documents.station("KNWS", "Evening News");
        station.currentEvent->seasonNumber = season;
        station.currentEvent->episodeNumber = episode;
        // From the second round on the record differs from the one before in nothing but these
        // numbers, and it must still count as changed.
        EXPECT_TRUE(presenter.setStation(station));
        // The text is compared exactly: an episode without a season keeps the space in front of
        // it, as in " E7", and with neither number the line is empty.
        EXPECT_EQ(presenter.seasonEpisode(), QString::fromLatin1(line)) << season << " " << episode;
    }
}

// The first station's answers are held back while the second station is set and fully answered.
// Releasing them afterwards makes them arrive last, the order in which an unchecked answer would
// overwrite the current station.
TEST(StationPresenter, AppliesAChangedRecordAndIgnoresLateAnswersForTheStationBefore) {
    StationDocuments documents;
    LocalAffiliateService service;
    SystemClock clock;
    StationPresenter presenter(&service, clock, true);

    EXPECT_TRUE(presenter.setStation(documents.station("KSLO")));
    // The title and the numbers come from the record itself: they are there at once, while every
    // document of this station is still held.
    EXPECT_EQ(presenter.programmeTitle(), QStringLiteral("Harbour Lights"));
    EXPECT_EQ(presenter.seasonEpisode(), QStringLiteral("S2 E5"));
    EXPECT_FALSE(presenter.setStation(documents.station("KSLO"))) << "the same record changes nothing";
    // The viewer's station changes while the first one's answers are still on their way.
    EXPECT_TRUE(presenter.setStation(documents.station("WFST", "The Copper Valley")));
    EXPECT_EQ(presenter.programmeTitle(), QStringLiteral("The Copper Valley"));
    // The logo, the website and the banner are separate requests that may finish in any order, so
    // the wait asks for all three. The small logo is expected although the presenter is made for a
    // tablet, because no size class has been set yet.
    ASSERT_TRUE(waitUntil([&] {
        return presenter.logo().toString().endsWith("wfst-phone.png") &&
               presenter.websiteText() == "Visit wfst" && presenter.bannerShown();
    }));
    documents.release();
    // Three held answers: the logo, the website's call to action and the banner's.
    ASSERT_TRUE(waitUntil([&] { return documents.slowAnswered() == 3; }));
    // The count rises inside the handler, before the response has been sent, so reaching three
    // does not yet mean that the presenter has received anything.
    waitExactly([] { return false; }, 300); // the late answers arrive and are dropped
    EXPECT_TRUE(presenter.logo().toString().endsWith("wfst-phone.png"));
    EXPECT_EQ(presenter.websiteText(), QStringLiteral("Visit wfst"));
    EXPECT_EQ(presenter.bannerText(), QStringLiteral("Visit wfst"));

    // The logo follows the window, not the device: a tablet takes the large one only while both
    // directions are regular, and the small one again in a split view.
    presenter.setSizeClass(static_cast<int>(SizeClass::RxR));
    // Checked without a wait: both addresses came in the one logo document, so a new size class
    // picks the other one without asking the server again.
    EXPECT_TRUE(presenter.logo().toString().endsWith("wfst-pad.png"));
    EXPECT_TRUE(presenter.largeLogo());
    presenter.setSizeClass(static_cast<int>(SizeClass::CxR));
    EXPECT_TRUE(presenter.logo().toString().endsWith("wfst-phone.png"));
}

// The programme's banner slides in over half a second, then stays ten seconds before it goes.
TEST(StationPresenter, TheBannerStaysTenSecondsOnceInPlace) {
    StationDocuments documents;
    LocalAffiliateService service;
    ManualClock clock;
    StationPresenter presenter(&service, clock, false);
    presenter.setStation(documents.station("KOST"));
    ASSERT_TRUE(waitUntil([&] { return presenter.bannerShown(); }));
    // The half second of sliding and the ten seconds of staying make 10,500. After 10,000 there
    // are 500 left.
    clock.advance(10'000);
    EXPECT_TRUE(presenter.bannerShown()) << "its ten seconds begin once it has slid in";
    // This reaches 10,500 exactly, and the banner must be gone at that moment, not one tick later.
    clock.advance(500);
    EXPECT_FALSE(presenter.bannerShown());
}

// Choosing a link needs neither a service nor a station: the presenter gets a null service and the
// call to action is passed straight in.
TEST(StationPresenter, OpensOnlyTheStoreLinksThisDeviceCanOpenAndNeverAFile) {
    // `expected` is the store link chosen, if any. `openable` is wider: it also holds when there
    // is no usable store link but a web page.
    struct Case {
        const char* name;
        bool tablet;
        std::optional<QUrl> pad, phone, any, web;
        std::optional<QUrl> expected;
        bool openable;
    };
    const QUrl pad("itms-apps://apps.example/pad"), phone("https://store.example/phone"),
        any("market://details?id=kost"), file("file:///etc/passwd"), web("https://kost.example/");
    // A tablet's own link wins over the phone's and the general one. A phone tries its own link,
    // then the general one: with `pad` and `any` set it gets `any`. Where the phone's link is a
    // file, no store link is chosen, yet the web page keeps the call to action openable.
    const std::vector<Case> cases = {
        {"tablet takes the tablet's link", true, pad, phone, any, web, pad, true},
        {"a phone never takes the tablet's", false, pad, std::nullopt, any, web, any, true},
        {"phone link", false, pad, phone, any, std::nullopt, phone, true},
        {"a file is no store link", false, std::nullopt, file, std::nullopt, web, std::nullopt, true},
        {"only a web page", false, std::nullopt, std::nullopt, std::nullopt, web, std::nullopt, true},
        {"nothing", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    SystemClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationPresenter presenter(nullptr, clock, c.tablet);
        // The device agrees to everything here, so the file link has to be refused by the
        // presenter itself.
        presenter.canOpen = [](const QUrl&) { return true; };
        LocalAffiliateCTADTO cta;
        cta.storeLinkiPad = c.pad;
        cta.storeLinkiPhone = c.phone;
        cta.storeLinkiOS = c.any;
        cta.webLink = c.web;
        EXPECT_EQ(presenter.affiliateAppLink(cta), c.expected);
        EXPECT_EQ(presenter.canOpenCTA(cta), c.openable);
    }
    StationPresenter presenter(nullptr, clock, true);
    // Now the device refuses one scheme. The tablet's link has it, so the choice moves on to the
    // general link.
    presenter.canOpen = [](const QUrl& url) { return url.scheme() != QLatin1String("itms-apps"); };
    LocalAffiliateCTADTO cta;
    cta.storeLinkiPad = pad;
    cta.storeLinkiOS = any;
    EXPECT_EQ(presenter.affiliateAppLink(cta), any) << "a link the device cannot open is passed over";
    EXPECT_FALSE(presenter.canOpenCTA(std::nullopt));
}

// The station's document carries both a store link and a web page. The two rounds differ just in
// what canOpen answers, and that alone decides which of the two the logo opens.
TEST(StationPresenter, ALogoTapLeavesTheAppForAStoreLinkAndOpensAWebPageInside) {
    StationDocuments documents;
    LocalAffiliateService service;
    SystemClock clock;
    for (const bool storeOpens : {true, false}) {
        SCOPED_TRACE(storeOpens ? "store link opens" : "no store link opens");
        StationPresenter presenter(&service, clock, false);
        std::vector<QUrl> outside, inside;
        int pauses = 0;
        presenter.canOpen = [storeOpens](const QUrl&) { return storeOpens; };
        presenter.openLink = [&](const QUrl& url) { outside.push_back(url); };
        presenter.openPage = [&](const QUrl& url) {
            inside.push_back(url);
            return true;
        };
        presenter.willOpenLink = [&] { ++pauses; };
        // The capture has to exist before the station is set, since the line it looks for is
        // logged on the way to the website being available.
        testing::LogCapture log;
        presenter.setStation(documents.station("KOST"));
        ASSERT_TRUE(waitUntil([&] { return presenter.hasWebsite() && presenter.bannerShown(); }));
        EXPECT_TRUE(log.contains("enabling affiliate logo button")) << "the website leads from the logo";

        presenter.openWebsite();
        if (storeOpens) {
            // Both links are web addresses, so the scheme cannot tell them apart. What counts is
            // that this one came as the store link.
            EXPECT_EQ(outside, std::vector<QUrl>{QUrl("https://store.example/kost")});
            EXPECT_TRUE(inside.empty()) << "a store page is the system's, even over https";
        } else {
            EXPECT_TRUE(outside.empty());
            EXPECT_EQ(inside, std::vector<QUrl>{QUrl("http://127.0.0.1/kost")});
        }
        presenter.openBanner();
        // The banner's document is the same one, with the same store link, and in the first round
        // the device could open it. The web page is still the one expected.
        EXPECT_EQ(inside.back(), QUrl("http://127.0.0.1/kost")) << "the banner opens only its web page";
        // One for the logo and one for the banner in both rounds: the hook runs before a page
        // inside the app as well as before a link that leaves it.
        EXPECT_EQ(pauses, 2);
    }
}

} // namespace
} // namespace ostrel
