#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace ostrel {

/// The element at `index`, or none when it lies outside the list.
template <typename T> std::optional<T> elementAt(const std::vector<T>& list, long long index) {
    if (index < 0 || index >= static_cast<long long>(list.size()))
        return std::nullopt;
    return list[static_cast<size_t>(index)];
}

template <typename T> void appendIfPresent(std::vector<T>& list, const std::optional<T>& element) {
    if (element)
        list.push_back(*element);
}

/// The elements not equal to any of `other`'s, in their order.
template <typename T>
std::vector<T> removingElements(const std::vector<T>& list, const std::vector<T>& other) {
    std::vector<T> out;
    for (const T& element : list) {
        if (std::find(other.begin(), other.end(), element) == other.end())
            out.push_back(element);
    }
    return out;
}

/// The first occurrence of each value, in order of first occurrence.
template <typename T> std::vector<T> removingDuplicates(const std::vector<T>& list) {
    std::vector<T> out;
    for (const T& element : list) {
        if (std::find(out.begin(), out.end(), element) == out.end())
            out.push_back(element);
    }
    return out;
}

/// Removes the first element equal to `element`, if any.
template <typename T> void removeFirst(std::vector<T>& list, const T& element) {
    if (auto it = std::find(list.begin(), list.end(), element); it != list.end())
        list.erase(it);
}

} // namespace ostrel
