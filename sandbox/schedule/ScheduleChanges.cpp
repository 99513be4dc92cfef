/*
 * Holds the airings put in by tests in one process-wide list behind one mutex, with station and
 * start together as the key. Call signs are reduced to their bare form on the way in and on
 * lookup, so "wvln-tv" and "WVLN" reach the same entries. Readers get a sorted copy and hold no
 * lock afterwards.
 */
#include "schedule/ScheduleChanges.h"

#include "stations/StationTable.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace sandbox::schedule {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::vector<Insertion>& insertions() {
    static std::vector<Insertion> all;
    return all;
}

} // namespace

std::string bareCallSign(const std::string& callSign) {
    std::string upper;
    for (unsigned char c : callSign)
        upper += static_cast<char>(std::toupper(c));
    // A name that is just "-TV" keeps its suffix, so it does not become empty.
    if (upper.size() > 3 && upper.compare(upper.size() - 3, 3, "-TV") == 0)
        upper.resize(upper.size() - 3);
    return upper;
}

std::string stationZone(const std::string& callSign) {
    const auto* station = stations::stationByCallSign(bareCallSign(callSign));
    return station ? station->timeZone : "America/New_York";
}

void insert(Insertion insertion) {
    insertion.station = bareCallSign(insertion.station);
    std::lock_guard guard(lock());
    auto& all = insertions();
    // An airing with the same station and start replaces the earlier one; one that merely overlaps
    // it stays beside it.
    std::erase_if(all, [&](const Insertion& i) {
        return i.station == insertion.station && i.start == insertion.start;
    });
    all.push_back(std::move(insertion));
}

void clearInsertions() {
    std::lock_guard guard(lock());
    insertions().clear();
}

std::vector<Insertion> insertionsFor(const std::string& callSign) {
    const std::string bare = bareCallSign(callSign);
    std::lock_guard guard(lock());
    std::vector<Insertion> out;
    for (const auto& i : insertions())
        if (i.station == bare)
            out.push_back(i);
    std::sort(out.begin(), out.end(),
              [](const Insertion& a, const Insertion& b) { return a.start < b.start; });
    return out;
}

} // namespace sandbox::schedule
