#pragma once

#include "Children.h"

#include <QString>

namespace ostrel::testing {
class SandboxProcess;
}

namespace bench {

/// The show the idle page, the playback and the rounds open.
inline const QString kShowLink = QStringLiteral("ostreltve://shows/harbour-lights");

// Each figure's runs and its lines of the table. A `run...Child` is the part of a measurement that
// runs in a child program of its own, started again by its `measure...`.

/// Launch, splash to home, and memory on home, each against the empty window.
void measureLaunch(const Paths& paths);
/// The app left on a show page: its processor use over ten seconds, once the page has settled.
void measureIdleShowPage(const Paths& paths);

/// The list of all shows, at least `listed` of them, scrolled from its top to its end.
int runScrollChild(int listed);
void measureShowsScroll();
/// The favourites opened from home and scrolled, and their memory over four more passes.
int runFavoritesChild();
void measureFavoritesScroll();
/// The schedule's 14 days scrolled, and its memory over four more passes.
int runScheduleChild();
void measureScheduleScroll();

/// Tap to first frame, a seek and processor time while playing, against the bare player and
/// printed beside the peers.
void measurePlayback(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox);
/// An episode cast to a receiver of the sandbox, against a local tap to picture.
void measureCast(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox);

/// Memory over a hundred rounds of home, search, schedule, show, player and back.
int runRoundsChild(const Paths& paths);
void measureRounds(const Paths& paths);

/// A help page's tap to its first frame loaded and restyled, warm.
int runHelpChild(const QString& origin, const QString& dataDir);
void measureHelpPage(const Paths& paths);

} // namespace bench
