#pragma once

#include "ui/theme/SizeClass.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ostrel {

/// Where the carousel sits on its page and how it answers the page scrolling over it. The page
/// pins the carousel behind its rows; `overlap` is how far the rows have scrolled over it,
/// negative while the page is pulled down past its top.
namespace carousel {

/// Square on an upright phone, 16:9 elsewhere, never taller than the page.
QSizeF size(std::optional<SizeClass> sizeClass, QSizeF page);
/// How far the first row reaches up into the carousel when the page rests at its top.
double topOffset(std::optional<SizeClass> sizeClass, QSizeF page);

/// The artwork fades out over one carousel height and, pulled down, grows by 1 % every 2
/// points with its top edge in place.
struct Artwork {
    double opacity = 1;
    double scale = 1;
};
Artwork artwork(double overlap, double height);

/// The texts rise at 80 % of the scroll; once the rows reach them, the details fade out over
/// 3.5 % of the carousel's height and the button row over 4 %.
struct Texts {
    double lift = 0;
    double detailsOpacity = 1;
    double buttonOpacity = 1;
};
/// `clearance` is the room between the texts and the rows at rest.
Texts texts(double overlap, double height, double clearance);

/// The slides move on by themselves unless the page has covered more than 0.4 of the carousel.
bool advances(double overlap, double height);

/// Where the page rests after a size change. Offsets run from the page's top rest position:
/// `target` is where it stood when the change began, `proposed` where the new layout put it
/// and `range` the furthest it can now scroll. A page at its top, before or after, rests at its
/// top; otherwise it goes back to `target`, as far as the new layout reaches.
double keptOffset(std::optional<double> target, double proposed, double range);

/// Where a carousel is shown.
enum class Layout { home = 0, showDetails = 1 };
/// The call-to-action line's font style: the home carousel's own, else the caption's (also
/// while no layout is set).
const char* callToActionFontKey(std::optional<Layout> layout);

} // namespace carousel

/// The carousel's geometry for the page that draws it.
class CarouselGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Layout { Home = int(carousel::Layout::home), ShowDetails = int(carousel::Layout::showDetails) };
    Q_ENUM(Layout)

    using QObject::QObject;
    /// A layout other than the two reads as none.
    Q_INVOKABLE QString callToActionFontKey(int layout) const;
    Q_INVOKABLE QSizeF size(int sizeClass, qreal width, qreal height) const;
    Q_INVOKABLE qreal topOffset(int sizeClass, qreal width, qreal height) const;
    Q_INVOKABLE qreal artworkOpacity(qreal overlap, qreal height) const;
    Q_INVOKABLE qreal artworkScale(qreal overlap, qreal height) const;
    Q_INVOKABLE qreal textLift(qreal overlap, qreal height, qreal clearance) const;
    Q_INVOKABLE qreal detailsOpacity(qreal overlap, qreal height, qreal clearance) const;
    Q_INVOKABLE qreal buttonOpacity(qreal overlap, qreal height, qreal clearance) const;
    Q_INVOKABLE bool advances(qreal overlap, qreal height) const;
    Q_INVOKABLE qreal keptOffset(qreal target, qreal proposed, qreal range) const;
};

} // namespace ostrel
