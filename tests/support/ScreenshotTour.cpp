/*
 * Runs a callback at every stop of a screenshot tour: brands come from the environment, and each
 * is paired with the phone and the tablet and with the shapes asked for. The launching variant
 * uses the same loop, but builds a fresh Journey per stop and shapes its window before handing
 * both on. Picture names come from the stop and the window's size at that moment, so they fit only
 * once the window has been shaped.
 */
#include "support/ScreenshotTour.h"

#include "support/Journey.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <string>

namespace ostrel::testing {

void TourStop::shapeWindow(Journey& journey) const {
    const QSize size = journey.window()->size();
    // Upright needs no branch: the window keeps the size it has. Multiplying before the integer
    // division makes 400 by 900 narrow to 266 by 675.
    if (shape == TourShape::turned)
        journey.resize(size.transposed());
    else if (shape == TourShape::narrowed)
        journey.resize(QSize(size.width() * 2 / 3, size.height() * 3 / 4));
}

QString TourStop::prefix(const Journey& journey, const char* tour) const {
    const bool landscape = journey.window()->width() > journey.window()->height();
    return QStringLiteral("%1-%2-%3-%4-")
        .arg(QLatin1String(tour), QString::fromStdString(std::string(brandRawKey(brand))),
             device == DeviceIdiom::tablet ? QStringLiteral("tablet") : QStringLiteral("phone"),
             shape == TourShape::narrowed ? QStringLiteral("resized")
             : landscape                  ? QStringLiteral("landscape")
                                          : QStringLiteral("portrait"));
}

std::vector<Brand> tourBrands() {
    std::vector<Brand> brands;
    const QString wanted =
        qEnvironmentVariable("OSTREL_TOUR_BRANDS", QStringLiteral("ostrel,zintar,mirenda"));
    // Unknown keys are dropped without a failure. A variable set to an empty string still replaces
    // the default, and so yields no brands and no stops.
    for (const QString& key : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (auto brand = brandFromRawKey(key.trimmed().toStdString()))
            brands.push_back(*brand);
    return brands;
}

void visitTourStops(const std::function<void(const TourStop&)>& visit,
                    std::initializer_list<TourShape> shapes) {
    // OSTREL_TOUR_DEVICES=phone or tablet takes one kind of device only.
    const QString devices = qEnvironmentVariable("OSTREL_TOUR_DEVICES", QStringLiteral("phone,tablet"));
    for (Brand brand : tourBrands())
        for (DeviceIdiom device : {DeviceIdiom::phone, DeviceIdiom::tablet}) {
            // A plain substring test, so any separator will do, and a value with neither word in
            // it visits nothing.
            if (!devices.contains(device == DeviceIdiom::tablet ? QLatin1String("tablet")
                                                                : QLatin1String("phone")))
                continue;
            for (TourShape shape : shapes) {
                // A failure says at which stop it came.
                SCOPED_TRACE(std::string(brandRawKey(brand)) +
                             (device == DeviceIdiom::tablet ? " tablet " : " phone ") +
                             (shape == TourShape::upright  ? "upright"
                              : shape == TourShape::turned ? "turned"
                                                           : "narrowed"));
                visit({brand, device, shape});
            }
        }
}

void visitLaunchedTourStops(const std::function<void(Journey&, const TourStop&)>& visit) {
    visitTourStops([&](const TourStop& stop) {
        Journey journey({stop.device, stop.brand});
        // A failed assertion returns from this lambda alone, so the loop goes on to the next stop.
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        ASSERT_TRUE(journey.waitUntilLaunched());
        stop.shapeWindow(journey);
        visit(journey, stop);
    });
}

} // namespace ostrel::testing
