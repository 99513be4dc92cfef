// Live TV as a viewer meets it: the location request, the wait for the local station, the
// station's stream with its logo and calls to action, a change of programme, the still-watching
// prompt, and the message of each blocker. The sandbox plays its tiny test media, whose programmes
// last 20 s.

#include "account/AuthenticationManager.h"
#include "app/SignInServices.h"
#include "config/AppConfiguration.h"
#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/ControlRack.h"
#include "screens/player/IdleMonitor.h"
#include "screens/player/PlayerController.h"
#include "screens/player/StationPresenter.h"
#include "support/Journey.h"
#include "support/LogCapture.h"
#include "support/SandboxListings.h"
#include "support/Wait.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"
#include "ui/theme/Theme.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

/// The sandbox of these journeys makes the tiny media of the test profile, and every programme needs
/// a provider unless a journey opens them, whatever is on air when it runs.
class TestMedia {
public:
    TestMedia() {
        qputenv("OSTREL_MEDIA_PROFILE", "test");
        qputenv("OSTREL_MEDIA_FREE_PROGRAMMES", "none");
    }
    ~TestMedia() {
        qunsetenv("OSTREL_MEDIA_PROFILE");
        qunsetenv("OSTREL_MEDIA_FREE_PROGRAMMES");
    }
};

/// A viewer whose device holds a provider account and allows single sign-on, so that the live
/// stream needs no sign-in screen.
void holdProviderAccount(const QString& dataDir) {
    QDir(dataDir).mkpath(QStringLiteral("device"));
    const std::pair<const char*, const char*> files[] = {
        {"device/provider-account.json",
         R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})"},
        {"device/granted-provider-account.json",
         R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})"},
        {"device/provider-permission.json", R"({"access": 3})"}};
    for (const auto& [name, body] : files) {
        QFile file(QDir(dataDir).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
}

class LiveJourney : public ::testing::TestWithParam<DeviceIdiom> {
protected:
    void SetUp() override { launch(true); }
    /// A fresh app, whose device holds a provider account or none.
    void launch(bool providerAccount) {
        journey.reset();
        journey = std::make_unique<Journey>(Journey::Options{GetParam()});
        ASSERT_TRUE(journey->ok()) << journey->error().toStdString();
        // The first run settles before it quits, as a viewer's would.
        ASSERT_TRUE(journey->waitUntilLaunched());
        ASSERT_TRUE(journey->waitUntilVisible("homeShelves"));
        if (!providerAccount)
            return;
        holdProviderAccount(journey->dataDir());
        ASSERT_TRUE(journey->relaunch()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
    }
    void TearDown() override { journey.reset(); }

    std::string name(const char* what) const {
        return std::string(GetParam() == DeviceIdiom::tablet ? "journey-tablet-" : "journey-phone-") + what;
    }
    /// Lets the app's clock run beside real time until the condition holds; playback, its
    /// programmes and the idle monitor all run on that clock.
    bool playUntil(const std::function<bool()>& condition, int msec = 30'000) {
        QDeadlineTimer deadline(waitLimit(msec));
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            journey->advance(100);
            journey->waitExactly(condition, 100);
        }
        return true;
    }
    bool playerClosed() { return player() == nullptr; }
    /// The window shows the one player open, its controls over a picture: no page of an earlier
    /// player is left behind in it.
    void expectPlayerDrawn() {
        std::function<int(QQuickItem*)> pages = [&](QQuickItem* item) {
            int count = item->objectName() == QLatin1String("playerPage") ? 1 : 0;
            for (QQuickItem* child : item->childItems())
                count += pages(child);
            return count;
        };
        EXPECT_EQ(pages(journey->window()->contentItem()), 1)
            << "pages of earlier players are still in the window";
        // The controls hide after a few seconds of playing; a tap on the picture brings them back.
        if (player() && !player()->rack()->isVisible())
            player()->tapPicture();
        EXPECT_TRUE(journey->waitUntilVisible("closeButton"));
        const QImage frame = journey->window()->grabWindow();
        ASSERT_FALSE(frame.isNull());
        const QRgb first = frame.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < frame.height() && !varied; y += 4)
            for (int x = 0; x < frame.width() && !varied; x += 4)
                varied = frame.pixel(x, y) != first;
        EXPECT_TRUE(varied) << "the window is one colour";
    }
    /// The controller of the player page on screen.
    PlayerController* player() {
        QQuickItem* page = journey->find(QStringLiteral("playerPage"));
        if (!page || !page->isVisible())
            return nullptr;
        return page ? qobject_cast<PlayerController*>(page->property("controller").value<QObject*>())
                    : nullptr;
    }
    PlaybackEngine* engine() {
        return player() ? qobject_cast<PlaybackEngine*>(player()->engineObject()) : nullptr;
    }
    /// The alert whose message starts so, if one is up.
    std::optional<int> alert(const QString& message) {
        ModalStack& modals = journey->modals();
        for (int row = 0; row < modals.rowCount(); ++row) {
            const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
            if (entry.value(QStringLiteral("message")).toString().startsWith(message))
                return entry.value(QStringLiteral("id")).toInt();
        }
        return std::nullopt;
    }
    bool alertShowing(const QString& message) { return alert(message).has_value(); }
    /// The messages of the alerts up now.
    std::string alertMessages() {
        std::string all;
        ModalStack& modals = journey->modals();
        for (int row = 0; row < modals.rowCount(); ++row) {
            const QModelIndex index = modals.index(row);
            if (modals.data(index, ModalStack::KindRole).toString() == QLatin1String("alert"))
                all += modals.data(index, ModalStack::EntryRole)
                           .toMap()
                           .value(QStringLiteral("message"))
                           .toString()
                           .toStdString() +
                       "; ";
        }
        return all;
    }
    /// Which programmes are open to everyone: "all" or "none".
    void openProgrammes(const char* which) {
        ASSERT_TRUE(
            journey->sandbox().control("POST", std::string("/media/control/free-programmes?which=") + which));
    }
    /// Opens the live player as the show list's live tile does (the tile itself comes and goes
    /// with the station's availability).
    void openLive() {
        journey->app().navigation().navigateToLivePlayer(QStringLiteral("Menu"), false);
        ASSERT_TRUE(journey->waitFor([&] { return player() != nullptr; }));
    }

    /// What the station's listings have on at a slot's place in the schedule (slot n stands for
    /// the half hour from n * 1800): the player names that, whatever the network feed airs.
    std::string listedTitle(const std::string& id) {
        const auto airing = listedAiring(journey->sandbox().origin(), "WVLN-TV", std::stoll(id) * 1800);
        return airing ? airing->title : std::string("(nothing listed)");
    }

    TestMedia media;
    std::unique_ptr<Journey> journey;
};

/// What the media service did with the live stream's playlists and segments, read from the
/// sandbox's journal as it grows: each look reads only the lines written since the one before.
class LiveStreamRequests {
public:
    /// From the journal's end now on.
    explicit LiveStreamRequests(const SandboxProcess& sandbox)
        : m_sandbox(sandbox) {
        m_sandbox.journalSince(m_from);
    }
    /// A request without a token refused, and after it one with a token served.
    bool freeRefusedThenServedWithToken() {
        for (const JournalEntry& entry : m_sandbox.journalSince(m_from)) {
            if (!entry.path.starts_with("/media/live/") || entry.method != "GET" ||
                entry.path.find("/programmes.json") != std::string::npos)
                continue; // the programme list is open to all; a HEAD is no stream served
            const bool withToken = entry.queryItem("token").has_value();
            if (!withToken && entry.status == 403)
                m_freeRefused = true;
            else if (m_freeRefused && withToken && entry.status == 200)
                m_servedWithToken = true;
        }
        return m_freeRefused && m_servedWithToken;
    }

private:
    const SandboxProcess& m_sandbox;
    qint64 m_from = 0;
    bool m_freeRefused = false;
    bool m_servedWithToken = false;
};

TEST_P(LiveJourney, AsksForLocationThenPlaysTheLocalStationAndFollowsItsProgrammes) {
    LogCapture log;
    // Location is off for the app: the player says what is missing and asks for it.
    journey->device().setLocationPermission(LocationPermission::denied);
    openLive();
    ASSERT_TRUE(journey->waitUntilVisible("liveMessaging"));
    EXPECT_EQ(journey->find(QStringLiteral("liveMessagingLabel"))->property("text").toString(),
              QStringLiteral("Enable Location Services for live feed."));
    const QString locationRequest =
        QStringLiteral("To show you the right local feed, we need to know where you are.");
    ASSERT_TRUE(journey->waitFor([&] { return alertShowing(locationRequest); }));
    journey->screenshot(QString::fromStdString(name("live-location")));
    journey->modals().answerAlert(*alert(locationRequest), 1); // "Cancel"
    ASSERT_TRUE(journey->waitFor([&] { return playerClosed(); })) << "declining closes the player";

    // With location allowed the player waits for the local station, then plays its stream; the
    // programme on air is open to everyone, so it plays free.
    journey->device().setLocationPermission(LocationPermission::authorized);
    openProgrammes("all");
    openLive();
    bool waited = player()->isWaiting();
    QObject::connect(player(), &PlayerController::changed, player(),
                     [&] { waited |= player()->isWaiting(); });
    ASSERT_TRUE(playUntil([&] { return engine() && engine()->framesShown() > 30; }, 60'000))
        << "no live picture";
    EXPECT_TRUE(waited) << "the wait screen stood before the stream";
    EXPECT_FALSE(journey->find(QStringLiteral("waitScreen"))->isVisible());
    EXPECT_FALSE(journey->find(QStringLiteral("liveMessaging"))->isVisible());
    StationPresenter* station = player()->station();
    EXPECT_EQ(station->callsign(), QStringLiteral("WVLN")) << "the station of the device's place";
    EXPECT_TRUE(playUntil([&] { return log.contains("Finished prefetching Schedule data"); }))
        << "the station lookup warms the station's schedule";
    ASSERT_TRUE(playUntil([&] { return !station->logo().isEmpty() && station->hasWebsite(); }));
    EXPECT_TRUE(journey->waitUntilVisible("affiliateLogo"));
    EXPECT_EQ(journey->find(QStringLiteral("stationWebsiteButton")), nullptr)
        << "the station's website lies behind its logo, with no button of its own";
    {
        // The programme's banner stands over the controls' shade: with the controls shown the pill
        // is the accent itself, on which its dark text reads, and not a darkened one. Each
        // programme brings it in for ten seconds.
        ASSERT_TRUE(playUntil([&] { return station->bannerShown(); }, 60'000));
        if (!player()->rack()->isVisible())
            player()->tapPicture();
        ASSERT_TRUE(playUntil([&] { return player()->rack()->opacity() == 1.0; }));
        QQuickItem* pill = journey->find(QStringLiteral("eventBanner"));
        ASSERT_TRUE(playUntil([&] { return pill->isVisible() && pill->mapToScene({0, 0}).x() < 40; }));
        const QImage frame = journey->window()->grabWindow();
        const double scale = frame.width() / double(journey->window()->width());
        const QPointF inside = pill->mapToScene(QPointF(14, pill->height() / 2));
        const QColor seen = frame.pixelColor(int(inside.x() * scale), int(inside.y() * scale));
        const QColor accent = journey->app().ui().theme()->color("azureRadiance");
        EXPECT_LE(std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green()) +
                      std::abs(seen.blue() - accent.blue()),
                  24)
            << seen.name().toStdString() << " for " << accent.name().toStdString();
    }

    // The title is the programme on air, as the station's listings have it. The picture runs some
    // seconds behind the air and may still show the end of the programme before.
    ASSERT_TRUE(playUntil([&] {
        const auto& onAir = station->station()->currentEvent;
        return onAir && engine()->currentProgrammeId() == onAir->eventId;
    })) << engine()->currentProgrammeId().value_or("none");
    const std::string first = *engine()->currentProgrammeId();
    ASSERT_TRUE(playUntil([&] { return player()->title().toStdString() == listedTitle(first); }))
        << player()->title().toStdString() << " for " << listedTitle(first);
    expectPlayerDrawn(); // a player opened again in the same app
    journey->screenshot(QString::fromStdString(name("live-station")));

    // From now on programmes need a provider. The media service refuses the free stream; the library
    // authorizes the programme on air and the stream plays on with its token, no message shown.
    // The refusal comes with the next playlist the player reads, and the player gives up on it after
    // a few refused reads; a loaded machine reads it late. The library authorizes each programme as it
    // starts, so its token may reach the player before the player gives up: the player then reopens
    // the stream with that token, without asking for another.
    LiveStreamRequests requests(journey->sandbox());
    openProgrammes("none");
    ASSERT_TRUE(playUntil([&] { return requests.freeRefusedThenServedWithToken(); }, 40'000))
        << "the free stream was refused, then served with a token";
    const uint64_t beforeToken = engine()->framesShown();
    ASSERT_TRUE(playUntil([&] {
        return engine()->framesShown() > 30 && engine()->framesShown() != beforeToken;
    })) << "the stream did not come back with a token";
    EXPECT_EQ(alertMessages(), "") << "no message for a stream that plays on";

    // The next programme takes over the title once the library has checked the station again.
    ASSERT_TRUE(playUntil([&] { return engine()->currentProgrammeId() != first; }, 40'000));
    const std::string next = *engine()->currentProgrammeId();
    EXPECT_EQ(std::stoll(next), std::stoll(first) + 1);
    ASSERT_TRUE(playUntil([&] {
        return player()->title().toStdString() == listedTitle(next) &&
               station->station()->currentEvent->eventId == next;
    })) << player()->title().toStdString();
    const uint64_t frames = engine()->framesShown();
    ASSERT_TRUE(playUntil([&] { return engine()->framesShown() > frames + 20; })) << "the picture froze";
    journey->screenshot(QString::fromStdString(name("live-next-programme")));
}

TEST_P(LiveJourney, EachBlockerSaysWhatKeepsTheLiveStreamFromPlaying) {
    // A device with no provider account; location is what the viewer allows.
    launch(false);
    const QString locationRequest =
        QStringLiteral("To show you the right local feed, we need to know where you are.");
    struct Case {
        const char* name;
        LocationPermission location;
        QString message;
        bool signInButton;
    };
    const Case cases[] = {
        {"location", LocationPermission::denied, QStringLiteral("Enable Location Services for live feed."),
         false},
        {"sign-in", LocationPermission::authorized,
         QStringLiteral("Sign in with your provider for live feed."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journey->device().setLocationPermission(c.location);
        openLive();
        ASSERT_TRUE(journey->waitUntilVisible("liveMessaging", 30'000));
        EXPECT_EQ(journey->find(QStringLiteral("liveMessagingLabel"))->property("text").toString(),
                  c.message);
        EXPECT_EQ(journey->find(QStringLiteral("liveSignInButton"))->isVisible(), c.signInButton);
        // The message stands where the play button would: the button gives way, nothing can play.
        // The controls themselves show, or the buttons would be hidden with them.
        EXPECT_TRUE(journey->find(QStringLiteral("closeButton"))->isVisible());
        EXPECT_FALSE(journey->find(QStringLiteral("playPauseButton"))->isVisible());
        EXPECT_FALSE(journey->find(QStringLiteral("playerShareButton"))->isVisible());
        EXPECT_FALSE(journey->find(QStringLiteral("captionsButton"))->isVisible());
        // A programme's banner that came in before the answer that blocks the stream slides out
        // in half a second.
        EXPECT_TRUE(journey->waitFor(
            [&] { return !journey->find(QStringLiteral("eventBanner"))->isVisible(); }, 2'000));
        EXPECT_FALSE(engine() && engine()->framesShown() > 0) << "a blocked stream showed a picture";
        journey->screenshot(QString::fromStdString(name((std::string("live-blocker-") + c.name).c_str())));
        if (c.location == LocationPermission::denied) {
            ASSERT_TRUE(journey->waitFor([&] { return alertShowing(locationRequest); }));
            journey->modals().answerAlert(*alert(locationRequest), 1); // "Cancel" closes the player
            ASSERT_TRUE(journey->waitFor([&] { return playerClosed(); }));
        } else {
            EXPECT_FALSE(alertShowing(locationRequest));
            player()->close();
            ASSERT_TRUE(journey->waitFor([&] { return playerClosed(); }));
        }
        // The closed player's page goes before its controller: its bindings never read a
        // controller that has gone (a warning would fail the journey).
        ASSERT_TRUE(journey->waitFor([&] { return !journey->find(QStringLiteral("playerPage")); }));
    }
}

TEST_P(LiveJourney, APassHolderAskingToSignInIsToldLiveIsNotPartOfThePass) {
    launch(false);
    journey->device().setLocationPermission(LocationPermission::authorized);
    ProfileUser user;
    user.email = "holder@ostrel.test";
    user.userId = "u-holder";
    user.episodeCount = 2;
    journey->app().signIn().authentication().loginToIDM(user);
    openLive();
    ASSERT_TRUE(journey->waitUntilVisible("liveSignInButton", 30'000));
    ASSERT_TRUE(journey->tap(QStringLiteral("liveSignInButton")));
    ASSERT_TRUE(journey->waitUntilVisible("liveNotInPassPage"));
    EXPECT_FALSE(journey->find(QStringLiteral("signInPage"))) << "the provider sign-in waits for a yes";
    journey->screenshot(QString::fromStdString(name("live-not-in-pass")));
    // Sign In opens the provider sign-in over it; closing that declines, like Not Now.
    ASSERT_TRUE(journey->tap(QStringLiteral("liveNotInPassSignIn")));
    ASSERT_TRUE(journey->waitUntilVisible("signInClose"));
    ASSERT_TRUE(journey->tap(QStringLiteral("signInClose")));
    ASSERT_TRUE(journey->waitFor([&] { return !journey->find(QStringLiteral("liveNotInPassPage")); }));
    EXPECT_FALSE(journey->find(QStringLiteral("signInPage")));
    EXPECT_EQ(journey->app().signIn().authentication().remainingTrialCredits(), 2) << "nothing spent";
}

/// The wait's outcomes are the same on every device, so one device shows them.
class LiveWaitJourney : public LiveJourney {};

TEST_P(LiveWaitJourney, TheWaitForTheLocalStationSaysWhyTheStreamCannotPlay) {
    struct Case {
        const char* name;
        GeoPosition position;
        const char* fault; // laid on the sandbox before the player opens
        QString message;
    };
    const Case cases[] = {
        {"no live rights",
         {41.8827, -87.6233},
         nullptr,
         QStringLiteral("Sorry, the live stream is not available in your current location.")},
        {"no answer in time",
         {37.8044, -122.2712},
         R"({"path": "^/platform/", "action": "delay", "delayMs": 20000})",
         QStringLiteral("Sorry! We're not able to determine your location for the live stream. Please try "
                        "launching the live stream again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journey->device().setPosition(c.position);
        if (c.fault) {
            ASSERT_TRUE(journey->sandbox().control("POST", "/sandbox/faults", c.fault));
        }
        openLive();
        bool waited = player()->isWaiting();
        QObject::connect(player(), &PlayerController::changed, player(),
                         [&] { waited |= player() && player()->isWaiting(); });
        if (c.fault) {
            // The platform holds its answer: the wait's spinner and words stand alone over the
            // controls that are left, with nothing to play, share or caption yet.
            ASSERT_TRUE(journey->waitUntilVisible("waitScreen"));
            EXPECT_TRUE(journey->find(QStringLiteral("closeButton"))->isVisible());
            for (const char* hidden :
                 {"playPauseButton", "playerShareButton", "captionsButton", "loadingSpinner"})
                EXPECT_FALSE(journey->find(QLatin1String(hidden))->isVisible()) << hidden;
        }
        ASSERT_TRUE(playUntil([&] { return alertShowing(c.message); }, 30'000)) << alertMessages();
        EXPECT_TRUE(waited) << "the wait screen stood first";
        EXPECT_FALSE(engine() && engine()->framesShown() > 0);
        journey->modals().answerAlert(*alert(c.message), 0); // "OK" leaves the player
        ASSERT_TRUE(journey->waitFor([&] { return playerClosed(); }));
        journey->sandbox().control("DELETE", "/sandbox/faults");
    }
    // The viewer tries again where the station may stream: the stream plays.
    journey->device().setPosition(GeoPosition{37.8044, -122.2712});
    openLive();
    EXPECT_TRUE(playUntil([&] { return engine() && engine()->framesShown() > 30; }, 60'000))
        << alertMessages();
}

/// The prompt is the same on every device, so one device shows it.
class LiveIdleJourney : public LiveJourney {};

TEST_P(LiveIdleJourney, AnIdleViewerIsAskedWhetherStillWatchingAndYesKeepsTheStream) {
    journey->app().context().configuration().setLiveVideoUserInactivityTimeoutInSeconds(8);
    openLive();
    const QString stillWatching = QStringLiteral("Are you still watching?");
    // Eight seconds without a touch: the stream pauses and the prompt asks.
    ASSERT_TRUE(playUntil([&] { return alertShowing(stillWatching); }, 60'000));
    EXPECT_TRUE(playUntil([&] { return !player()->isPlaying(); }));
    journey->screenshot(QString::fromStdString(name("live-still-watching")));
    // "Yes" plays on. The prompt's minute still ends; with no prompt up it changes nothing, while
    // the viewer keeps touching the screen. The app's clock runs the minute ahead of the picture,
    // half a second a step, far from the time without a picture that counts as a stall.
    journey->modals().answerAlert(*alert(stillWatching), 1); // the prompt's "Yes"
    ASSERT_TRUE(playUntil([&] { return player()->isPlaying(); }));
    for (int passed = 0; passed <= IdleMonitor::kAlertMsec + 3000; passed += 500) {
        player()->userActivity();
        journey->advance(500);
        journey->waitExactly([] { return false; }, 100);
        ASSERT_NE(player(), nullptr) << "the minute after Yes closed the player";
    }
    EXPECT_FALSE(alertShowing(stillWatching));
    EXPECT_TRUE(player()->isPlaying());
    const uint64_t frames = engine()->framesShown();
    EXPECT_TRUE(playUntil([&] { return engine()->framesShown() > frames + 20; }));
}

INSTANTIATE_TEST_SUITE_P(Devices, LiveJourney, ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet),
                         [](const auto& info) {
                             return info.param == DeviceIdiom::tablet ? "Tablet" : "Phone";
                         });
INSTANTIATE_TEST_SUITE_P(Phone, LiveIdleJourney, ::testing::Values(DeviceIdiom::phone));
INSTANTIATE_TEST_SUITE_P(Phone, LiveWaitJourney, ::testing::Values(DeviceIdiom::phone));

} // namespace
} // namespace ostrel::testing
