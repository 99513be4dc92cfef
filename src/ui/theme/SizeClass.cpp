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
    if (windowSize.width() <= 0 || windowSize.height() <= 0)
        return {SizeClassAxis::unspecified, SizeClassAxis::unspecified};
    const double regularWidth = device == DeviceKind::tablet ? 678 : 800;
    const auto horizontal =
        windowSize.width() >= regularWidth ? SizeClassAxis::regular : SizeClassAxis::compact;
    const auto vertical = windowSize.height() >= 500 ? SizeClassAxis::regular : SizeClassAxis::compact;
    return {horizontal, vertical};
}

std::optional<SizeClass> sizeClassForWindow(DeviceKind device, QSizeF windowSize) {
    const auto [horizontal, vertical] = sizeClassAxesFor(device, windowSize);
    return sizeClassFor(horizontal, vertical);
}

std::optional<double> sizeClassConstant(const std::map<SizeClass, double>& table,
                                        std::optional<SizeClass> sizeClass, std::optional<double> fallback,
                                        std::optional<double> base) {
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
