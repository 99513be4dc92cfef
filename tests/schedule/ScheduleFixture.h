/*
 * Supplies a schedule under the test's full control: fixed times in New York, listings made to
 * order, a source that holds back its answers and a delegate that records updates. Each lookup
 * made through the source waits in a queue until the test calls its answer or failure callback, so
 * slow, failed or out-of-order replies can be played through without real waiting.
 */
#pragma once

#include "platform/Clock.h"
#include "screens/schedule/ScheduleViewModel.h"

#include <deque>

namespace ostrel::testing {

// Built on first use, and shared by all files that include this header because the function is
// inline.
inline const QTimeZone& newYork() {
    static const QTimeZone zone("America/New_York");
    return zone;
}

/// A clock time in New York on a day of March 2027 (Monday is the 1st).
inline QDateTime ny(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute), newYork());
}

inline ScheduleListing airing(const QString& id, const QDateTime& start, int minutes,
                              const QString& description = {}) {
    ScheduleListing l;
    l.id = id;
    l.startDate = start;
    // Adds elapsed seconds, not clock time, so a listing keeps its length even across a clock
    // change.
    l.endDate = start.addSecs(60LL * minutes);
    l.programTitle = QStringLiteral("Listing ") + id;
    l.programmeTitle = l.programTitle;
    l.programmeDescription = description;
    return l;
}

/// Half-hour listings from `from` for `count` slots.
inline std::vector<ScheduleListing> halfHours(const QDateTime& from, int count) {
    // Ids are the start times in epoch seconds: unique within a run, and the same again whenever
    // the same slot is built twice.
    std::vector<ScheduleListing> out;
    for (int i = 0; i < count; ++i)
        out.push_back(airing(QString::number(from.addSecs(1800LL * i).toSecsSinceEpoch()),
                             from.addSecs(1800LL * i), 30, QStringLiteral("About it.")));
    return out;
}

/// The station and the lookup answer when told to; the clock is manual.
struct FakeSchedule {
    ManualClock clock{ny(2, 12)};
    ScheduleZone zone{newYork(), QStringLiteral("PT")};
    ScheduleSettings settings{1, 2, 30, false, QStringLiteral("KOST"), true};
    std::optional<ScheduleStation> station = ScheduleStation{"WVLN", true};
    bool live = true;
    // The arguments are kept as copies because the references passed to lookup may be gone by the
    // time the test answers.
    struct Pending {
        std::string callsign;
        QDateTime from, to;
        QTimeZone zone;
        std::function<void(ScheduleAnswer)> answer;
        std::function<void(const AppError&)> failed;
    };
    // Appending to a deque leaves references to its other entries valid, so a callback run from an
    // entry here may start another lookup.
    std::deque<Pending> lookups;
    ScheduleSource source;

    // The source captures this and points at clock and zone, so the object must stay where it is
    // and outlive whatever uses the source. The station is answered within the call itself, unlike
    // lookups. Fields are read at each call, so a test can change them midway.
    FakeSchedule() {
        source.refreshStation = [this](auto done) { done(station); };
        source.lookup = [this](const std::string& callsign, const QDateTime& from, const QDateTime& to,
                               const QTimeZone& z, auto answer, auto failed) {
            lookups.push_back({callsign, from, to, z, std::move(answer), std::move(failed)});
        };
        source.liveVideoAvailable = [this] { return live; };
        source.settings = [this] { return settings; };
        source.clock = &clock;
        source.zone = &zone;
    }
};

/// Records what the model reports.
struct RecordingDelegate : ScheduleViewModelDelegate {
    bool collapsable = true;
    struct Update {
        std::vector<int> sections;
        bool first, animated, replaced;
    };
    std::vector<Update> updates;
    bool cellsAreCollapsable() const override { return collapsable; }
    std::optional<IndexPath> expandedIndexPath() const override { return std::nullopt; }
    void scheduleDidUpdate(ScheduleViewModel&, const std::vector<int>& sections, bool first, bool animated,
                           bool replaced) override {
        updates.push_back({sections, first, animated, replaced});
    }
};

} // namespace ostrel::testing
