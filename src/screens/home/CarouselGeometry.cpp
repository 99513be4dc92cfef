/*
 * Computes the carousel's size, resting place, fading and scrolling from the arguments alone, with
 * no state kept between calls. The free functions do the arithmetic on optional enums and small
 * result structs. The `CarouselGeometry` methods turn plain integers from QML into those enums,
 * call the matching function and pass back a single value, so opacity and scale, for instance,
 * each run the whole `artwork` calculation.
 */
#include "screens/home/CarouselGeometry.h"

#include "foundation/Clamp.h"

#include <algorithm>

namespace ostrel::carousel {

QSizeF size(std::optional<SizeClass> sizeClass, QSizeF page) {
    // An unset size class takes the wide ratio too. A CxR page of 400 by 800 gives 400 by 400;
    // another page of 1600 by 800 would give a height of 900 and is cut to 800.
    const double ratio = sizeClass == SizeClass::CxR ? 1.0 : 0.5625;
    return {page.width(), std::min(ratio * page.width(), page.height())};
}

double topOffset(std::optional<SizeClass> sizeClass, QSizeF page) {
    if (!sizeClass)
        return 0;
    switch (*sizeClass) {
    case SizeClass::RxR:
        // A window can be neither upright nor on its side (square): no offset then.
        if (page.height() > page.width())
            return 30;
        return page.width() > page.height() ? 78 : 0;
    case SizeClass::RxC:
        return 92;
    case SizeClass::CxC:
        return 97;
    case SizeClass::CxR:
        return 0;
    }
    return 0;
}

// At height 400, an overlap of 100 gives opacity 0.75 and scale 1; an overlap of -50 gives opacity
// 1 through the clamp and scale 1.25. A height of zero skips the division and leaves the artwork
// opaque.
Artwork artwork(double overlap, double height) {
    Artwork out;
    if (height > 0)
        out.opacity = 1 - ostrel::clamp(overlap / height, 0.0, 1.0);
    if (overlap < 0)
        out.scale = 1 + -overlap / 200;
    return out;
}

Texts texts(double overlap, double height, double clearance) {
    Texts out;
    const double rise = std::max(overlap, 0.0) * 0.8;
    out.lift = rise;
    // The rows gain on the texts by a fifth of the scroll, so a clearance of 40 is used up at
    // overlap 200. At overlap 235 the texts have risen 188 and 7 points are covered; with height
    // 400 the details stand at 1 - 7/14 = 0.5 and the buttons at 1 - 7/16 = 0.5625.
    const double covered = std::max(overlap - (rise + clearance), 0.0);
    if (height > 0) {
        out.detailsOpacity = std::clamp(1 - covered / (0.035 * height), 0.0, 1.0);
        out.buttonOpacity = std::clamp(1 - covered / (0.04 * height), 0.0, 1.0);
    }
    return out;
}

bool advances(double overlap, double height) {
    // A pulled-down page and a carousel without height both let the slides advance. The limit
    // itself still does: at height 400, an overlap of 160 advances and 161 does not.
    return !(overlap >= 0 && height > 0 && overlap / height > 0.4);
}

double keptOffset(std::optional<double> target, double proposed, double range) {
    if (!target)
        return proposed;
    // A page at its top, before the change or in the new layout, rests at its top.
    if (*target == 0 || proposed == 0)
        return 0;
    // With target 500 and range 300 the page rests at 300. The lower bound is applied last, so a
    // negative range gives 0; `std::clamp` would need its bounds in order.
    return std::max(std::min(range, *target), 0.0);
}

const char* callToActionFontKey(std::optional<Layout> layout) {
    return layout == Layout::home ? "cta1_" : "caption1_";
}

} // namespace ostrel::carousel

namespace ostrel {

namespace {
std::optional<SizeClass> sizeClassOf(int value) {
    // The test relies on CxC being the lowest enumerator and RxC the highest, with no gaps between
    // them. Any other number becomes an unset class, which `size` and `topOffset` accept.
    if (value < static_cast<int>(SizeClass::CxC) || value > static_cast<int>(SizeClass::RxC))
        return std::nullopt;
    return static_cast<SizeClass>(value);
}
} // namespace

QSizeF CarouselGeometry::size(int sizeClass, qreal width, qreal height) const {
    return carousel::size(sizeClassOf(sizeClass), {width, height});
}
qreal CarouselGeometry::topOffset(int sizeClass, qreal width, qreal height) const {
    return carousel::topOffset(sizeClassOf(sizeClass), {width, height});
}
qreal CarouselGeometry::artworkOpacity(qreal overlap, qreal height) const {
    return carousel::artwork(overlap, height).opacity;
}
qreal CarouselGeometry::artworkScale(qreal overlap, qreal height) const {
    return carousel::artwork(overlap, height).scale;
}
qreal CarouselGeometry::textLift(qreal overlap, qreal height, qreal clearance) const {
    return carousel::texts(overlap, height, clearance).lift;
}
qreal CarouselGeometry::detailsOpacity(qreal overlap, qreal height, qreal clearance) const {
    return carousel::texts(overlap, height, clearance).detailsOpacity;
}
qreal CarouselGeometry::buttonOpacity(qreal overlap, qreal height, qreal clearance) const {
    return carousel::texts(overlap, height, clearance).buttonOpacity;
}
bool CarouselGeometry::advances(qreal overlap, qreal height) const {
    return carousel::advances(overlap, height);
}
qreal CarouselGeometry::keptOffset(qreal target, qreal proposed, qreal range) const {
    // `target` is a plain number here, so the unset case of the free function cannot arise from
    // QML.
    return carousel::keptOffset(target, proposed, range);
}
QString CarouselGeometry::callToActionFontKey(int layout) const {
    std::optional<carousel::Layout> known;
    // The cast is made for the two known values alone. Any other, such as -1, leaves `known` unset
    // and yields "caption1_".
    if (layout == Home || layout == ShowDetails)
        known = carousel::Layout(layout);
    return QString::fromLatin1(carousel::callToActionFontKey(known));
}

} // namespace ostrel
