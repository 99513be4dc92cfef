/*
 * Drives the running app along a viewer's road (home, a show, its favourite button, the player,
 * sign-in, the live stream) and then checks what that left in the store, on the sandbox's server,
 * in its journal and in the logs. A RoadStart brings up the app, reads the catalogue from the
 * sandbox and builds the Road from both. Each step waits in settle() where it needs the app to
 * come to rest, and returns an empty string or the problem; walk() chains the steps. Favourites
 * and progress made on the way are kept in the Road for the later checks. faultRules() separately
 * turns a kind of fault into the JSON rules the sandbox takes.
 */
#include "faults/Road.h"

#include "app/LinkIntake.h"
#include "content/ContentRuntime.h"
#include "content/model/Show.h"
#include "content/model/UserRecords.h"
#include "content/model/Video.h"
#include "content/user/UserIdManager.h"
#include "context/AppContext.h"
#include "faults/BrandKeys.h"
#include "faults/MediaAuthorisation.h"
#include "faults/Spinners.h"
#include "screens/navigation/NavigationContainer.h"
#include "store/DataStore.h"
#include "support/LogCapture.h"
#include "ui/modal/ModalStack.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <cmath>

namespace ostrel::testing {
namespace {

// The road reads the controllers' states as plain integers through Qt properties, so nothing ties
// these numbers to the app's enums when it compiles. If the order of those enums changes, these
// have to change with them.
constexpr int kLoading = 0; // ContentState and the player's state share their first values
constexpr int kReady = 1;
constexpr int kFailed = 3;
// The sign-in page's steps that wait for an answer, and the single-sign-on question.
constexpr int kSignInChecking = 0;
constexpr int kSignInSingleSignOn = 1;
constexpr int kSignInVerifying = 5;
// The test media's programmes last 20 s (10 s on the service walks). The stream runs behind the
// clock, 6 to 16 s on a loaded machine, so the programme it shows first may be the one the player
// checked as it opened; the next one then begins up to a programme and that lag later.
constexpr int kProgrammeMsec = 50'000;

// Asks the sandbox directly, not through the app, and blocks until it answers. No connection, a
// status other than 200 and a body that is not a JSON object all come back as an empty object,
// which callers read as a list without entries. The query goes out as given, so callers
// percent-encode it.
QJsonObject contentApi(const SandboxProcess& sandbox, const std::string& pathAndQuery) {
    httplib::Client client(sandbox.origin());
    client.set_read_timeout(10);
    const httplib::Headers headers{{"api_key", "sandbox-ostrel-content-api-key"},
                                   {"Accept", "application/vnd.api+json"}};
    auto result = client.Get(("/api/v4.0.0/" + pathAndQuery).c_str(), headers);
    if (!result || result->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
}

} // namespace

// Like contentApi(), it returns an empty object for any failure, so a caller cannot tell an
// unknown receiver from a sandbox that did not answer. The id goes into the path unencoded.
QJsonObject receiverStatus(const SandboxProcess& sandbox, const std::string& id) {
    httplib::Client client(sandbox.origin());
    client.set_read_timeout(5);
    auto result = client.Get("/cast/receivers/" + id);
    if (!result || result->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
}

// Takes the episodes from the first show only. Whatever is not found stays empty rather than
// raising an error; RoadStart checks the result with ok() before a test goes on.
Catalogue readCatalogue(const SandboxProcess& sandbox) {
    Catalogue catalogue;
    const QJsonObject shows = contentApi(sandbox, "shows?page%5Bsize%5D=40&fields%5Bshows%5D=urlAlias");
    for (const QJsonValue show : shows.value(QStringLiteral("data")).toArray())
        catalogue.shows.emplace_back(
            show[QStringLiteral("attributes")][QStringLiteral("urlAlias")].toString().toStdString(),
            show[QStringLiteral("id")].toString().toStdString());
    if (catalogue.shows.empty())
        return catalogue;
    const QJsonObject videos =
        contentApi(sandbox, "videos?filter%5Bshow%5D=" + catalogue.shows.front().second +
                                "&page%5Bsize%5D=20&fields%5Bvideos%5D=guid,entitlement,type");
    for (const QJsonValue video : videos.value(QStringLiteral("data")).toArray()) {
        const QJsonObject attributes = video[QStringLiteral("attributes")].toObject();
        if (attributes.value(QStringLiteral("type")).toString() != QStringLiteral("Full Episode"))
            continue;
        const std::string guid = attributes.value(QStringLiteral("guid")).toString().toStdString();
        const bool free =
            attributes.value(QStringLiteral("entitlement")).toString() == QStringLiteral("free");
        // The first full episode of each kind wins, and any entitlement other than "free" counts
        // as locked. Given locked A, free B and free C in that order, A becomes the entitled
        // episode, B the free one, and C is passed over.
        std::string& slot = free ? catalogue.freeEpisode : catalogue.entitledEpisode;
        if (!slot.empty())
            continue;
        slot = guid;
        if (free)
            catalogue.freeEpisodeId = video[QStringLiteral("id")].toString().toStdString();
    }
    return catalogue;
}

// Starts at the second show, because readCatalogue() took its episodes from the first. It sends
// one request per show until a free full episode turns up, and returns an empty string when none
// does.
std::string freeEpisodeOfAnotherShow(const SandboxProcess& sandbox, const Catalogue& catalogue) {
    for (size_t show = 1; show < catalogue.shows.size(); ++show) {
        const QJsonObject videos =
            contentApi(sandbox, "videos?filter%5Bshow%5D=" + catalogue.shows[show].second +
                                    "&page%5Bsize%5D=20&fields%5Bvideos%5D=guid,entitlement,type");
        for (const QJsonValue video : videos.value(QStringLiteral("data")).toArray()) {
            const QJsonObject attributes = video[QStringLiteral("attributes")].toObject();
            if (attributes.value(QStringLiteral("type")).toString() == QStringLiteral("Full Episode") &&
                attributes.value(QStringLiteral("entitlement")).toString() == QStringLiteral("free"))
                return attributes.value(QStringLiteral("guid")).toString().toStdString();
        }
    }
    return {};
}

// The guid is percent-encoded so that a reserved character in it cannot change the query. For a
// video that is found, any entitlement but "free" means a provider is needed, a missing one
// included.
bool needsProvider(const SandboxProcess& sandbox, const std::string& guid) {
    const QJsonObject answer =
        contentApi(sandbox, "videos?filter%5Bguid%5D=" +
                                QUrl::toPercentEncoding(QString::fromStdString(guid)).toStdString() +
                                "&fields%5Bvideos%5D=entitlement");
    const QJsonArray data = answer.value(QStringLiteral("data")).toArray();
    // A stream of no known video is not one of ours to guard.
    return !data.isEmpty() &&
           data.first()[QStringLiteral("attributes")][QStringLiteral("entitlement")].toString() !=
               QStringLiteral("free");
}

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::down:
        return "down";
    case Fault::reset:
        return "reset";
    case Fault::refused:
        return "refused";
    case Fault::slow:
        return "slow";
    case Fault::failing:
        return "failing";
    case Fault::rubbish:
        return "rubbish";
    case Fault::hang:
        return "hang";
    }
    return "?";
}

namespace {

// failures() casts random() % 3 to this type, so the values must stay 0, 1 and 2, and a fourth
// kind would need that divisor raised too.
enum class Failure { error, busy, cutOff };

/// How a failing service answers in turn: an error status first, then a cut-off body, then a
/// seeded mix; the last answer holds until the fault is cleared.
std::vector<Failure> failures(std::mt19937& random) {
    // The first two answers are fixed in kind, so even a service asked only twice shows both an
    // error status and a cut-off body. With the four drawn after them there are six in all.
    std::vector<Failure> turn{random() % 2 ? Failure::busy : Failure::error, Failure::cutOff};
    for (int i = 0; i < 4; ++i)
        turn.push_back(static_cast<Failure>(random() % 3));
    return turn;
}

// The pattern is a regular expression over the request's path. Only the error kind uses the
// service's own error body and type; the busy answer brings its own page, and a cut-off needs
// nothing but its action.
QJsonObject failureRule(Failure failure, const std::string& pathPattern, const ServerError& error) {
    QJsonObject rule{{QStringLiteral("path"), QString::fromStdString(pathPattern)}};
    switch (failure) {
    case Failure::error:
        rule.insert(QStringLiteral("action"), QStringLiteral("fail"));
        rule.insert(QStringLiteral("status"), 500);
        rule.insert(QStringLiteral("contentType"), QString::fromLatin1(error.contentType));
        rule.insert(QStringLiteral("body"), QString::fromLatin1(error.body));
        break;
    case Failure::busy:
        // As a proxy in front of an overloaded server answers.
        rule.insert(QStringLiteral("action"), QStringLiteral("fail"));
        rule.insert(QStringLiteral("status"), 503);
        rule.insert(QStringLiteral("contentType"), QStringLiteral("text/html"));
        rule.insert(QStringLiteral("body"),
                    QStringLiteral("<html><body><h1>503 Service Temporarily Unavailable</h1></body></html>"));
        rule.insert(QStringLiteral("headers"),
                    QJsonObject{{QStringLiteral("Retry-After"), QStringLiteral("5")}});
        break;
    case Failure::cutOff:
        rule.insert(QStringLiteral("action"), QStringLiteral("cutoff"));
        break;
    }
    return rule;
}

std::string compact(const QJsonObject& rule) {
    return QJsonDocument(rule).toJson(QJsonDocument::Compact).toStdString();
}

// The list has to reach the sandbox in this order. Of the six rules, the first five carry "times":
// 1 and are used up one request each, so the sixth request and those after it meet the last rule,
// which has no count.
std::vector<std::string> failingRules(const std::string& pathPattern, const ServerError& error,
                                      std::mt19937& random) {
    const std::vector<Failure> turn = failures(random);
    std::vector<std::string> rules;
    for (size_t i = 0; i < turn.size(); ++i) {
        QJsonObject rule = failureRule(turn[i], pathPattern, error);
        if (i + 1 < turn.size())
            rule.insert(QStringLiteral("times"), 1);
        rules.push_back(compact(rule));
    }
    return rules;
}

} // namespace

// The number of rules depends on the fault: none for refused, six for failing, one for the others.
// Only failing and rubbish draw from the generator, so the other faults leave a seeded sequence
// where it was.
std::vector<std::string> faultRules(Fault fault, const std::string& pathPattern, const ServerError& error,
                                    std::mt19937& random) {
    QJsonObject rule{{QStringLiteral("path"), QString::fromStdString(pathPattern)}};
    switch (fault) {
    case Fault::down:
        rule.insert(QStringLiteral("action"), QStringLiteral("fail"));
        rule.insert(QStringLiteral("status"), 503);
        break;
    case Fault::reset:
        rule.insert(QStringLiteral("action"), QStringLiteral("reset"));
        break;
    case Fault::refused:
        // An empty list: handing it to the sandbox changes nothing there, so a caller must not
        // take the absence of rules for an error.
        return {};
    case Fault::slow:
        rule.insert(QStringLiteral("action"), QStringLiteral("delay"));
        rule.insert(QStringLiteral("delayMs"), 800);
        break;
    case Fault::failing:
        return failingRules(pathPattern, error, random);
    case Fault::hang:
        rule.insert(QStringLiteral("action"), QStringLiteral("delay"));
        rule.insert(QStringLiteral("delayMs"), 120'000);
        // Fewer than the six connections a network access manager opens to one host: the sandbox
        // is every service's host, and the app's other services are not held up behind this one.
        rule.insert(QStringLiteral("times"), 4);
        break;
    case Fault::rubbish: {
        // Answers that look right to a careless reader: the right status and type, the wrong body.
        static const char* const kBodies[] = {
            R"({"data": 7})",
            R"({"data": [{"type": "videos", "id": null, "attributes": []}], "included": {}})",
            R"([1, 2, )",
            "null",
            R"({"mvpdWhitelist": "none", "modules": [null], "updated": "soon"})",
            "<html><body>502 Bad Gateway</body></html>",
            "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=-1\n../../../../etc/passwd\n",
        };
        std::string body = kBodies[random() % std::size(kBodies)];
        // Sometimes a run of noise on top.
        if (random() % 2) {
            // The noise keeps to printable ASCII (32 to 126), so it passes through QString and
            // JSON unchanged. After a body that was whole JSON, the 64 extra characters leave text
            // that no longer parses as one value.
            std::uniform_int_distribution<int> printable(32, 126);
            for (int i = 0; i < 64; ++i)
                body.push_back(static_cast<char>(printable(random)));
        }
        rule.insert(QStringLiteral("action"), QStringLiteral("replace"));
        rule.insert(QStringLiteral("status"), 200);
        // The comparison with rfind() at 0 tests how the pattern's text begins, caret included.
        // "^/api/v4.0.0/shows" gets the content API's type, while "^/media/" or a pattern written
        // without the caret gets plain JSON.
        rule.insert(QStringLiteral("contentType"), pathPattern.rfind("^/api/", 0) == 0
                                                       ? QStringLiteral("application/vnd.api+json")
                                                       : QStringLiteral("application/json"));
        rule.insert(QStringLiteral("body"), QString::fromStdString(body));
        break;
    }
    }
    return {compact(rule)};
}

Road::Road(Journey& journey, Catalogue catalogue)
    : m_journey(journey)
    , m_catalogue(std::move(catalogue)) {}

std::vector<QString> Road::turningSpinners() const {
    QQuickWindow* window = m_journey.window();
    // The qualified name is needed: inside the class, turningSpinners means this method and hides
    // the free function that does the search. Without a window it searches from null.
    std::vector<QString> found = ostrel::testing::turningSpinners(window ? window->contentItem() : nullptr);
    // Sign-in presented over a player covers it: the player waits for the viewer's answer.
    if (m_journey.find(QStringLiteral("signInPage")))
        std::erase_if(found,
                      [](const QString& path) { return path.contains(QLatin1String("/playerPage/")); });
    return found;
}

// Waits in up to three stretches, with jumps of the app's clock between them. With msec at 60000
// and a patience of 5000, it waits 5 s, advances the clock past the app's time-outs, then waits up
// to 55 s more. An allowance adds its own stretch and a second jump in the middle, so the real
// wait comes to msec plus the allowance at most. When msec does not exceed the patience, the last
// stretch is zero long and only looks once more.
bool Road::settle(const std::function<bool()>& settled, int msec) {
    // The caller's condition alone is not enough: a page can report its state while a spinner
    // still turns or the transition to it still runs, and the next link would then land in the
    // middle of that.
    auto done = [&] {
        return settled() && turningSpinners().empty() &&
               !m_journey.app().navigation().chrome().transitionAnimationRunning();
    };
    // Waits that outlast a few seconds are the app's own time-outs' business: let the app's
    // clock run past them once, then give what follows the rest of the time.
    if (m_journey.waitFor(done, std::min(msec, m_patienceMsec)))
        return true;
    m_journey.advance(kAppTimeoutMsec);
    if (m_allowanceMsec > 0) {
        if (m_journey.waitFor(done, m_allowanceMsec))
            return true;
        // What the real time-out started may wait on the app's clock in turn (a retry, a fallback).
        m_journey.advance(kAppTimeoutMsec);
    }
    return m_journey.waitFor(done, std::max(0, msec - m_patienceMsec));
}

// Null when the page is not open or has no controller. Callers look it up again for each check
// instead of keeping the pointer, since the controller may go when its page closes.
QObject* Road::controllerOf(const char* pageName) const {
    QQuickItem* page = m_journey.find(QString::fromLatin1(pageName));
    return page ? page->property("controller").value<QObject*>() : nullptr;
}

// Does nothing when nothing is open. Each round clears the alerts before looking for a presented
// screen, so one raised while a screen closes is taken in the next round. Three rounds and 3 s a
// wait bound the whole to about 12 s if something will not go; it reports nothing then, and the
// step that follows fails to settle instead.
void Road::clearOverlays() {
    // Alerts first, then the screens presented over the pages (sign-in over a player), top first.
    for (int round = 0; round < 3; ++round) {
        m_journey.modals().dismissAll();
        if (!m_journey.find(QStringLiteral("playerPage")) && !m_journey.find(QStringLiteral("signInPage")))
            break;
        m_journey.app().navigation().dismissPresented(false);
        m_journey.waitFor([&] { return !m_journey.app().navigation().chrome().transitionAnimationRunning(); },
                          3000);
    }
    m_journey.waitFor([&] { return !m_journey.app().navigation().chrome().transitionAnimationRunning(); },
                      3000);
}

// Builds the text that the steps append to "did not settle". A state or step of -1 means that page
// is not open: "player state 0, sign-in step -1, modals 1 (...)" is a loading player under one
// modal, without sign-in.
std::string Road::scene() const {
    QObject* player = controllerOf("playerPage");
    std::string text = "player state " + std::to_string(player ? player->property("state").toInt() : -1) +
                       ", sign-in step " + std::to_string(signInStep()) + ", modals " +
                       std::to_string(m_journey.modals().depth());
    // What each one is, so that a road held up by one says which.
    const ModalStack& modals = m_journey.modals();
    for (int row = 0; row < modals.rowCount(); ++row) {
        const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
        // An alert is told by its title and message; any other modal has only the file name of its
        // source to go by.
        const QString what = entry.value(QStringLiteral("kind")).toString() == QLatin1String("alert")
                                 ? entry.value(QStringLiteral("title")).toString() + QStringLiteral(" / ") +
                                       entry.value(QStringLiteral("message")).toString()
                                 : entry.value(QStringLiteral("source")).toUrl().fileName();
        text += " (" + what.toStdString() + ")";
    }
    for (const QString& spinner : turningSpinners())
        text += ", turning " + spinner.toStdString();
    return text;
}

// Returns -1 without a sign-in page, which has to stay apart from 0, the step where sign-in is
// checking.
int Road::signInStep() const {
    QObject* controller = controllerOf("signInPage");
    return controller ? controller->property("step").toInt() : -1;
}

std::string Road::launch() {
    if (!m_journey.relaunch())
        return "the app did not start: " + m_journey.error().toStdString();
    // This wait does not go through settle(), so it adds the allowance for real time-outs itself.
    if (!m_journey.waitUntilLaunched(kSettleMsec + m_allowanceMsec))
        return "the splash never gave way";
    return home();
}

// Overlays go first, because a player or sign-in left over from an earlier step would still cover
// the page. A home page that shows a failure counts as settled: only the loading state keeps this
// waiting, so the step also passes while a service is down.
std::string Road::home() {
    clearOverlays();
    m_journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    auto settled = [&] {
        QObject* controller = controllerOf("homePage");
        return controller == nullptr || controller->property("state").toInt() != kLoading;
    };
    if (!settle([&] { return m_journey.find(QStringLiteral("homePage")) && settled(); }, kSettleMsec))
        return "home did not settle";
    return {};
}

std::string Road::show(int index) {
    // The index wraps round, so callers can count walks without knowing how many shows there are:
    // with three shows, index 4 opens the second. The catalogue must not be empty, since its size
    // divides.
    const auto& [alias, id] = m_catalogue.shows.at(static_cast<size_t>(index) % m_catalogue.shows.size());
    // Cleared before the link goes out, so that favourite() cannot credit its mark to the previous
    // show when this one does not open.
    m_openShow.clear();
    m_journey.app().links().enqueueOrRoute(
        QUrl(QStringLiteral("ostreltve://shows/") + QString::fromStdString(alias)));
    auto shown = [&] {
        QObject* controller = controllerOf("showPage");
        return (controller && controller->property("state").toInt() != kLoading) ||
               m_journey.modals().depth() > 0;
    };
    // A show that cannot be loaded sends the link back to its handler, which stays home.
    auto leftHome = [&] {
        // The other valid ending: no show page, and home at rest. This is also true in the moment
        // before the link takes effect, which is why it is asked only after the first settle() has
        // run out; asked earlier, it would pass a show that was still about to open.
        return !controllerOf("showPage") && m_journey.find(QStringLiteral("homePage")) &&
               turningSpinners().empty() &&
               !m_journey.app().navigation().chrome().transitionAnimationRunning();
    };
    if (!settle(shown, kPatienceMsec) && !leftHome() && !settle(shown, kSettleMsec))
        return "the page of " + alias + " did not settle: " + scene();
    // Set whenever the page is there, even in its failed state; favourite() checks for the ready
    // state itself before it marks anything.
    if (controllerOf("showPage"))
        m_openShow = id;
    return {};
}

std::string Road::favourite() {
    QObject* controller = controllerOf("showPage");
    if (m_openShow.empty() || !controller || controller->property("state").toInt() != kReady ||
        !controller->property("canFavorite").toBool())
        return {}; // no show to mark; the page said why
    // Asked before tapping because the action toggles: a show marked on an earlier walk would
    // otherwise lose its mark.
    auto marked = [&] { return controller->property("favorite").toBool(); };
    // A banner over the page may take the tap; the button's own action then.
    if (!marked() && !(m_journey.tap(QStringLiteral("favoriteButton")) && m_journey.waitFor(marked, 2000)))
        QMetaObject::invokeMethod(controller, "toggleFavorite");
    // An alert ends the wait as well, being the app's answer when the favourite cannot be saved.
    // Only a mark that is really there goes into m_favourites, so the set never holds a show whose
    // marking was turned down.
    if (!settle([&] { return controller->property("favorite").toBool() || m_journey.modals().depth() > 0; },
                kSettleMsec))
        return "the favourite of " + m_openShow + " did not settle: " + scene();
    if (controller->property("favorite").toBool())
        m_favourites.insert(m_openShow);
    return {};
}

// Tells whether the player needs no more waiting, whichever way it went: playing, failed, closed,
// under a modal, asking for sign-in, or showing a live message. Ready by itself is not an answer,
// because the stream must also have started.
bool Road::playerAnswered() const {
    QObject* controller = controllerOf("playerPage");
    if (!controller)
        return true; // closed, or never opened
    const int state = controller->property("state").toInt();
    // A locked episode asks for a TV provider over the player.
    const int step = signInStep();
    // Steps -1, 0 and 5 are excluded: no page, checking and verifying. At step 1, say, the page is
    // waiting for the viewer, so the road may go on.
    const bool asking = step != -1 && step != kSignInChecking && step != kSignInVerifying;
    // The live player says what keeps the stream from playing here, with its way on.
    const bool blocked = !controller->property("liveMessage").toString().isEmpty();
    return (state == kReady && controller->property("started").toBool()) || state == kFailed ||
           m_journey.modals().depth() > 0 || asking || blocked;
}

// The controller's own close comes first, because the player records its place as it closes. With
// sign-in on top that call is left out, and clearOverlays() takes down both screens from the top.
// Returns true at once when no player is open.
bool Road::closePlayer() {
    if (QObject* controller = controllerOf("playerPage"); controller && signInStep() == -1)
        QMetaObject::invokeMethod(controller, "close");
    clearOverlays();
    return m_journey.waitFor([&] { return !m_journey.find(QStringLiteral("playerPage")); }, 5000);
}

std::string Road::play() {
    for (const std::string& guid : {m_catalogue.freeEpisode, m_catalogue.entitledEpisode}) {
        clearOverlays();
        // Read before the link goes out: once the episode plays, its record may be overwritten,
        // and noteProgress() needs the earlier one to compare with.
        const std::optional<Progress> before = storedProgress(guid);
        m_journey.app().links().enqueueOrRoute(
            QUrl(QStringLiteral("ostreltve://video/") + QString::fromStdString(guid)));
        if (!settle([&] { return playerAnswered(); }, kSettleMsec))
            return "the player of " + guid + " did not settle: " + scene();
        // A guarded pointer, since the player may close by itself during the waits below. It then
        // turns null, which ends the watching and makes position and length 0.
        const QPointer<QObject> player = controllerOf("playerPage");
        const bool played =
            player && player->property("state").toInt() == kReady && player->property("started").toBool();
        if (played && m_watchMsec > 0 && guid == m_catalogue.freeEpisode) {
            // Past the pre-roll and into the episode, by the stream's own time.
            const double from = player->property("position").toDouble();
            m_journey.waitFor(
                [&] {
                    // With a start at 3.0 s and 2000 ms to watch, this holds at 5.0 s of stream
                    // time. A stalled stream only uses up the time limit; it is not reported here.
                    return !player || player->property("position").toDouble() >= from + m_watchMsec / 1000.0;
                },
                m_watchMsec + kPatienceMsec);
        }
        // The player records where it stopped as it closes, once the viewer is a hundredth in.
        const double at = player ? player->property("position").toDouble() : 0;
        const double length = player ? player->property("duration").toDouble() : 0;
        // The length is tested first, so a player without one divides nothing. Stopped at 3 s of
        // 120, the share is 0.025 and a record is awaited for up to 3 s; at 1 s it is about 0.008,
        // below a hundredth, and 300 ms have to do.
        const bool recording = length > 0 && at / length >= Watch::kMinimumPercentageWatchedForTracking;
        // Has to exist before the player closes, or the line that closing writes could be missed.
        LogCapture log;
        if (!closePlayer())
            return "the player of " + guid + " did not close";
        // The store has it a moment later; a short look where no record is due catches a surprise.
        m_journey.waitFor([&] { return log.contains("Added watch with watchDTO=" + guid); },
                          recording ? 3000 : 300);
        if (std::string problem = noteProgress(guid, before); !problem.empty())
            return problem;
    }
    return {};
}

// Without a stored record there is nothing to compare, and what was noted earlier stays. A share
// going from 0.40 to 0.35 is a problem; the same fall after the video was watched to its end is
// not, as it then starts over.
std::string Road::noteProgress(const std::string& guid, const std::optional<Progress>& before) {
    const std::optional<Progress> after = storedProgress(guid);
    if (!after)
        return {};
    // Played again, a video resumes where it stopped, unless it had been watched to its end.
    const bool finished = before && before->share >= Watch::kPercentageWatchedConsideredComplete;
    std::string problem;
    if (before && !finished && after->share < before->share - 1e-6)
        problem = "the progress of " + guid + " went back from " + std::to_string(before->share) + " to " +
                  std::to_string(after->share) + " as it played again";
    // Noted even when there is a problem, so that progressProblems() compares later with what the
    // store really held and does not report the same step back again.
    m_progress[guid] = *after;
    return problem;
}

std::string Road::signIn() {
    clearOverlays();
    m_journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://mvpd-picker")));
    auto step = [&] { return signInStep(); };
    auto waiting = [&] { return step() == kSignInChecking || step() == kSignInVerifying; };
    // Step -1 has to be ruled out here, because right after the link the page is not open yet and
    // "not waiting" would already hold.
    if (!settle([&] { return step() != -1 && !waiting(); }, kSettleMsec))
        return "sign-in did not settle (step " + std::to_string(step()) + ")";
    if (step() == kSignInSingleSignOn) {
        QMetaObject::invokeMethod(controllerOf("signInPage"), "allowSingleSignOn");
        // Here, unlike above, -1 is a good ending: once single sign-on is allowed, the page may
        // finish and close itself.
        if (!settle([&] { return step() != kSignInSingleSignOn && !waiting(); }, kSettleMsec))
            return "single sign-on did not settle (step " + std::to_string(step()) + ")";
    }
    clearOverlays();
    return {};
}

// Without the extra stretch into the next programme, this opens the stream, waits for any answer
// of the player and closes it. The stretch is skipped when no player is open, since there is then
// no programme to follow.
std::string Road::live() {
    clearOverlays();
    // The link waits for the device's place and its station where they are not known yet.
    m_journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://live")));
    if (!settle([&] { return playerAnswered(); }, kSettleMsec))
        return "the live stream did not settle: " + scene();
    if (m_intoNextProgramme && controllerOf("playerPage")) {
        // The programmes change by the wall clock; the player's checks run on the app's.
        LogCapture log;
        const auto askedForZip = [&] { return log.contains("reverse geocoding location"); };
        // Each round moves the app's clock by 100 ms and waits up to 100 ms of real time, so the
        // player's checks and the programmes both get on. The log line ends it early; otherwise it
        // gives up after 50 s.
        for (QDeadlineTimer deadline(kProgrammeMsec); !askedForZip() && !deadline.hasExpired();) {
            m_journey.advance(100);
            m_journey.waitExactly(askedForZip, 100);
        }
        if (!askedForZip())
            return "the next programme did not ask for the viewer's ZIP: " + scene();
        // The lookup may change what the player shows, so its answer is awaited a second time
        // before it is closed.
        if (!settle([&] { return playerAnswered(); }, kSettleMsec))
            return "the live stream did not settle after the ZIP's lookup: " + scene();
    }
    if (!closePlayer())
        return "the live player did not close";
    return {};
}

// Goes on after a failed step, so one walk lists everything that went wrong. The order matters in
// places: favourite() works on the page show() opened, and the locked episode in play() comes
// before this walk's sign-in.
std::vector<std::string> Road::walk(int showIndex, bool relaunch) {
    std::vector<std::string> problems;
    // Each problem carries the step's name in front and the first spinner still turning behind, in
    // brackets; empty brackets mean that none was.
    auto run = [&](const char* name, const std::string& problem) {
        if (!problem.empty())
            problems.push_back(
                std::string(name) + ": " + problem + " [" +
                (turningSpinners().empty() ? QString() : turningSpinners().front()).toStdString() + "]");
    };
    run("launch", relaunch ? launch() : home());
    run("show", show(showIndex));
    run("favourite", favourite());
    run("play", play());
    run("sign-in", signIn());
    run("live", live());
    run("home", home());
    return problems;
}

// Judges the whole journal so far, not only the last walk. The whole tokens come from the
// sandbox's own state, because the journal shortens them.
std::vector<std::string> Road::unauthorisedStreams() const {
    return unauthorisedMediaRequests(
        m_journey.sandbox().journal(), m_journey.sandbox().mediaTokens(),
        [&](const std::string& guid) { return needsProvider(m_journey.sandbox(), guid); });
}

// Looks only at the journal's entries from `from` on but at all the tokens, so a token issued
// before that stretch still counts for a request within it.
std::set<std::string> Road::entitledVideosPlayed(qint64& from) const {
    return authorisedEntitledVideos(
        m_journey.sandbox().journalSince(from), m_journey.sandbox().mediaTokens(),
        [&](const std::string& guid) { return needsProvider(m_journey.sandbox(), guid); });
}

// Shares and seconds are floating-point numbers that have been through the store, so they match
// within a tolerance: 0.25 equals 0.2500004, while 12.0 s and 12.002 s differ.
bool Progress::operator==(const Progress& other) const {
    return videoId == other.videoId && std::abs(share - other.share) < 1e-6 &&
           std::abs(seconds - other.seconds) < 1e-3;
}

// Empty without a current user, without a watch of that user's for the guid, or when the read
// fails. Should several videos share the guid, the first with a watch counts. A field missing from
// the watch becomes -1, which progressProblems() then reports as out of bounds.
std::optional<Progress> Road::storedProgress(const std::string& guid) const {
    auto user = m_journey.app().context().content().userIds().currentUserIDState();
    if (!user)
        return std::nullopt;
    auto found = m_journey.app().context().content().store()->read<std::optional<Progress>>(
        [&](Context& c) -> std::optional<Progress> {
            for (const Video& video : c.fetch<Video>(Filter::of<Video>().eq("guid", guid)))
                if (const auto watch = video.watchFor(c, user->currentID))
                    return Progress{video.id.value_or(""), watch->percentViewed.value_or(-1),
                                    watch->watchDuration.value_or(-1)};
            return std::nullopt;
        });
    return found.ok() ? found.value() : std::nullopt;
}

// Gives the current user's favourites by show id, the same key as in m_favourites and
// serverFavourites(), so the sets can be compared directly. No user and a failed read both look
// like having no favourites.
std::set<std::string> Road::storedFavourites() const {
    auto user = m_journey.app().context().content().userIds().currentUserIDState();
    if (!user)
        return {};
    auto found = m_journey.app().context().content().store()->read<std::set<std::string>>([&](Context& c) {
        std::set<std::string> shows;
        for (const Show& show : c.fetch<Show>(Filter::of<Show>()))
            if (show.isFavorite(c, user->currentID))
                shows.insert(show.id.value_or(""));
        return shows;
    });
    return found.ok() ? found.value() : std::set<std::string>();
}

// Holds the store against what noteProgress() last noted and reports at most one problem per
// video. The bounds are written as a negated condition so that a NaN, for which every comparison
// is false, is reported too.
std::vector<std::string> Road::progressProblems() const {
    std::vector<std::string> problems;
    for (const auto& [guid, made] : m_progress) {
        const std::optional<Progress> stored = storedProgress(guid);
        if (!stored)
            problems.push_back(guid + ": the progress is gone (it was " + std::to_string(made.share) + ")");
        else if (!(stored->share > 0 && stored->share <= 1 && stored->seconds >= 0))
            problems.push_back(guid + ": the progress is out of bounds: " + std::to_string(stored->share) +
                               " at " + std::to_string(stored->seconds) + " s");
        else if (!(*stored == made))
            problems.push_back(guid + ": the progress changed from " + std::to_string(made.share) + " at " +
                               std::to_string(made.seconds) + " s to " + std::to_string(stored->share) +
                               " at " + std::to_string(stored->seconds) + " s without the video playing");
    }
    return problems;
}

// Matches by video id, since the server's watches do not carry the guid, and compares only the
// share. The server is asked once for all videos, so a watch that arrives during the loop is not
// seen.
std::vector<std::string> Road::progressNotOnServer() const {
    std::vector<std::string> missing;
    const std::map<std::string, double> server = serverWatches();
    for (const auto& [guid, made] : m_progress) {
        const auto found = server.find(made.videoId);
        if (found == server.end() || std::abs(found->second - made.share) > 1e-6)
            missing.push_back(
                guid + " (video " + made.videoId + "): stored " + std::to_string(made.share) +
                ", on the server " +
                (found == server.end() ? std::string("nothing") : std::to_string(found->second)));
    }
    return missing;
}

// Reads a single page of 100 at most. An unanswered request gives an empty set, just like a user
// without favourites.
std::set<std::string> Road::serverFavourites() const {
    std::set<std::string> shows;
    auto state = m_journey.app().context().content().userIds().currentUserIDState();
    if (!state)
        return shows;
    const QJsonObject answer =
        contentApi(m_journey.sandbox(), "users/" + state->currentID + "/favorites?page%5Bsize%5D=100");
    for (const QJsonValue favourite : answer.value(QStringLiteral("data")).toArray())
        shows.insert(favourite[QStringLiteral("relationships")][QStringLiteral("show")]
                              [QStringLiteral("data")][QStringLiteral("id")]
                                  .toString()
                                  .toStdString());
    return shows;
}

// Maps video id to share, with the server's percentViewed on the same scale as the store's. If a
// video is listed twice the later entry wins, and a watch without a share counts as 0.
std::map<std::string, double> Road::serverWatches() const {
    std::map<std::string, double> watched;
    auto state = m_journey.app().context().content().userIds().currentUserIDState();
    if (!state)
        return watched;
    const QJsonObject answer =
        contentApi(m_journey.sandbox(), "users/" + state->currentID + "/watches?page%5Bsize%5D=100");
    for (const QJsonValue watch : answer.value(QStringLiteral("data")).toArray())
        watched[watch[QStringLiteral("relationships")][QStringLiteral("videos")][QStringLiteral("data")]
                     [QStringLiteral("id")]
                         .toString()
                         .toStdString()] =
            watch[QStringLiteral("attributes")][QStringLiteral("percentViewed")].toDouble();
    return watched;
}

std::vector<std::string> Road::secretsInLogs(OutputCapture& output) const {
    // The demonstration password, the devices' provider account tokens, the keys and secrets of
    // the brand's configuration, and every token the app was handed this run. The journal masks
    // the tokens, so those come from the services' own state.
    std::set<std::string> secrets{"ostrel-demo", "northwire-device-token", "hollin-device-token"};
    // Takes two kinds of finding: secrets seen in the output, and secrets that could not be looked
    // for. Either makes the list non-empty, so a search with gaps does not pass for a good one.
    std::vector<std::string> found;
    const BrandKeys keys = brandKeys(m_journey.brand(), m_journey.sandbox());
    secrets.insert(keys.keys.begin(), keys.keys.end());
    for (const std::string& key : keys.missing)
        found.push_back("the brand's key " + key + " could not be read, so it was not looked for");
    for (const std::string& token : m_journey.sandbox().sessionTokens())
        secrets.insert(token);
    const std::vector<std::string> mediaTokens = m_journey.sandbox().mediaTokens();
    secrets.insert(mediaTokens.begin(), mediaTokens.end());
    // A Facebook token holds "@" and "|", so the done page's address carries it percent-encoded.
    const std::vector<std::string> facebookTokens = m_journey.sandbox().facebookTokens();
    for (const std::string& token : facebookTokens) {
        secrets.insert(token);
        secrets.insert(QUrl::toPercentEncoding(QString::fromStdString(token)).toStdString());
    }
    // A token the app sent that is in no state could not be looked for: that is a failure of the
    // check, not a pass.
    std::set<std::string> shownMedia, shownFacebook;
    // Collects the tokens the app sent, in the journal's shortened form. The known tokens are then
    // shortened the same way and struck out, so what remains was sent by the app but is in none of
    // the lists searched for.
    for (const JournalEntry& entry : m_journey.sandbox().journal()) {
        if (auto value = entry.queryItem("token"); value && entry.path.starts_with("/media/"))
            shownMedia.insert(*value);
        if (!entry.path.starts_with("/identity/facebook/") &&
            !entry.path.starts_with("/identity/ig/endpoint/facebook/"))
            continue;
        for (auto value :
             {entry.header("access_token"), entry.queryItem("access_token"), entry.header("Authorization")})
            if (value)
                shownFacebook.insert(*value);
    }
    for (const std::string& token : mediaTokens)
        shownMedia.erase(journalShown(token));
    for (const std::string& token : facebookTokens)
        shownFacebook.erase(journalShown(token));
    for (const std::string& token : shownMedia)
        found.push_back("the journal's media token " + token + " is in no state of the sandbox's");
    for (const std::string& token : shownFacebook)
        found.push_back("the journal's Facebook token " + token + " is in no state of the sandbox's");
    // Goes line by line, so a finding names the place and quotes no more than 300 bytes of it.
    // Secrets under six characters are skipped, because they would turn up in ordinary text. A
    // line with two secrets is reported twice.
    auto search = [&](const std::string& where, const QByteArray& text) {
        for (const QByteArray& line : text.split('\n'))
            for (const std::string& secret : secrets)
                if (secret.size() >= 6 && line.contains(QByteArray::fromStdString(secret)))
                    found.push_back(where + ": " + line.left(300).toStdString());
    };
    // The log files, and the crash and error reports that carry the log's last lines.
    for (const char* folder : {"logs", "crash-reports"}) {
        QDirIterator files(QDir(m_journey.dataDir()).filePath(QLatin1String(folder)), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                search(file.fileName().toStdString(), file.readAll());
        }
    }
    // OutputCapture flushes and empties its pipes in this call, so lines written just before it
    // are searched as well.
    search("standard output", QByteArray::fromStdString(output.standardOutput()));
    search("standard error", QByteArray::fromStdString(output.standardError()));
    return found;
}

namespace {

// Lets RoadStart do these steps within its initialiser list. The device's provider account is put
// into the data directory before the catalogue is read, and thus before the constructor waits for
// the launch. After a failed start neither is tried.
Catalogue catalogueOf(Journey& journey, bool providerAccount) {
    if (!journey.ok())
        return {};
    if (providerAccount)
        giveDeviceProviderAccount(journey.dataDir());
    return readCatalogue(journey.sandbox());
}

} // namespace

// Members are initialised in the order the class declares them, whatever is written here. The
// output capture stands before the journey, so it keeps what the app writes from its very start
// and is destroyed after it; the catalogue needs a running sandbox and the road needs both.
RoadStart::RoadStart(DeviceIdiom device, bool providerAccount, int receivers,
                     std::optional<int> requestTimeoutMsec)
    : journey({device, Brand::Ostrel, {}, receivers, nullptr, requestTimeoutMsec})
    , catalogue(catalogueOf(journey, providerAccount))
    , road(journey, catalogue) {
    // Only the first failure is named, since the later ones would follow from it. An empty error
    // means the road can be used, so tests assert that before their first step.
    if (!journey.ok())
        error = "the app did not start: " + journey.error().toStdString();
    else if (!catalogue.ok())
        error = "the sandbox's catalogue lacks a show, a free or a locked episode";
    else if (!journey.waitUntilLaunched())
        error = "the splash never gave way";
}

} // namespace ostrel::testing
