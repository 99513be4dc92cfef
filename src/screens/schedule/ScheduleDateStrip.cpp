#include "screens/schedule/ScheduleDateStrip.h"

#include <algorithm>
#include <cmath>

namespace ostrel::ScheduleDateStrip {

double baseWidth(bool regularByRegular) {
    return regularByRegular ? 105.0 : 80.0;
}

double pageWidth(double stripWidth, bool regularByRegular, int days) {
    const double base = baseWidth(regularByRegular);
    if (stripWidth <= 0)
        return base;
    // A strip narrower than half a cell still holds one.
    double cells = std::max(1.0, std::round(stripWidth / base));
    // Fewer days than the strip holds cells share it out, and leave no empty room at its end.
    if (days > 0)
        cells = std::min(cells, static_cast<double>(days));
    return stripWidth / cells;
}

double loupeInset(double stripWidth, double page, int daysBeforeToday) {
    return std::max(0.0, std::min((stripWidth - page) / 2, std::max(0, daysBeforeToday) * page));
}

double restingOffset(int index, double inset, double page) {
    return index * page - inset;
}

int restingDay(double x, double velocity, double inset, double page, int days) {
    if (page <= 0 || days <= 0)
        return 0;
    const double position = (x + inset) / page;
    double day = std::round(position);
    if (std::fabs(velocity) > flickVelocity)
        day = velocity > 0 ? std::ceil(position) : std::floor(position);
    return std::clamp(static_cast<int>(day), 0, days - 1);
}

} // namespace ostrel::ScheduleDateStrip
