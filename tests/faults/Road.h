#pragma once

#include "faults/OutputCapture.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ostrel::testing {

/// What the sandbox's catalogue offers the road: shows by their link alias and id, a free first
/// episode and an episode that needs a TV provider.
struct Catalogue {
    std::vector<std::pair<std::string, std::string>> shows; // alias, id
    std::string freeEpisode, freeEpisodeId;
    std::string entitledEpisode;
    bool ok() const { return !shows.empty() && !freeEpisode.empty() && !entitledEpisode.empty(); }
};
Catalogue readCatalogue(const SandboxProcess& sandbox);
/// The guid of a free full episode of a show other than the catalogue's first; empty when none has one.
std::string freeEpisodeOfAnotherShow(const SandboxProcess& sandbox, const Catalogue& catalogue);
/// Asks the content API whether the video of that guid needs a TV provider.
bool needsProvider(const SandboxProcess& sandbox, const std::string& guid);
/// What the sandbox's cast receiver of that id says its own player does (`state`, `media`,
/// `connected`, ...); empty when it does not answer.
QJsonObject receiverStatus(const SandboxProcess& sandbox, const std::string& id);

/// How a service misbehaves, as a rule for the sandbox's fault call. A service that hangs answers
/// only after the app has given up on it: its first requests are held for two minutes, past every
/// time-out the app sets, and those after them are answered.
/// Down is a service answering 503, one that resets each connection before it answers, or every
/// service's port refusing connections (they share one; see the sandbox's refusal).
/// A service failing answers some requests with a server error and cuts others off mid-body.
enum class Fault { down, reset, refused, slow, failing, rubbish, hang };
const char* faultName(Fault fault);

/// What a service of its kind answers when it fails on its own side: a 500's type and body.
struct ServerError {
    const char* contentType;
    const char* body;
};

/// The rules for requests whose path matches `pathPattern`, in the order they are to be laid: the
/// first matching rule with uses left answers. Rubbish bodies, and the order in which a failing
/// service's answers come, are drawn from `random`. Failing is a run of single answers, each a 500
/// with `error`, a 503 with a `Retry-After` or a body cut off, then a last one until cleared; the
/// first answer is always an error status and the second a cut-off body, so that a service asked
/// twice meets both. A refusal is no rule: the sandbox is asked to refuse its port (see
/// ServiceFaultsTest).
std::vector<std::string> faultRules(Fault fault, const std::string& pathPattern, const ServerError& error,
                                    std::mt19937& random);

/// How far the viewer got through a video, as the app's store holds it.
struct Progress {
    std::string videoId;
    double share = 0;   ///< 0 to 1
    double seconds = 0; ///< where it resumes
    bool operator==(const Progress& other) const;
};

/// The main road through the running app: launch, home, a show, an episode, a favourite, sign-in
/// and the live stream. Each step waits, within a bound, for the screen to settle (no spinner left
/// turning), and answers what did not settle; an empty answer is a settled step.
class Road {
public:
    Road(Journey& journey, Catalogue catalogue);

    std::string launch();
    std::string home();
    /// The show page of the `index`th show of the catalogue.
    std::string show(int index);
    /// Marks the open show page's show a favourite; remembers it when the page says it is one.
    std::string favourite();
    /// Plays the free episode and then the one that needs a provider, each until it plays or fails.
    std::string play();
    /// Opens sign-in and signs in with the device's provider account where the page offers it.
    std::string signIn();
    /// Opens the live stream by its link, until it plays, says why it cannot or asks for a provider;
    /// told to, it watches on into the next programme, whose check asks the device's geocoder for
    /// the viewer's ZIP when the programme is open to everyone.
    std::string live();
    void watchLiveIntoTheNextProgramme(bool watch) { m_intoNextProgramme = watch; }
    /// Told to, the free episode plays on for that long before its player closes, so that the road
    /// makes progress; otherwise each player closes once it has played.
    void watchEpisodeFor(int msec) { m_watchMsec = msec; }
    /// All of the above in order, each answer prefixed with its step; from a new launch, or from home.
    std::vector<std::string> walk(int showIndex, bool relaunch = true);

    /// Ids of the shows the app confirmed as favourites.
    const std::set<std::string>& favourites() const { return m_favourites; }
    /// The entitled streams the app asked the media service for without their authorisation, with
    /// the first such request of each (see MediaAuthorisation.h for what counts).
    std::vector<std::string> unauthorisedStreams() const;
    /// The videos needing a TV provider that the media service served with their authorisation, in
    /// the journal's lines from byte `from` on (see SandboxProcess::journalSince).
    std::set<std::string> entitledVideosPlayed(qint64& from) const;
    /// The progress the app stores for the video of that guid and its current user.
    std::optional<Progress> storedProgress(const std::string& guid) const;
    /// Ids of the shows the app stores as its current user's favourites.
    std::set<std::string> storedFavourites() const;
    /// What the app stored for each video the road played, by guid, as last seen after its player closed.
    const std::map<std::string, Progress>& progress() const { return m_progress; }
    /// Progress the road made that the store no longer holds as it was left: gone, changed although
    /// the road has not played the video since, or out of bounds.
    std::vector<std::string> progressProblems() const;
    /// Progress the road made that the server does not hold as the store does.
    std::vector<std::string> progressNotOnServer() const;
    /// The server's favourites of the app's current user, as show ids.
    std::set<std::string> serverFavourites() const;
    /// The server's record of how far the app's current user got through videos, by video id.
    std::map<std::string, double> serverWatches() const;
    /// Lines of the app's log files, and of what the process wrote to its standard output and
    /// error, that hold one of the secrets the run handed out or the brand's keys; each media or
    /// Facebook token the journal shows (masked) that no state of the sandbox's holds whole, and
    /// each of the brand's keys that could not be read, since those could not be looked for.
    std::vector<std::string> secretsInLogs(OutputCapture& output) const;

    /// Runs the event loop until nothing turns and `settled` holds, within `msec` and the allowance.
    bool settle(const std::function<bool()>& settled, int msec);
    /// How long a step waits in real time before the app's clock is moved past its time-outs: at
    /// least the longest any answer the app waits for takes by the wall clock (kPatienceMsec, past
    /// the walks' cap on a hang; kPromptPatienceMsec while every service answers at once).
    void answersWithin(int msec) { m_patienceMsec = msec; }
    /// Real time every step may wait beyond its bound: the app's own time-outs on a service that
    /// hangs, and the video library's stall recovery, run by the wall clock, not by the app's.
    void allowFor(int msec) { m_allowanceMsec = msec; }
    /// Visible spinners still turning, by their place in the window.
    std::vector<QString> turningSpinners() const;
    /// Closes what lies over the pages: alerts, sheets, sign-in.
    void clearOverlays();

    static constexpr int kSettleMsec = 20'000;
    /// The longest the app waits for any service's answer on a walk of faults: the walks test that
    /// a hang is given up on and settles, not after how long, so the app's own limits (up to a
    /// minute) are capped at this, well above what a healthy or a slow service takes.
    static constexpr int kRequestTimeoutMsec = 5'000;
    /// How long a step waits in real time before the app's clock is moved past its time-outs.
    static constexpr int kPatienceMsec = 6'000;
    /// The patience of a step while every service answers at once, if wrongly (an error status, a
    /// body cut off or rubbish, a reset or refused connection): what is left to wait for then runs
    /// on the app's clock, and the app's requests are answered within moments.
    static constexpr int kPromptPatienceMsec = 2'500;
    /// The longest time-out of the app's own waits on its clock (the station lookup, a location).
    static constexpr int kAppTimeoutMsec = 31'000;

private:
    QObject* controllerOf(const char* pageName) const;
    /// The open sign-in page's step, or -1.
    int signInStep() const;
    /// What the window shows, for a step that did not settle.
    std::string scene() const;
    /// Whether the player, if one is open, has played, failed or asked the viewer something.
    bool playerAnswered() const;
    /// Closes the player and what lies over it; false when it stays open.
    bool closePlayer();
    /// Notes what the app stored for that video once its player closed, and says whether the store
    /// went back on a replay.
    std::string noteProgress(const std::string& guid, const std::optional<Progress>& before);

    Journey& m_journey;
    Catalogue m_catalogue;
    std::set<std::string> m_favourites;
    std::map<std::string, Progress> m_progress;
    std::string m_openShow;
    int m_allowanceMsec = 0;
    int m_patienceMsec = kPatienceMsec;
    bool m_intoNextProgramme = false;
    int m_watchMsec = 0;
};

/// The app against a sandbox of its own, the simulated device holding a TV provider's account (unless
/// told not to), the catalogue read and the launch over: where every test of the road begins.
/// Standard output and error are captured from the start, for the secret check.
struct RoadStart {
    /// With `receivers`, the sandbox starts that many cast receivers; with `requestTimeoutMsec`, the
    /// app waits no longer for any service's answer (Road::kRequestTimeoutMsec for a walk of hangs).
    explicit RoadStart(DeviceIdiom device, bool providerAccount = true, int receivers = 0,
                       std::optional<int> requestTimeoutMsec = std::nullopt);
    /// Empty when the road can begin, else why it cannot.
    std::string error;
    OutputCapture output;
    Journey journey;
    Catalogue catalogue;
    Road road;
};

} // namespace ostrel::testing
