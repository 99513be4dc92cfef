#pragma once

namespace ostrel {

/// An item of a sectioned list: its section and its place within the section.
struct IndexPath {
    int section = 0;
    int item = 0;
    bool operator==(const IndexPath&) const = default;
};

} // namespace ostrel
