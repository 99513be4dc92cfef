/*
 * Sorts a window into one of four size classes and picks layout constants by class. The window's
 * size gives a class for each axis, the two axes combine into one, and that selects a table entry.
 * An unspecified axis yields no class, which the later steps accept as input.
 */
#include "ui/theme/SizeClass.h"

#include <algorithm>

namespace ostrel {

std::optional<SizeClass> sizeClassFor(SizeClassAxis horizontal, SizeClassAxis vertical) {
    if (horizontal == SizeClassAxis::unspecified || vertical == SizeClassAxis::unspecified)
        return std::nullopt;
    const bool wide = horizontal == SizeClassAxis::regular;
    const bool tall = vertical == SizeClassAxis::regular;
    if (!wide)
        return tall ? SizeClass::CxR : SizeClass::CxC;
    return tall ? SizeClass::RxR : SizeClass::RxC;
}

bool sizeClassMatches(std::initializer_list<SizeClass> classes, SizeClassAxis horizontal,
                      SizeClassAxis vertical) {
    const auto current = sizeClassFor(horizontal, vertical);
    return current && std::find(classes.begin(), classes.end(), *current) != classes.end();
}

std::pair<SizeClassAxis, SizeClassAxis> sizeClassAxesFor(DeviceKind device, QSizeF windowSize) {
    // Also catches a default QSizeF, whose sides are -1.
    if (windowSize.width() <= 0 || windowSize.height() <= 0)
        return {SizeClassAxis::unspecified, SizeClassAxis::unspecified};
    const auto axis = [](bool regular) { return regular ? SizeClassAxis::regular : SizeClassAxis::compact; };
    if (device == DeviceKind::tablet)
        return {axis(windowSize.width() >= 678), axis(windowSize.height() >= 500)};
    // A phone is compact across upright; on its side only the largest phones (414 points and
    // more across when upright) are regular across.
    const bool onItsSide = windowSize.width() > windowSize.height();
    // The height of a phone on its side is its upright width: 896 by 414 gives RxC, 844 by 390
    // gives CxC, and 414 by 896 gives CxR. A square window counts as upright.
    return {axis(onItsSide && windowSize.height() >= 414), axis(windowSize.height() >= 500)};
}

std::optional<SizeClass> sizeClassForWindow(DeviceKind device, QSizeF windowSize) {
    const auto [horizontal, vertical] = sizeClassAxesFor(device, windowSize);
    return sizeClassFor(horizontal, vertical);
}

std::optional<double> sizeClassConstant(const std::map<SizeClass, double>& table,
                                        std::optional<SizeClass> sizeClass, std::optional<double> fallback,
                                        std::optional<double> base) {
    // With base 10 and a table holding only CxC at 8, CxC gives 18; RxR gives 14 with a fallback
    // of 4 and none without one. A base alone never gives a result.
    const double offset = base.value_or(0);
    if (sizeClass) {
        if (const auto found = table.find(*sizeClass); found != table.end())
            return offset + found->second;
    }
    if (fallback)
        return *fallback + offset;
    return std::nullopt;
}

const char* sizeClassName(SizeClass sizeClass) {
    switch (sizeClass) {
    case SizeClass::CxC:
        return "CxC";
    case SizeClass::CxR:
        return "CxR";
    case SizeClass::RxR:
        return "RxR";
    case SizeClass::RxC:
        return "RxC";
    }
    return "";
}

} // namespace ostrel
