#pragma once

#include "config/Brand.h"
#include "platform/Device.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace ostrel::testing {

class Journey;

/// The shapes a tour puts the window in: as the device starts, on its side, or narrowed by hand
/// as on a desktop.
enum class TourShape { upright, turned, narrowed };

/// One stop of a screenshot tour: a brand on a device, in one shape.
struct TourStop {
    Brand brand;
    DeviceIdiom device;
    TourShape shape;

    /// Gives the journey's window this stop's shape.
    void shapeWindow(Journey& journey) const;
    /// The start of a picture's name, "<tour>-<brand>-<phone|tablet>-<portrait|landscape|resized>-":
    /// its orientation by the window's shape as it is now.
    QString prefix(const Journey& journey, const char* tour = "tour") const;
};

/// The brands a screenshot tour visits: those named in OSTREL_TOUR_BRANDS (keys separated by
/// commas), by default the three that differ most: ostrel (a blue accent, round buttons), zintar
/// (a light yellow accent, square buttons, no live tile) and mirenda (magenta, the parental gate).
std::vector<Brand> tourBrands();

/// Runs `visit` at every stop of a tour: each of the tour's brands, as phone and tablet (or only
/// the one OSTREL_TOUR_DEVICES names), in each of `shapes`. A step that fails ends only its stop, so that the
/// other pictures are still made.
void visitTourStops(const std::function<void(const TourStop&)>& visit,
                    std::initializer_list<TourShape> shapes = {TourShape::upright, TourShape::turned});
/// As visitTourStops, each stop with the app launched afresh on its brand and device and its window
/// shaped.
void visitLaunchedTourStops(const std::function<void(Journey&, const TourStop&)>& visit);

} // namespace ostrel::testing
