#pragma once

#include <QString>

#include <vector>

namespace ostrel {

/// Whether one sort title goes before another: two ASCII titles in byte order (capitals before
/// small letters), any other pair by the root collation. Not a strict ordering across mixed
/// pairs, so lists are put in order with `orderedBySortTitle`, which needs none.
bool sortTitleBefore(const QString& a, const QString& b);

/// Indices of `titles` in display order: a stable insertion that stays sound whatever the rule
/// answers, where a library sort given a rule that is not a strict ordering need not.
std::vector<int> orderedBySortTitle(const std::vector<QString>& titles);

} // namespace ostrel
