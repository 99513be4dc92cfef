/*
 * Keeps shared tiles together with a short history of where they were disturbed, from which a
 * follower learns how many leading tiles it can skip.
 */
#include "ui/tiles/ShowTileList.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace ostrel {

namespace {

/// Changes remembered: far more than the deliveries between two looks of a model that follows
/// the list, and few enough to look through at every look.
constexpr std::size_t kChangesKept = 64;

std::uint64_t nextIdentity() {
    // Counting starts at 1, which leaves 0 free for a model that follows no list.
    static std::atomic<std::uint64_t> next = 1;
    return next++;
}

} // namespace

ShowTileList::ShowTileList()
    : m_identity(nextIdentity()) {}

void ShowTileList::append(SharedShowTile tile) {
    m_entries.push_back(std::move(tile));
    // No change is noted, since the tiles before the new one stay where they were.
    ++m_revision;
}

void ShowTileList::eraseIf(const std::function<bool(const ShowTile&)>& pick) {
    const auto first =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const SharedShowTile& t) { return pick(*t); });
    if (first == m_entries.end())
        return;
    const auto at = static_cast<std::size_t>(first - m_entries.begin());
    // The first match is put to the predicate a second time here, so it must answer the same for
    // the same tile.
    m_entries.erase(std::remove_if(first, m_entries.end(), [&](const SharedShowTile& t) { return pick(*t); }),
                    m_entries.end());
    noteChange(at);
}

void ShowTileList::noteChange(std::size_t firstTouched) {
    ++m_revision;
    if (m_changes.size() == kChangesKept) {
        // If the dropped change made revision 5, a look taken at 5 can still be answered, but one
        // at 4 cannot.
        m_knownSince = m_changes.front().revision;
        m_changes.erase(m_changes.begin());
    }
    m_changes.push_back({m_revision, firstTouched});
}

std::size_t ShowTileList::unchangedSince(std::uint64_t revision) const {
    if (revision < m_knownSince || revision > m_revision)
        return 0;
    // The largest value stands for no limit, so the caller must cap it. With changes at revision 4
    // from place 10 and at 6 from place 3, asking since 4 gives 3, and since 6 gives no limit.
    std::size_t kept = std::numeric_limits<std::size_t>::max();
    for (const Change& change : m_changes)
        if (change.revision > revision)
            kept = std::min(kept, change.firstTouched);
    return kept;
}

} // namespace ostrel
