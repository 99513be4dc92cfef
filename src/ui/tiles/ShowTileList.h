#pragma once

#include "ui/tiles/ShowTile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace ostrel {

/// One show's tile, shared by every list that holds it and by the models that draw them: a
/// catalogue of thousands keeps one copy of each.
using SharedShowTile = std::shared_ptr<const ShowTile>;

/// A list of shared show tiles that remembers how far it stayed as it was: each change that
/// is not an append notes the first place it touched, so that a model following the list
/// compares only what may differ since it last looked, not every tile again.
class ShowTileList {
public:
    /// Walks the tiles themselves.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ShowTile;
        using difference_type = std::ptrdiff_t;
        using pointer = const ShowTile*;
        using reference = const ShowTile&;
        const_iterator() = default;
        explicit const_iterator(std::vector<SharedShowTile>::const_iterator at)
            : m_at(at) {}
        reference operator*() const { return **m_at; }
        pointer operator->() const { return m_at->get(); }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        difference_type operator-(const const_iterator& other) const { return m_at - other.m_at; }
        bool operator==(const const_iterator& other) const = default;

    private:
        std::vector<SharedShowTile>::const_iterator m_at;
    };

    ShowTileList();
    // A copy would share the original's history under its identity.
    ShowTileList(const ShowTileList&) = delete;
    ShowTileList& operator=(const ShowTileList&) = delete;

    const std::vector<SharedShowTile>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const ShowTile& operator[](std::size_t i) const { return *m_entries[i]; }
    const_iterator begin() const { return const_iterator(m_entries.begin()); }
    const_iterator end() const { return const_iterator(m_entries.end()); }

    void append(SharedShowTile tile);
    /// Removes the tiles the predicate picks, keeping the order of the rest.
    void eraseIf(const std::function<bool(const ShowTile&)>& pick);

    /// Tells this list from every other, for a model that follows one list and then another.
    std::uint64_t identity() const { return m_identity; }
    /// Grows with every change.
    std::uint64_t revision() const { return m_revision; }
    /// How many leading tiles are still those the list held at `revision`, as far as it then
    /// reached: all of them when only appends came since, none when that revision is too old
    /// to tell.
    std::size_t unchangedSince(std::uint64_t revision) const;

private:
    void noteChange(std::size_t firstTouched);

    struct Change {
        std::uint64_t revision;   ///< the revision the change made
        std::size_t firstTouched; ///< the first place it touched
    };
    std::uint64_t m_identity;
    std::uint64_t m_revision = 0;
    /// The oldest revision the changes below still tell about.
    std::uint64_t m_knownSince = 0;
    std::vector<Change> m_changes;
    std::vector<SharedShowTile> m_entries;
};

} // namespace ostrel
