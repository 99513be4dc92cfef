#pragma once

namespace ostrel::ScheduleDateStrip {

/// Speed above which a release counts as a flick, in points per millisecond.
constexpr double flickVelocity = 0.3;
/// 105 points at regular width and height, 80 otherwise.
double baseWidth(bool regularByRegular);
/// The width of one day cell: a whole number of cells, at least one, fills the strip exactly;
/// never more cells than the strip has `days` (0: not known yet). A strip of no width takes the
/// base width.
double pageWidth(double stripWidth, bool regularByRegular, int days = 0);
/// Where the loupe stands from the strip's left edge: in the middle, or further left where fewer
/// days lie before today than would fill the strip's left half, so that today at the loupe leaves
/// no empty room before the first day.
double loupeInset(double stripWidth, double page, int daysBeforeToday);
/// The offset that puts day `index` under the loupe at `inset`.
double restingOffset(int index, double inset, double page);
/// The day whose cell a release at offset `x` and `velocity` (points per millisecond) comes to
/// rest on under the loupe at `inset`: a quick flick goes on to the next day in its direction, a
/// slow release rests on the nearest; never before the first day or after the last of `days`.
int restingDay(double x, double velocity, double inset, double page, int days);

} // namespace ostrel::ScheduleDateStrip
