#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace ostrel {

/// The show categories a viewer can narrow the show list to.
enum class ShowFilter { shows, novelas, current, classic, upcoming, all };

QString rawValue(ShowFilter filter);
/// Exact, case-sensitive.
std::optional<ShowFilter> showFilterFromRaw(const QString& raw);
/// A filter a link or a menu asks for: the category's name in any letter case.
std::optional<ShowFilter> requestedShowFilter(const QString& name);

/// The filter at a segment of the configured list; "All" off the list or for an unknown name.
ShowFilter filterForSegment(const std::optional<std::vector<QString>>& configured, int index);
/// The first configured filter, or all.
ShowFilter initialFilter(const std::optional<std::vector<QString>>& configured);
/// Where a filter sits in the configured list; the last segment when it is not there.
int segmentForFilter(const std::optional<std::vector<QString>>& configured, ShowFilter filter);

} // namespace ostrel
