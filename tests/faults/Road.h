#pragma once

#include "faults/OutputCapture.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"

#include <QString>

#include <map>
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
/// Asks the content API whether the video of that guid needs a TV provider.
bool needsProvider(const SandboxProcess& sandbox, const std::string& guid);

/// How a service misbehaves, as a rule for the sandbox's fault call. A service that hangs answers
/// only after the app has given up on it: its first requests are held for two minutes, past every
/// time-out the app sets, and those after them are answered.
enum class Fault { down, slow, failing, rubbish, hang };
const char* faultName(Fault fault);
/// The rule for requests whose path matches `pathPattern`; rubbish bodies come from `random`.
std::string faultRule(Fault fault, const std::string& pathPattern, std::mt19937& random);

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
    /// All of the above in order, each answer prefixed with its step; from a new launch, or from home.
    std::vector<std::string> walk(int showIndex, bool relaunch = true);

    /// Ids of the shows the app confirmed as favourites.
    const std::set<std::string>& favourites() const { return m_favourites; }
    /// The guids of every stream the app asked the media service for without a token.
    std::set<std::string> tokenlessStreams() const;
    /// Of those, the streams of videos that need a TV provider: an entitled stream served without
    /// authorisation.
    std::vector<std::string> unauthorisedStreams() const;
    /// The server's favourites of the app's current user, as show ids.
    std::set<std::string> serverFavourites() const;
    /// The server's record of how far the app's current user got through videos, by video id.
    std::map<std::string, double> serverWatches() const;
    /// Lines of the app's log files, and of what the process wrote to its standard output and
    /// error, that hold one of the secrets the run handed out.
    std::vector<std::string> secretsInLogs(OutputCapture& output) const;

    /// Runs the event loop until nothing turns and `settled` holds, within `msec` and the allowance.
    bool settle(const std::function<bool()>& settled, int msec);
    /// Real time every step may wait beyond its bound: the app's own time-outs on a service that
    /// hangs run by the wall clock, not by the app's.
    void allowFor(int msec) { m_allowanceMsec = msec; }
    /// Visible spinners still turning, by their place in the window.
    std::vector<QString> turningSpinners() const;
    /// Closes what lies over the pages: alerts, sheets, sign-in.
    void clearOverlays();

    static constexpr int kSettleMsec = 20'000;
    /// How long a step waits in real time before the app's clock is moved past its time-outs.
    static constexpr int kPatienceMsec = 6'000;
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

    Journey& m_journey;
    Catalogue m_catalogue;
    std::set<std::string> m_favourites;
    std::string m_openShow;
    int m_allowanceMsec = 0;
    bool m_intoNextProgramme = false;
};

} // namespace ostrel::testing
