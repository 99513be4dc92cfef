// The services behind the viewer's own screens, each in turn down, slow, failing (server errors and
// bodies cut off) and answering rubbish: search, the profile's identity service, the help desk with
// its help pages, the preview pass, and a cast receiver. Each screen settles with a way on (results or their
// message, a signed-in profile or the reason why not, an alert, a page or its retry), nothing turns
// for ever, and no secret reaches a log.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "context/AppContext.h"
#include "faults/Road.h"
#include "nimbrel/Nimbrel.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/ProviderPage.h"
#include "ui/kit/ContentState.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/DestinationRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <regex>

namespace ostrel::testing {
namespace {

using ::testing::IsEmpty;

const bool webPagesPrepared = prepareWebPagesForJourneys();

constexpr int kReady = 1; // ContentState
constexpr int kLoading = 0;

class ViewerRoad;

/// A service by the paths it answers under, and the step of the road that calls it.
struct ViewerService {
    const char* name;
    const char* path;
    ServerError error;
    std::string (ViewerRoad::*step)();
};

constexpr ServerError kJsonError{"application/json", R"({"error":"internal server error"})"};
constexpr ServerError kIdentityError{
    "application/json", R"({"code":500,"reason":"Internal Server Error","message":"Unavailable"})"};
constexpr ServerError kHelpDeskError{"application/json", R"({"error":"InternalError","description":"Oops"})"};

/// The screens of the viewer's own services, each reached by its link and driven through its
/// controller, as the screen's own controls do.
class ViewerRoad {
public:
    ViewerRoad(Journey& journey, Road& road)
        : m_journey(journey)
        , m_road(road) {}

    /// Types a text into the search field: the results, or the message that there are none or that
    /// the search failed.
    std::string search() {
        if (std::string problem = open("ostreltve://search", "searchPage"); !problem.empty())
            return problem;
        // A link may make the page anew after the one it replaces was found: each look finds the
        // one on screen, and types the text again into a page that has not had it.
        QPointer<QObject> typed;
        auto answered = [&] {
            QObject* page = controllerOf("searchPage");
            if (!page)
                return false;
            if (page != typed) {
                typed = page;
                QMetaObject::invokeMethod(page, "clear");
                QMetaObject::invokeMethod(page, "textEdited", Q_ARG(QString, QStringLiteral("harb")));
                return false;
            }
            return page->property("state").toInt() != ContentState::Loading;
        };
        if (!m_road.settle(answered, Road::kSettleMsec))
            return "the search did not settle";
        return {};
    }

    /// Signs in to a profile by address and password: signed in, or told why not.
    std::string profileSignIn() {
        AuthenticationManager& authentication = m_journey.app().signIn().authentication();
        if (authentication.isProfileUserSignedIn())
            authentication.logoutOfIDM(true);
        if (std::string problem = open("ostreltve://sign-in", "profileSignInPage"); !problem.empty())
            return problem;
        QObject* controller = controllerOf("profileSignInPage");
        controller->setProperty("email", QStringLiteral("viewer@ostrel.test"));
        QMetaObject::invokeMethod(controller, "setPassword", Q_ARG(QString, QStringLiteral("ostrel-demo")));
        QMetaObject::invokeMethod(controller, "signIn");
        auto answered = [&] {
            QObject* page = controllerOf("profileSignInPage");
            const bool told =
                page && !page->property("busy").toBool() &&
                (page->property("emailErrorShown").toBool() || page->property("passwordErrorShown").toBool());
            return authentication.isProfileUserSignedIn() || told || visible("profileErrorPage") ||
                   alertShown();
        };
        if (!m_road.settle(answered, Road::kSettleMsec))
            return "the profile sign-in did not settle";
        return {};
    }

    /// A contact request to the help desk, then the FAQ page: the desk's thanks or an alert, and the
    /// page or its retry.
    std::string helpDesk() {
        clear();
        if (!m_journey.app().navigation().open(Destination::contactUs))
            return "the contact form did not open";
        if (!m_road.settle([&] { return controllerOf("contactForm") != nullptr; }, Road::kSettleMsec))
            return "the contact form did not settle";
        QObject* form = controllerOf("contactForm");
        QMetaObject::invokeMethod(form, "chooseTopic", Q_ARG(int, 0));
        bool taken = false;
        QMetaObject::invokeMethod(form, "proposeDescription", Q_RETURN_ARG(bool, taken),
                                  Q_ARG(QString, QStringLiteral("The live stream stops after a minute.")));
        QMetaObject::invokeMethod(form, "submit", Q_ARG(QString, QStringLiteral("viewer@ostrel.test")));
        auto sent = [&] {
            QObject* open = controllerOf("contactForm");
            return !open || (!open->property("sending").toBool() && alertShown());
        };
        if (!m_road.settle(sent, Road::kSettleMsec))
            return "the contact request did not settle";
        clear();
        WebPageRequest faq;
        faq.url = QUrl(QString::fromStdString(m_journey.sandbox().url("/web/ostrel/faq")));
        faq.styling = QStringLiteral("faq");
        if (!m_journey.app().navigation().open(faq))
            return "the FAQ page did not open";
        auto shown = [&] {
            QObject* page = controllerOf("webPageScreen");
            QQuickItem* view = m_journey.find(QStringLiteral("webPageView"));
            return page && page->property("state").toInt() != kLoading &&
                   (page->property("state").toInt() != kReady || !view ||
                    !view->property("loading").toBool());
        };
        if (!m_road.settle(shown, Road::kSettleMsec))
            return "the FAQ page did not settle";
        return {};
    }

    /// Signs an address up for the preview pass: the confirmation, or an alert saying why not.
    std::string previewPass() {
        if (std::string problem = open("ostreltve://trialsignup", "trialSignupPage"); !problem.empty())
            return problem;
        QObject* controller = controllerOf("trialSignupPage");
        const QString address = QStringLiteral("walk%1@ostrel.test").arg(QDateTime::currentMSecsSinceEpoch());
        QMetaObject::invokeMethod(controller, "submit", Q_ARG(QString, address));
        // The terms come first, as an alert: agreed to.
        auto terms = [&]() -> std::optional<int> {
            ModalStack& modals = m_journey.modals();
            for (int row = 0; row < modals.rowCount(); ++row) {
                const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
                if (entry.value(QStringLiteral("message"))
                        .toString()
                        .startsWith(QStringLiteral("Please sign me up")))
                    return entry.value(QStringLiteral("id")).toInt();
            }
            return std::nullopt;
        };
        if (!m_journey.waitFor([&] { return terms().has_value(); }, 5000))
            return "the preview pass did not ask to agree to its terms";
        m_journey.modals().answerAlert(*terms(), 1);
        auto answered = [&] {
            QObject* page = controllerOf("trialSignupPage");
            return !page || (!page->property("busy").toBool() &&
                             (page->property("step").toInt() != 0 || (alertShown() && !terms())));
        };
        if (!m_road.settle(answered, Road::kSettleMsec))
            return "the preview pass sign-up did not settle";
        return {};
    }

private:
    QObject* controllerOf(const char* pageName) const {
        QQuickItem* page = m_journey.find(QString::fromLatin1(pageName));
        return page ? page->property("controller").value<QObject*>() : nullptr;
    }
    /// An alert is up (the pages presented over others are entries of the same stack).
    bool alertShown() const {
        ModalStack& modals = m_journey.modals();
        for (int row = 0; row < modals.rowCount(); ++row)
            if (modals.data(modals.index(row), ModalStack::EntryRole).toMap().value(QStringLiteral("kind")) ==
                QStringLiteral("alert"))
                return true;
        return false;
    }
    bool visible(const char* name) const {
        QQuickItem* item = m_journey.find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    /// Closes alerts and whatever is presented over the pages.
    void clear() {
        m_road.clearOverlays();
        NavigationContainer& navigation = m_journey.app().navigation();
        for (int round = 0; round < 3 && m_journey.modals().depth() > 0; ++round) {
            m_journey.modals().dismissAll();
            navigation.dismissPresented(false);
            m_journey.waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); }, 3000);
        }
    }
    std::string open(const char* link, const char* pageName) {
        clear();
        m_journey.app().links().enqueueOrRoute(QUrl(QString::fromLatin1(link)));
        if (!m_road.settle([&] { return controllerOf(pageName) != nullptr || alertShown(); },
                           Road::kSettleMsec))
            return std::string(link) + " did not settle";
        if (!controllerOf(pageName))
            return std::string(link) + " did not open its page";
        return {};
    }

    Journey& m_journey;
    Road& m_road;
};

const ViewerService kServices[] = {
    {"search", "^/search/", kJsonError, &ViewerRoad::search},
    {"identity", "^/identity/", kIdentityError, &ViewerRoad::profileSignIn},
    {"help desk", "^/(support|web)/", kHelpDeskError, &ViewerRoad::helpDesk},
    {"preview pass", "^/wexa/", kJsonError, &ViewerRoad::previewPass},
};

unsigned seed() {
    const char* given = std::getenv("OSTREL_FAULT_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261229u;
}

TEST(ViewerServiceFaults, EachScreenSettlesWhateverItsServiceAnswers) {
    ASSERT_TRUE(webPagesPrepared);
    const WebEngineNotesPass notes;
    std::mt19937 random(seed());
    std::cout << "fault seed " << seed() << " (OSTREL_FAULT_SEED)" << std::endl;
    RoadStart start(DeviceIdiom::phone, true, 0, Road::kRequestTimeoutMsec);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    // The preview pass signs with the device's clock: it must tell the real time.
    journey.clock().setNow(QDateTime::currentDateTimeUtc());
    ViewerRoad viewer(journey, road);

    // Once without faults: every step reaches its service and settles.
    for (const ViewerService& service : kServices) {
        EXPECT_EQ((viewer.*service.step)(), "") << service.name << ", healthy";
        const bool reached = journey.waitFor([&] {
            const std::vector<JournalEntry> entries = journey.sandbox().journal();
            return std::ranges::any_of(entries, [&](const JournalEntry& entry) {
                return std::regex_search(entry.path, std::regex(service.path));
            });
        });
        EXPECT_TRUE(reached) << "the " << service.name << " step never calls its service";
    }

    qint64 journalRead = 0;
    for (size_t index = 0; index < std::size(kServices); ++index) {
        const ViewerService& service = kServices[index];
        // Down takes each of its forms in turn across the services: a 503, or a reset.
        const Fault down = (seed() + index) % 2 == 0 ? Fault::down : Fault::reset;
        for (Fault fault : {down, Fault::slow, Fault::failing, Fault::rubbish}) {
            const std::vector<std::string> rules = faultRules(fault, service.path, service.error, random);
            SCOPED_TRACE(std::string(service.name) + " " + faultName(fault));
            std::cout << service.name << " " << faultName(fault) << std::endl;
            (void)journey.sandbox().journalSince(journalRead);
            for (const std::string& rule : rules)
                ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", rule));
            EXPECT_EQ((viewer.*service.step)(), "");
            // The turn met its service: a request the fault answered, or one it only held back.
            const std::vector<JournalEntry> met = journey.sandbox().journalSince(journalRead);
            const bool reached = std::ranges::any_of(met, [&](const JournalEntry& entry) {
                return (entry.service == "faults") == (fault != Fault::slow) &&
                       std::regex_search(entry.path, std::regex(service.path));
            });
            EXPECT_TRUE(reached) << "the turn never reached " << service.name;
            ASSERT_TRUE(
                journey.waitFor([&] { return journey.sandbox().control("DELETE", "/sandbox/faults"); }));
        }
        // And it works again once the service does.
        EXPECT_EQ((viewer.*service.step)(), "") << service.name << ", healed";
    }
    EXPECT_EQ(road.home(), "");
    EXPECT_THAT(road.secretsInLogs(output), IsEmpty());
}

/// What the receiver's own player says it does.
std::string receiverState(const SandboxProcess& sandbox) {
    const QJsonValue state = receiverStatus(sandbox, "living-room").value(QStringLiteral("state"));
    return state.isString() ? state.toString().toStdString() : "unknown";
}

/// An episode cast to the sandbox's receiver, which then stops it, vanishes, answers rubbish, hangs,
/// and later refuses the session: each time the session ends and nothing is left turning (a receiver
/// that went hands the episode back to play here). One that only answers late keeps its session, and
/// once the receiver behaves it casts again.
TEST(ViewerServiceFaults, CastingSettlesWhateverTheReceiverDoes) {
    RoadStart start(DeviceIdiom::phone, false, 1, Road::kRequestTimeoutMsec);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    // The video library of the app now running: a relaunch makes it anew.
    auto nimbrel = [&]() -> Nimbrel& { return journey.app().context().nimbrel(); };
    // The session's heartbeat and its tries to resume run on the app's clock: it moves beside
    // real time while a step waits.
    auto settle = [&](const std::function<bool()>& settled, int msec = 40'000) {
        QDeadlineTimer deadline(msec);
        while (!(settled() && road.turningSpinners().empty())) {
            if (deadline.hasExpired())
                return false;
            journey.advance(200);
            journey.waitExactly([] { return false; }, 100);
        }
        return true;
    };
    auto receiver = [&](const char* action) {
        return journey.sandbox().control("POST", std::string("/cast/receivers/living-room/") + action);
    };
    auto playerAnswered = [&] {
        QQuickItem* page = journey.find(QStringLiteral("playerPage"));
        QObject* player = page ? page->property("controller").value<QObject*>() : nullptr;
        return !player || player->property("started").toBool() || player->property("state").toInt() == 3 ||
               journey.modals().depth() > 0;
    };
    // Connects and casts the free episode; what the receiver then plays.
    auto cast = [&]() -> std::string {
        road.clearOverlays();
        if (!journey.waitFor([&] { return !nimbrel().chromecastAvailableDevices().empty(); }, 15'000))
            return "no receiver found";
        // As the viewer connects: the header's cast button, then the receiver's row in its menu.
        if (!nimbrel().chromecastIsConnected() &&
            !(journey.waitUntilVisible(QStringLiteral("googleCastButton"), 15'000) &&
              journey.tap(QStringLiteral("googleCastButton")) &&
              journey.waitUntilVisible(QStringLiteral("castDeviceRow0")) &&
              journey.tap(QStringLiteral("castDeviceRow0"))))
            return "the cast menu did not offer the receiver";
        if (!settle([&] { return nimbrel().chromecastIsConnected() || journey.modals().depth() > 0; }))
            return "the connection did not settle";
        if (!nimbrel().chromecastIsConnected())
            return "not connected";
        // The show's first episode, from its page.
        journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows/") +
                                                  QString::fromStdString(catalogue.shows.front().first)));
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt)
            opened = journey.waitForItem(QStringLiteral("videoTile_0")) &&
                     journey.scrollIntoView(QStringLiteral("videoTile_0")) &&
                     journey.tap(QStringLiteral("videoTile_0")) &&
                     journey.waitUntilVisible(QStringLiteral("playerPage"), 5000);
        if (!opened)
            return "the show's first episode could not be opened (alerts and sheets " +
                   std::to_string(journey.modals().depth()) + ", tile " +
                   (journey.find(QStringLiteral("videoTile_0")) ? "found" : "missing") + ", show page " +
                   (journey.find(QStringLiteral("showPage")) ? "open" : "closed") + ")";
        if (!journey.waitFor([&] { return receiverState(journey.sandbox()) == "playing"; }, 30'000))
            return "the receiver never played (" + receiverState(journey.sandbox()) + ")";
        return {};
    };

    ASSERT_EQ(cast(), "");
    struct Turn {
        const char* name;
        const char* fault;
        const char* heal;
        /// The episode comes back to this device and plays on; otherwise it stops with the session.
        bool comesBack;
    };
    const Turn turns[] = {
        {"stopped", "stop", nullptr, false},
        {"down", "vanish", "return", true},
        {"rubbish", "babble", "return", true},
        {"hanging", "hang", "return", true},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        std::cout << "receiver " << turn.name << std::endl;
        // Each turn casts from a new launch, as the first did.
        if (!nimbrel().chromecastIsConnected() || receiverState(journey.sandbox()) != "playing") {
            ASSERT_TRUE(journey.relaunch() && journey.waitUntilLaunched());
            ASSERT_EQ(cast(), "");
        }
        ASSERT_TRUE(receiver(turn.fault));
        // The session ends, and nothing is left turning.
        EXPECT_TRUE(settle([&] {
            return !nimbrel().chromecastIsConnected() && (!turn.comesBack || playerAnswered());
        })) << "connected "
            << nimbrel().chromecastIsConnected() << ", receiver " << receiverState(journey.sandbox())
            << ", turning "
            << (road.turningSpinners().empty() ? std::string("nothing")
                                               : road.turningSpinners().front().toStdString());
        if (turn.heal) {
            ASSERT_TRUE(receiver(turn.heal));
        }
        road.clearOverlays();
    }

    // A receiver that answers late, though within the sender's patience: the session stays and the
    // controls still reach it. The app's clock keeps to real time here, so the lateness counts in full.
    {
        SCOPED_TRACE("slow");
        std::cout << "receiver slow" << std::endl;
        if (!nimbrel().chromecastIsConnected() || receiverState(journey.sandbox()) != "playing") {
            ASSERT_TRUE(journey.relaunch() && journey.waitUntilLaunched());
            ASSERT_EQ(cast(), "");
        }
        auto inRealTime = [&](const std::function<bool()>& done, int msec) {
            QDeadlineTimer deadline(msec);
            while (!done()) {
                if (deadline.hasExpired())
                    return false;
                journey.advance(100);
                journey.waitExactly([] { return false; }, 100);
            }
            return true;
        };
        ASSERT_TRUE(receiver("slow?ms=500"));
        EXPECT_FALSE(inRealTime([&] { return !nimbrel().chromecastIsConnected(); }, 6000))
            << "a receiver half a second late lost its session";
        nimbrel().pause();
        EXPECT_TRUE(inRealTime([&] { return receiverState(journey.sandbox()) == "paused"; }, 10'000))
            << "the receiver " << receiverState(journey.sandbox());
        ASSERT_TRUE(receiver("return"));
        EXPECT_TRUE(settle([&] { return nimbrel().chromecastIsConnected(); }));
        road.clearOverlays();
    }

    // A receiver that refuses sessions: the connection fails with a way on.
    nimbrel().chromecastDisconnect();
    ASSERT_TRUE(settle([&] { return !nimbrel().chromecastIsConnected(); }));
    ASSERT_TRUE(receiver("refuse"));
    EXPECT_NE(cast(), "") << "a receiver that refuses sessions cast";
    EXPECT_TRUE(settle([&] { return !nimbrel().chromecastIsConnected(); }));
    ASSERT_TRUE(receiver("accept"));
    road.clearOverlays();

    // Healed: it casts again.
    ASSERT_TRUE(journey.relaunch() && journey.waitUntilLaunched());
    EXPECT_EQ(cast(), "");
    EXPECT_THAT(road.secretsInLogs(output), IsEmpty());
}

} // namespace
} // namespace ostrel::testing
