#pragma once

#include <QSizeF>

#include <initializer_list>
#include <map>
#include <optional>

namespace ostrel {

/// Horizontal then vertical size class: C compact, R regular.
enum class SizeClass { CxC = 0, CxR = 1, RxR = 2, RxC = 3 };

enum class SizeClassAxis { unspecified, compact, regular };

/// The simulated device the app runs as.
enum class DeviceKind { phone, tablet };

std::optional<SizeClass> sizeClassFor(SizeClassAxis horizontal, SizeClassAxis vertical);
/// True when the two axes give one of the listed size classes; false for an empty list or
/// an unspecified axis.
bool sizeClassMatches(std::initializer_list<SizeClass> classes, SizeClassAxis horizontal,
                      SizeClassAxis vertical);

/// The size classes of a window of the given logical size on the simulated device, as the
/// platform gives them: a phone is compact across, but for the largest phones (414 points and
/// more across when upright) on their side; a tablet is regular across whenever it is wide enough;
/// either is regular in height from 500 points on. An empty size is unspecified.
std::pair<SizeClassAxis, SizeClassAxis> sizeClassAxesFor(DeviceKind device, QSizeF windowSize);
std::optional<SizeClass> sizeClassForWindow(DeviceKind device, QSizeF windowSize);

/// A layout constant chosen by size class: base + the table's entry, else fallback + base,
/// else none (the caller keeps its constant).
std::optional<double> sizeClassConstant(const std::map<SizeClass, double>& table,
                                        std::optional<SizeClass> sizeClass, std::optional<double> fallback,
                                        std::optional<double> base = std::nullopt);

const char* sizeClassName(SizeClass sizeClass);

} // namespace ostrel
