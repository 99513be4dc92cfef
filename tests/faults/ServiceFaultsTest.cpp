// The main road with each outside service in turn down, slow, failing (server errors and bodies cut
// off), answering rubbish and hanging past the app's own time-outs: every screen settles, nothing
// the viewer did is lost (the favourites marked and the progress made), no stream that needs a TV
// provider is asked for without its authorisation, and no secret reaches a log.

#include "faults/Road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>

namespace ostrel::testing {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Key;

/// When the app reads a service: at every launch too, only then, or at every launch and on the road
/// only as it leaves a screen, when the requests may go out after the turn is over.
enum class Launch { notRead, read, readOnly, readAsTheRoadMovesOn };

/// Services by the paths they answer under; some are read at every launch.
struct Service {
    const char* name;
    const char* path;
    /// What the service answers when it fails on its own side.
    ServerError error;
    /// The longest time-out the app sets on the service's requests, which a hang outlasts. They
    /// run by the wall clock; the walk caps them (Road::kRequestTimeoutMsec).
    int timeoutMsec;
    Launch launch = Launch::notRead;
    /// Met only when the live stream goes on into a programme open to everyone.
    bool intoNextProgramme = false;
    /// How long the app may take, by the wall clock, to give up on what the service answers
    /// wrongly without a hang.
    int recoveryMsec = 0;
};

struct Group {
    const char* name;
    std::vector<Service> services;
};

// What each kind of service says when it fails on its own side.
constexpr ServerError kJsonApiError{
    "application/vnd.api+json",
    R"({"errors":[{"status":"500","code":"internal_error","title":"Internal Server Error"}]})"};
constexpr ServerError kErrorPage{"text/html", "<html><head><title>500 Internal Server Error</title></head>"
                                              "<body><h1>Internal Server Error</h1></body></html>"};
constexpr ServerError kJsonError{"application/json", R"({"error":"internal server error"})"};
constexpr ServerError kGeocoderError{"application/json", R"({"error":"geocoding backend unavailable"})"};
constexpr ServerError kConfigurationError{"application/json",
                                          R"({"error":"configuration store unavailable"})"};
constexpr ServerError kPlainError{"text/plain", "Internal Server Error"};

// Every service the road calls, in two groups of about the same running time.
const Group kGroups[] = {
    {"catalogue",
     {{"content", "^/api/", kJsonApiError, 60'000, Launch::read}, // the content API's sessions
      {"artwork", "^/images/", kErrorPage, 30'000},               // the picture downloader
      // The station's documents, as the content API's: the header's logo and its link at launch,
      // and the live player's once it knows its station, as the road closes it.
      {"stations", "^/stations/", kJsonError, 60'000, Launch::readAsTheRoadMovesOn},
      {"geocoder", "^/geocode/", kGeocoderError, 10'000, Launch::notRead,
       true}, // the device's reverse geocoder
      {"analytics", "^/(analytics|measure)/", kJsonError, 10'000},
      // The receivers' directory, asked every two seconds from the launch on; a request gives up
      // after four.
      {"cast directory", "^/cast/", kJsonError, 4'000, Launch::read}}},
    {"playback",
     {{"configuration", "^/config/", kConfigurationError, 60'000, Launch::readOnly},
      {"platform", "^/platform/", kJsonError, 60'000, Launch::read}, // the geo end point; 30 s for the others
      {"providers", "^/providers/", kErrorPage, 30'000, Launch::read},
      // The player's own requests take 5 s. A stream that never shows a picture (one resumed where
      // the service answers rubbish never finishes its first seek) is started again three times and
      // given up at the fourth stall of 8 s, by the wall clock.
      {"media", "^/media/", kPlainError, 30'000, Launch::notRead, false, 36'000}}},
};

unsigned seed() {
    const char* given = std::getenv("OSTREL_FAULT_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261229u;
}

bool served(const Service& service, const std::string& path) {
    return std::regex_search(path, std::regex(service.path));
}

/// The requests that reached a service no group makes misbehave, by service and path.
std::set<std::string> unfaultedRequests(const SandboxProcess& sandbox) {
    std::set<std::string> found;
    for (const JournalEntry& entry : sandbox.journal()) {
        bool covered = entry.service == "faults"; // a faulted request, or the test's own call
        for (const Group& group : kGroups)
            for (const Service& known : group.services)
                covered = covered || served(known, entry.path);
        if (!covered)
            found.insert(entry.service + " " + entry.path);
    }
    return found;
}

bool reached(const SandboxProcess& sandbox, const Service& service) {
    for (const JournalEntry& entry : sandbox.journal())
        if (served(service, entry.path))
            return true;
    return false;
}

/// The form a service's turn at being down takes, rotating with the seed across the services of a
/// group: a 503, each connection reset, or the port refusing connections. Every service shares the
/// sandbox's one port, so a refusal refuses them all at once.
Fault downForm(size_t serviceIndex) {
    static constexpr Fault kForms[] = {Fault::down, Fault::reset, Fault::refused};
    return kForms[(seed() + serviceIndex) % std::size(kForms)];
}

/// Lays the fault's rules on the service's requests in order, or has the sandbox refuse its port.
bool startFault(SandboxProcess& sandbox, Fault fault, const std::vector<std::string>& rules) {
    if (fault == Fault::refused)
        return sandbox.control("POST", "/sandbox/refuse?ms=300000");
    return std::ranges::all_of(
        rules, [&](const std::string& rule) { return sandbox.control("POST", "/sandbox/faults", rule); });
}

/// The rules as the walk prints them: a run of answers by status ("500, cut off, then 503"), or
/// the one rule whole.
std::string inBrief(const std::vector<std::string>& rules) {
    if (rules.empty())
        return "connections refused";
    if (rules.size() == 1)
        return rules.front();
    std::string text;
    for (size_t i = 0; i < rules.size(); ++i) {
        const QJsonObject rule = QJsonDocument::fromJson(QByteArray::fromStdString(rules[i])).object();
        const bool cutOff = rule.value(QStringLiteral("action")).toString() == QStringLiteral("cutoff");
        text +=
            (i == 0                 ? ""
             : i + 1 < rules.size() ? ", "
                                    : ", then ") +
            (cutOff ? std::string("cut off") : std::to_string(rule.value(QStringLiteral("status")).toInt()));
    }
    return text + " until cleared";
}

/// What the fault answered in the service's place during a turn, by status: "500 x2, cut off x3".
std::string faultedAnswers(const std::vector<JournalEntry>& entries, const Service& service, Fault fault) {
    std::map<int, int> byStatus;
    for (const JournalEntry& entry : entries)
        if (entry.service == "faults" && served(service, entry.path))
            ++byStatus[entry.status];
    std::string text;
    for (const auto& [status, count] : byStatus) {
        const std::string name = status == 0     ? std::string("reset")
                                 : status == 200 ? std::string(fault == Fault::failing ? "cut off" : "200")
                                                 : std::to_string(status);
        text += (text.empty() ? "" : ", ") + name + " x" + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

bool answeredServerError(const std::vector<JournalEntry>& entries, const Service& service) {
    return std::ranges::any_of(entries, [&](const JournalEntry& entry) {
        return entry.service == "faults" && entry.status >= 500 && served(service, entry.path);
    });
}

/// Clears the fault; after a refusal, once the sandbox listens again.
bool endFault(Journey& journey, Fault fault) {
    SandboxProcess& sandbox = journey.sandbox();
    if (fault == Fault::refused)
        ::kill(static_cast<pid_t>(sandbox.processId()), SIGUSR1);
    return journey.waitFor([&] { return sandbox.control("DELETE", "/sandbox/faults"); }, 30'000);
}

class ServiceFaults : public ::testing::TestWithParam<Group> {};

TEST_P(ServiceFaults, TheRoadSettlesAndKeepsWhatTheViewerDid) {
    const Group& group = GetParam();
    std::mt19937 random(seed());
    std::cout << "fault seed " << seed() << " (OSTREL_FAULT_SEED)" << std::endl;
    RoadStart start(DeviceIdiom::phone, true, 0, Road::kRequestTimeoutMsec);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    ASSERT_EQ(road.home(), "");
    int showIndex = 0;
    // Once without faults, so that there is something to lose, and to see what the road calls: the
    // live stream watched into a programme open to everyone reaches the device's geocoder too.
    road.watchLiveIntoTheNextProgramme(true);
    road.watchEpisodeFor(2000);
    ASSERT_TRUE(journey.sandbox().control("POST", "/media/control/free-programmes?which=all"));
    ASSERT_THAT(road.walk(showIndex++, false), IsEmpty());
    ASSERT_TRUE(journey.sandbox().control("POST", "/media/control/free-programmes?which=schedule"));
    EXPECT_THAT(unfaultedRequests(journey.sandbox()), IsEmpty()) << "services that no fault reaches";
    for (const Service& service : group.services)
        EXPECT_TRUE(reached(journey.sandbox(), service)) << "the road never calls " << service.name;
    ASSERT_THAT(road.progress(), Contains(Key(catalogue.freeEpisode))) << "the road made no progress";
    road.watchEpisodeFor(0);

    qint64 journalRead = 0;
    (void)journey.sandbox().journalSince(journalRead);
    for (size_t index = 0; index < group.services.size(); ++index) {
        const Service& service = group.services[index];
        if (service.intoNextProgramme) {
            ASSERT_TRUE(journey.sandbox().control("POST", "/media/control/free-programmes?which=all"));
        }
        bool metServerError = false;
        for (Fault fault : {downForm(index), Fault::slow, Fault::failing, Fault::rubbish, Fault::hang}) {
            const std::vector<std::string> rules = faultRules(fault, service.path, service.error, random);
            std::string ruleText;
            for (const std::string& rule : rules)
                ruleText += (ruleText.empty() ? "" : " then ") + rule;
            SCOPED_TRACE(std::string(service.name) + " " + faultName(fault) + ": " + ruleText);
            std::cout << service.name << " " << faultName(fault) << ": " << inBrief(rules) << std::endl;
            (void)journey.sandbox().journalSince(journalRead);
            ASSERT_TRUE(startFault(journey.sandbox(), fault, rules));
            QElapsedTimer walked;
            walked.start();
            // A service that is down is met from a new launch, and so is rubbish or a hang that a
            // launch reads, every fault of a service that only a launch reads, and every fault but
            // slowness of one that the road reaches only as it moves on.
            const bool down = fault == Fault::down || fault == Fault::reset || fault == Fault::refused;
            const bool relaunch =
                down || service.launch == Launch::readOnly ||
                (fault != Fault::slow && service.launch == Launch::readAsTheRoadMovesOn) ||
                (fault != Fault::slow && fault != Fault::failing && service.launch == Launch::read);
            road.allowFor(fault == Fault::hang ? std::min(service.timeoutMsec, Road::kRequestTimeoutMsec)
                                               : service.recoveryMsec);
            // Only a slow service and one that hangs keep the app waiting on the wall clock.
            road.answersWithin(fault == Fault::slow || fault == Fault::hang ? Road::kPatienceMsec
                                                                            : Road::kPromptPatienceMsec);
            road.watchLiveIntoTheNextProgramme(service.intoNextProgramme);
            EXPECT_THAT(road.walk(showIndex++, relaunch), IsEmpty());
            const std::vector<JournalEntry> met = journey.sandbox().journalSince(journalRead);
            metServerError = metServerError || answeredServerError(met, service);
            // The other faults delay the service's own answers, or refuse connections, unjournaled.
            const bool answered = fault != Fault::slow && fault != Fault::hang && fault != Fault::refused;
            std::cout << service.name << " " << faultName(fault) << ": " << walked.elapsed() << " ms"
                      << (answered ? ", answered " + faultedAnswers(met, service, fault) : "") << std::endl;
            ASSERT_TRUE(endFault(journey, fault));
            EXPECT_THAT(road.progressProblems(), IsEmpty());
        }
        EXPECT_TRUE(metServerError) << service.name << " never answered the road with a server error";
        ASSERT_TRUE(journey.sandbox().control("POST", "/media/control/free-programmes?which=schedule"));
    }
    road.allowFor(0);
    road.answersWithin(Road::kPatienceMsec);
    road.watchLiveIntoTheNextProgramme(false);

    // Healed: what the viewer marked and watched reached the server, whatever failed on the way,
    // and the episode that needs a TV provider plays, with its authorisation.
    road.watchEpisodeFor(2000);
    qint64 healedFrom = 0;
    (void)road.entitledVideosPlayed(healedFrom);
    EXPECT_THAT(road.walk(showIndex++), IsEmpty());
    EXPECT_THAT(road.entitledVideosPlayed(healedFrom), Contains(catalogue.entitledEpisode))
        << "the healed road played no episode that needs a provider with its authorisation";
    EXPECT_THAT(road.progressProblems(), IsEmpty());
    EXPECT_FALSE(road.favourites().empty());
    const bool delivered = journey.waitFor([&] {
        const auto server = road.serverFavourites();
        return std::includes(server.begin(), server.end(), road.favourites().begin(),
                             road.favourites().end());
    });
    EXPECT_TRUE(delivered) << ::testing::PrintToString(road.favourites())
                           << " on the server: " << ::testing::PrintToString(road.serverFavourites());
    EXPECT_TRUE(journey.waitFor([&] { return road.progressNotOnServer().empty(); }))
        << ::testing::PrintToString(road.progressNotOnServer());
    EXPECT_THAT(road.unauthorisedStreams(), IsEmpty());
    EXPECT_THAT(road.secretsInLogs(output), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Groups, ServiceFaults, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ostrel::testing
