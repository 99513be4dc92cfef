/*
 * Checks the path from a station lookup to the decision whether live video is available. A fake
 * provider supplies metadata and entitlements, the service turns them into a record on the GUI
 * thread, the manager keeps the last good record, and the availability manager starts lookups as
 * the location changes. The earlier tests cover the records and JSON documents alone, and the
 * later ones join the parts with a fake location source. Answers may pass through the Qt event
 * loop, so tests wait by running it.
 */
#include "station/DebugLocationOverride.h"
#include "station/DebugLocationService.h"
#include "station/FakeLocationSource.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocalAffiliateService.h"
#include "station/LocationService.h"
#include "station/LocationServiceSlot.h"
#include "station/SharedLocationSource.h"

#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelUserEntitlement.h"
#include "platform/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace ostrel {
namespace {

// Runs the event loop on the calling thread until the condition holds, or returns false when time
// is up. The condition is checked before the deadline, so one that already holds succeeds without
// processing any events.
template <typename Predicate> bool waitUntil(Predicate done, int msecs = 5000) {
    QDeadlineTimer deadline(ostrel::testing::waitLimit(msecs));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// The start and end times are 1800 apart, which the duration check relies on. The genres are one
// string holding a JSON list, so they still have to be parsed.
NimbrelProgramMetaData programme(std::optional<std::string> callSign = "KOST") {
    NimbrelProgramMetaData m;
    m.eventId = 42;
    m.title = "Harbour Lights";
    m.tsStart = 1000;
    m.tsEnd = 2800;
    m.callSign = callSign;
    m.genres = R"(["Drama","Crime"])";
    return m;
}

NimbrelUserEntitlement entitlement(std::vector<NimbrelStationEntitlement> stations) {
    NimbrelUserEntitlement e;
    e.geoLookupType = "ip";
    e.stationEntitlements = std::move(stations);
    return e;
}

// The default call sign differs from the "KOST" of programme(), so a test can tell which of the
// two sources a record took its call sign from. Both rights are on unless a test turns them off.
NimbrelStationEntitlement station(NimbrelStationEntitlement::Kind kind, std::string callSign = "WVLN") {
    NimbrelStationEntitlement s;
    s.kind = kind;
    s.callSign = std::move(callSign);
    s.hasTVERights = true;
    s.hasMVPDRights = true;
    s.logoUrl = "http://127.0.0.1/stations/logos/kost.json";
    s.website = "http://127.0.0.1/stations/cta/kost.json";
    s.dmaCode = 501;
    return s;
}

TEST(LocalAffiliateRecord, TakesRightsAndAddressesFromTheFirstStation) {
    using Kind = NimbrelStationEntitlement::Kind;
    struct Case {
        const char* name;
        std::optional<std::string> metadataCallSign;
        std::vector<NimbrelStationEntitlement> stations;
        std::string callsign;
        bool rights;
        std::optional<std::string> dma;
    };
    // A call sign in the metadata wins. Without one, a geo station supplies its own, "WVLN", while
    // a home station leaves it empty. Only the geo kind gives a dmaCode, where the number 501
    // becomes the text "501". A station of another kind counts for nothing here: no rights, no
    // logo and no code, just as with an empty list.
    const Case cases[] = {
        {"empty list", "KOST", {}, "KOST", false, std::nullopt},
        {"home station", "KOST", {station(Kind::home)}, "KOST", true, std::nullopt},
        {"home station, no metadata call sign", std::nullopt, {station(Kind::home)}, "", true, std::nullopt},
        {"geo station, no metadata call sign", std::nullopt, {station(Kind::geo)}, "WVLN", true, "501"},
        {"geo station, metadata call sign wins", "KOST", {station(Kind::geo)}, "KOST", true, "501"},
        {"another kind", "KOST", {station(Kind::station)}, "KOST", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = LocalAffiliateDTO::create(programme(c.metadataCallSign), entitlement(c.stations));
        ASSERT_TRUE(record.ok());
        EXPECT_EQ(record->callsign, c.callsign);
        EXPECT_EQ(record->hasTveRights, c.rights);
        EXPECT_EQ(record->hasMvpdRights, c.rights);
        // The helper gives every station a logo address, so a missing logo here means that the
        // station was passed over.
        EXPECT_EQ(record->logoURL.has_value(), c.rights);
        EXPECT_EQ(record->dmaCode, c.dma);
        EXPECT_EQ(record->geoLookupType, "ip");
    }
}

TEST(LocalAffiliateRecord, UnusableAddressesAndABadEventLeaveFieldsOutNotTheRecord) {
    auto s = station(NimbrelStationEntitlement::Kind::home);
    // An empty address and one with a file scheme are both left out, while the record itself is
    // still created.
    s.logoUrl = "";
    s.website = "file:///etc/passwd";
    auto m = programme();
    // This is valid JSON but not a list. It costs the whole event, so the title reads "Not Set"
    // although programme() supplies one.
    m.genres = "{\"not\": \"a list\"}";
    auto record = LocalAffiliateDTO::create(m, entitlement({s}));
    ASSERT_TRUE(record.ok());
    EXPECT_FALSE(record->logoURL);
    EXPECT_FALSE(record->websiteC2AURL);
    EXPECT_FALSE(record->currentEvent);
    EXPECT_EQ(record->currentProgramTitle(), "Not Set");
    const Json props = record->mixpanelProperties();
    EXPECT_EQ(props["Show"], "Not Set");
    EXPECT_EQ(props["Genre"], "Not Set");
    EXPECT_EQ(props["Station"], "KOST");
    EXPECT_EQ(props["Video Detail: Video Type"], "Live");
}

TEST(LocalAffiliateRecord, ReadsTheProgrammeOnAirAndComparesByEveryField) {
    auto a =
        LocalAffiliateDTO::create(programme(), entitlement({station(NimbrelStationEntitlement::Kind::geo)}));
    ASSERT_TRUE(a.ok() && a->currentEvent);
    EXPECT_EQ(a->currentEvent->genres, (std::vector<std::string>{"Drama", "Crime"}));
    // The duration is tsEnd less tsStart: 2800 - 1000 = 1800.
    EXPECT_EQ(a->mixpanelProperties()["Video Detail: Video Duration"], 1800.0);
    // programme() sets no season, and the property still appears, as the text "0".
    EXPECT_EQ(a->mixpanelProperties()["Season"], "0");
    auto b = a.value();
    EXPECT_EQ(a.value(), b);
    // One changed address is enough to make the records differ, although the call sign is the
    // same.
    b.websiteC2AURL = QUrl(QStringLiteral("http://127.0.0.1/other.json"));
    EXPECT_FALSE(a.value() == b);
}

TEST(AffiliateDocuments, LogoNeedsBothLowerCaseEntriesWithWebAddresses) {
    // The keys are in lower case although the call sign is passed as "KOST", so the lookup has to
    // convert it.
    const Json good = {{"kost-ipad-198x66-white", {{"url", "http://h/pad.png"}}},
                       {"kost-iphone-88x44-white", {{"url", "http://h/phone.png"}}}};
    auto logo = LocalAffiliateLogoDTO::create("KOST", good);
    ASSERT_TRUE(logo.ok());
    EXPECT_EQ(logo->iPhone88x44WhiteURL.toString(), "http://h/phone.png");
    // Each bad document breaks one rule: keys in upper case, one of the two entries missing, a
    // space in an address, and a number where text belongs. Any of them fails the whole logo, with
    // no half-filled result.
    Json upper = {{"KOST-ipad-198x66-white", {{"url", "http://h/pad.png"}}},
                  {"KOST-iphone-88x44-white", {{"url", "http://h/phone.png"}}}};
    Json onlyPad = {{"kost-ipad-198x66-white", {{"url", "http://h/pad.png"}}}};
    Json badUrl = good;
    badUrl["kost-iphone-88x44-white"]["url"] = "http://h/with space.png";
    Json notText = good;
    notText["kost-ipad-198x66-white"]["url"] = 3;
    for (const Json* bad : {&upper, &onlyPad, &badUrl, &notText})
        EXPECT_FALSE(LocalAffiliateLogoDTO::create("KOST", *bad).ok()) << bad->dump();
    EXPECT_NE(LocalAffiliateLogoDTO::create("KOST", badUrl).error().details().find("URL is invalid"),
              std::string::npos);
}

TEST(AffiliateDocuments, CallToActionFieldsAreOptionalButMustBeTextWhenPresent) {
    auto empty = LocalAffiliateCTADTO::create(Json::object());
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty->text || empty->webLink || empty->storeLinkiOS);
    // An unusable address only empties its own field. "not a url" leaves webLink unset, and the
    // ipad link is dropped for its file scheme, while the app's own scheme in the iphone link is
    // kept. The "ios" store link does not fill in for the missing iphone one.
    auto full =
        LocalAffiliateCTADTO::create({{"text", "Watch"},
                                      {"web_link", "not a url"},
                                      {"store_link", {{"ios", "https://store/app"}}},
                                      {"app_link", {{"iphone", "kostnews://home"}, {"ipad", "file:///x"}}}});
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->text, "Watch");
    EXPECT_FALSE(full->webLink);
    EXPECT_FALSE(full->storeLinkiPhone);
    EXPECT_EQ(full->storeLinkiOS->toString(), "https://store/app");
    EXPECT_EQ(full->appLinkiPhone->toString(), "kostnews://home");
    EXPECT_FALSE(full->appLinkiPad); // local schemes never open
    // A value of the wrong type fails the document, unlike an unusable address. A null counts as a
    // wrong type too, not as a missing field.
    EXPECT_FALSE(LocalAffiliateCTADTO::create({{"web_link", 5}}).ok());
    EXPECT_FALSE(LocalAffiliateCTADTO::create({{"text", nullptr}}).ok());
}

/// Answers the way the test says, on a thread of its own when asked to.
class FakeProvider final : public AffiliateMetadataProvider {
public:
    void fetchAffiliateMetadata(NimbrelStationCompletion completion) override {
        ++calls;
        // A held completion gets no answer until release(), which lets a test look at the state
        // while a lookup is open.
        if (hold) {
            held.push_back(std::move(completion));
            return;
        }
        // The thread is joined before the fetch returns, so the completion has already run on it
        // by then and the captured this is still valid.
        auto answer = [this, completion] { completion(metadata, ent, error); };
        if (fromThread)
            std::thread(answer).join();
        else
            answer();
    }
    void release() {
        // The list is moved out before the calls, so a completion that fetches again adds to a
        // fresh list and not to the one being walked. Answers use the fields as they stand at
        // release, so a test can change the outcome of a lookup that is already open.
        auto pending = std::move(held);
        held.clear();
        for (auto& c : pending)
            c(metadata, ent, error);
    }
    std::optional<NimbrelProgramMetaData> metadata = programme();
    std::optional<NimbrelUserEntitlement> ent = entitlement({station(NimbrelStationEntitlement::Kind::geo)});
    std::optional<PlatformError> error;
    bool fromThread = false;
    bool hold = false;
    int calls = 0;
    std::vector<NimbrelStationCompletion> held;
};

TEST(LocalAffiliateService, RefreshAnswersOnceOnTheGuiThreadWithTheFirstFailureThatApplies) {
    struct Case {
        const char* name;
        bool error, metadata, ent;
        std::string details;
    };
    // The cases fix the order of the checks: an error wins even when both data are present, then
    // missing metadata is reported, then a missing entitlement. Empty details mark the case that
    // succeeds.
    const Case cases[] = {{"error with data", true, true, true, "Error fetching the Metadata"},
                          {"no metadata", false, false, true, "No metadata returned format: nil"},
                          {"no entitlement", false, true, false, "No entitlement returned format: nil"},
                          {"success", false, true, true, ""}};
    LocalAffiliateService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProvider provider;
        // The provider answers from another thread, so the thread checks in the callbacks prove
        // that the service moves the answer to the GUI thread.
        provider.fromThread = true;
        if (c.error)
            provider.error = PlatformError{"NimbrelErrorDomain", 28, {}, "lookup failed"};
        if (!c.metadata)
            provider.metadata.reset();
        if (!c.ent)
            provider.ent.reset();
        int answers = 0;
        std::optional<AppError> failure;
        std::optional<LocalAffiliateDTO> station;
        service.refreshLocalAffiliate(
            provider,
            [&](LocalAffiliateDTO s) {
                EXPECT_EQ(QThread::currentThread(), qApp->thread());
                ++answers;
                station = s;
            },
            [&](AppError e) {
                EXPECT_EQ(QThread::currentThread(), qApp->thread());
                ++answers;
                failure = e;
            });
        ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
        // One more pass through the event loop lets a second queued answer arrive, so that the
        // count below would catch it.
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 1);
        if (c.details.empty()) {
            ASSERT_TRUE(station);
            EXPECT_EQ(station->callsign, "KOST");
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code(), ErrorCode::serviceAPIError);
            EXPECT_EQ(failure->summary(), "Unable to refresh Local Affiliate data");
            EXPECT_EQ(failure->details(), c.details);
        }
    }
}

TEST(LocalAffiliateService, FetchesLogoAndCallToActionDocuments) {
    testing::LocalHttpServer server;
    server.get("/logo.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            R"({"kost-ipad-198x66-white":{"url":"http://h/p.png"},"kost-iphone-88x44-white":{"url":"http://h/f.png"}})",
            "application/json");
    });
    // This document is valid JSON but has only one of the two logo entries, so it gets as far as
    // the decoder and fails there.
    server.get("/half.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"kost-ipad-198x66-white":{"url":"http://h/p.png"}})", "application/json");
    });
    server.get("/cta.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({})", "application/json");
    });
    server.get("/notjson.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>", "application/json");
    });
    server.get("/gone.json", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.start();
    LocalAffiliateService service;
    struct Case {
        const char* path;
        bool logo;
        std::string summary; // empty: success
    };
    // The summary tells two kinds of failure apart: a status of 500 gives "Unable to retrieve",
    // while a document that arrives but cannot be used gives "Unable to parse". An empty object is
    // a good call to action, since its fields are optional.
    for (const Case& c :
         {Case{"/logo.json", true, ""}, Case{"/half.json", true, "Unable to parse affiliate logo response"},
          Case{"/notjson.json", true, "Unable to parse affiliate logo response"},
          Case{"/gone.json", true, "Unable to retrieve affiliate logo"}, Case{"/cta.json", false, ""},
          Case{"/notjson.json", false, "Unable to parse affiliate cta response"},
          Case{"/gone.json", false, "Unable to retrieve affiliate cta"}}) {
        SCOPED_TRACE(c.path);
        int answers = 0;
        // Only the failure callback changes this text, so a success leaves it as it is.
        std::string summary = "(success)";
        auto failed = [&](AppError e) {
            ++answers;
            summary = e.summary();
        };
        if (c.logo)
            service.getLogo(
                "KOST", server.url(c.path), [&](LocalAffiliateLogoDTO) { ++answers; }, failed);
        else
            service.getCTA(
                server.url(c.path), [&](LocalAffiliateCTADTO) { ++answers; }, failed);
        ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(summary, c.summary.empty() ? "(success)" : c.summary);
    }
}

TEST(LocalAffiliateManager, KeepsTheLastGoodStationAndReportsEachSuccess) {
    LocalAffiliateService service;
    FakeProvider provider;
    std::vector<std::string> tracked;
    LocalAffiliateManager manager(provider, service, [&](const std::string& cs) { tracked.push_back(cs); });
    std::vector<std::optional<LocalAffiliateDTO>> answers;
    auto refresh = [&] {
        // The wait ends as soon as answers holds anything, so it has to be cleared before the next
        // refresh; otherwise an old answer would end the wait at once.
        manager.refresh([&](std::optional<LocalAffiliateDTO> s) { answers.push_back(s); });
        ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    };
    provider.error = PlatformError{"NimbrelErrorDomain", 28, {}, "down"};
    refresh();
    // A first failure still answers, with no station, and nothing is tracked.
    EXPECT_FALSE(answers.back());
    EXPECT_FALSE(manager.currentLocalAffiliate());
    EXPECT_TRUE(tracked.empty());
    answers.clear();
    provider.error.reset();
    refresh();
    EXPECT_EQ(manager.currentLocalAffiliate()->callsign, "KOST");
    answers.clear();
    // A failure after a success leaves the kept station in place. The tracked list still has one
    // "KOST", so only the successful refresh was reported.
    provider.error = PlatformError{"NimbrelErrorDomain", 28, {}, "down"};
    refresh();
    EXPECT_EQ(manager.currentLocalAffiliate()->callsign, "KOST");
    EXPECT_EQ(tracked, std::vector<std::string>{"KOST"});
}

TEST(LiveVideoAvailability, LooksUpAgainOnlyWithoutAStationOrAfterMovingMoreThan5Km) {
    testing::FakeLocationSource device;
    device.status = LocationAuthorization::authorizedWhenInUse;
    FileUserDefaults defaults;
    LocationServiceSlot location(std::make_unique<LocationService>(device, defaults));
    // The fake device drops positions until updates are started, so this has to come before the
    // first move.
    location.current().startService();
    LocalAffiliateService service;
    FakeProvider provider;
    // Holding the answers keeps each lookup open until release(), so the test can move the device
    // in the meantime.
    provider.hold = true;
    LocalAffiliateManager manager(provider, service);
    int prefetches = 0;
    LiveVideoAvailabilityManager availability(location, manager, [&] { ++prefetches; });
    std::vector<std::string> notes;
    QObject receiver;
    availability.didSetupLocalAffiliateDTO.addHandler(
        &receiver, [&](QObject&, const std::monostate&) { notes.push_back("setup"); });
    availability.liveVideoAvailabilityUpdate.addHandler(
        &receiver, [&](QObject&, const LocalAffiliateDTO& s) { notes.push_back("update " + s.callsign); });

    const GeoPosition home{37.8044, -122.2712};
    device.move(home);
    // A change of 0.2 degrees in latitude is about 22 km, far beyond the 5 km limit. Only the open
    // lookup can hold this one back, so the provider's count stays at 1.
    device.move({home.latitude + 0.2, home.longitude}); // during the lookup: dropped
    EXPECT_TRUE(availability.ruvRequestInProgress());
    EXPECT_EQ(provider.calls, 1);
    EXPECT_EQ(prefetches, 1);
    provider.release();
    ASSERT_TRUE(waitUntil([&] { return !availability.ruvRequestInProgress(); }));
    // The setup note comes before the update, and each is sent once for the finished lookup.
    EXPECT_EQ(notes, (std::vector<std::string>{"setup", "update KOST"}));
    EXPECT_TRUE(availability.isLiveVideoAvailable());

    // Moves along the meridian: up to 5000 m nothing happens, beyond it the station is looked up.
    const double perMetre = 1.0 / SharedLocationSource::distanceMetres({0, 0}, {1, 0});
    // Distance counts from the last place looked up, not from the previous position: 5000.5 m is
    // only about half a metre past 4999.99 m and still starts the second lookup. perMetre comes
    // from distanceMetres itself, one degree divided by its length, so the test and the measured
    // limit share the same scale.
    for (auto [metres, lookups] : {std::pair{4999.0, 1}, {4999.99, 1}, {5000.5, 2}}) {
        SCOPED_TRACE(metres);
        availability.didChangeLocation({home.latitude + metres * perMetre, home.longitude});
        EXPECT_EQ(provider.calls, lookups);
    }
    // A failed lookup clears the station; the next location looks up again at any distance.
    provider.error = PlatformError{"NimbrelErrorDomain", 28, {}, "down"};
    // This answers the lookup opened at 5000.5 m, which now gets the error set just above.
    provider.release();
    ASSERT_TRUE(waitUntil([&] { return !availability.ruvRequestInProgress(); }));
    EXPECT_FALSE(availability.hasLocalAffiliateDTO());
    EXPECT_FALSE(availability.isLiveVideoAvailable());
    // This is the very place of the failed lookup, so the distance moved is zero and only the
    // missing station can cause the third call.
    availability.didChangeLocation({home.latitude + 5000.5 * perMetre, home.longitude});
    EXPECT_EQ(provider.calls, 3);
}

TEST(LiveVideoAvailability, IsNotAvailableWithoutLiveRightsOrWithoutLocationUpdates) {
    testing::FakeLocationSource device;
    device.status = LocationAuthorization::authorizedWhenInUse;
    FileUserDefaults defaults;
    LocationServiceSlot location(std::make_unique<LocationService>(device, defaults));
    LocalAffiliateService service;
    FakeProvider provider;
    auto noRights = station(NimbrelStationEntitlement::Kind::geo, "WDRN");
    // Only the TVE right is turned off. The MVPD right stays on, and it is not enough for live
    // video.
    noRights.hasTVERights = false;
    provider.ent = entitlement({noRights});
    LocalAffiliateManager manager(provider, service);
    LiveVideoAvailabilityManager availability(location, manager);
    // The record is handed over directly, without a lookup, so that a station is present before
    // the location service starts.
    availability.didReceiveRUVResponse(LocalAffiliateDTO::create(programme(), *provider.ent).value());
    EXPECT_FALSE(availability.isLiveVideoAvailable()); // the service is not running
    // With the service running and a position known, location is no longer the obstacle, and the
    // last check depends on the rights alone.
    location.current().startService();
    device.move({41.88, -87.62});
    ASSERT_TRUE(waitUntil([&] { return !availability.ruvRequestInProgress(); }));
    EXPECT_TRUE(availability.isLocationAvailable());
    EXPECT_FALSE(availability.isLiveVideoAvailable()); // the place has no live rights
}

TEST(LiveVideoAvailability, FollowsTheLocationServiceThatReplacedTheOld) {
    testing::FakeLocationSource device;
    device.status = LocationAuthorization::authorizedWhenInUse;
    FileUserDefaults defaults;
    DebugLocationOverride override(defaults);
    override.setEnabled(true);
    const GeoPosition stored{40.7506, -73.9935};
    override.setStoredLocation(stored);
    // The first argument chooses the kind of service. It is false here, so the slot starts with a
    // plain one although the override is already enabled.
    LocationServiceSlot location(makeLocationService(false, device, defaults, override));
    location.current().startService();
    LocalAffiliateService service;
    FakeProvider provider;
    LocalAffiliateManager manager(provider, service);
    LiveVideoAvailabilityManager availability(location, manager);
    std::vector<GeoPosition> heard;
    QObject receiver;
    // The handler is attached to the slot and not to a service, so it keeps hearing positions
    // after replace().
    location.locationDidUpdate.addHandler(&receiver,
                                          [&](QObject&, const GeoPosition& p) { heard.push_back(p); });
    // Each wait lets the open lookup finish, since a position that comes during a lookup starts no
    // other.
    const auto settled = [&] { return waitUntil([&] { return !availability.ruvRequestInProgress(); }); };

    const GeoPosition own{37.8044, -122.2712};
    device.move(own);
    ASSERT_TRUE(settled());
    EXPECT_EQ(provider.calls, 1);

    // The override on: the debug service takes the device source over and reports the stored place
    // in place of every position the device gives.
    location.replace(makeLocationService(true, device, defaults, override));
    // Both services share one device, so the old one's departure must not leave updates stopped.
    // The stored place is known at once, before the device gives any position.
    EXPECT_TRUE(device.updating);
    EXPECT_EQ(location.current().location(), stored);
    EXPECT_TRUE(availability.isLocationAvailable());
    device.move(own);
    ASSERT_TRUE(settled());
    EXPECT_EQ(provider.calls, 2); // far from the last place looked up
    const GeoPosition chosen{41.88, -87.62};
    // Changing the stored place is enough to report a position and start a lookup; the device does
    // not move here.
    override.setStoredLocation(chosen);
    ASSERT_TRUE(settled());
    EXPECT_EQ(provider.calls, 3);

    // Off again: a plain service with no place yet; the replaced one hears nothing more.
    override.setEnabled(false);
    location.replace(makeLocationService(false, device, defaults, override));
    EXPECT_FALSE(availability.isLocationAvailable());
    // The debug service has been replaced, so this change must reach no one. If it did, stored
    // would appear a second time in the list below.
    override.setStoredLocation(stored);
    device.move(own);
    ASSERT_TRUE(settled());
    // One entry for each step: the device's own position, the stored place reported in its stead,
    // the newly chosen place, and the device's own again once the plain service is back.
    EXPECT_EQ(heard, (std::vector<GeoPosition>{own, stored, chosen, own}));
    EXPECT_EQ(location.current().location(), own);
    // The fourth lookup comes from the last move, because own is far from chosen, the last place
    // looked up.
    EXPECT_EQ(provider.calls, 4);
}

} // namespace
} // namespace ostrel
