#pragma once

#include "ui/kit/IndexPath.h"
#include "ui/theme/SizeClass.h"

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

/// The next item of a sectioned list: the next one in the section, else item 0 of the next
/// section (even an empty one), else none after the last section.
std::optional<IndexPath> nextIndexPath(const std::vector<int>& itemsPerSection, IndexPath current);

/// Where the first item of a section is on screen, from the visible items in their order:
/// whether any item of the section is visible, and the frame of its item 0 when that one is.
struct SectionFrame {
    bool visible = false;
    std::optional<QRectF> firstItemFrame;
};
SectionFrame firstItemFrame(const std::vector<IndexPath>& visible, int section,
                            const std::function<std::optional<QRectF>(IndexPath)>& frameOf);

/// The part of a cell that stays visible under a rectangle covering its top, in the cell's
/// own coordinates; the whole cell when they do not overlap (touching counts as not).
QRectF hideIntersectionMask(const QRectF& cellFrame, const QRectF& covering);

/// The magnified view's source: which part of the content a loupe of `frame` (in its parent's
/// coordinates) shows at `scale`; the point under its centre lands at (width × scale / 2,
/// height / 2), off centre horizontally as the loupe has always drawn it.
QRectF magnifierSourceRect(const QRectF& frame, double scale);

/// A component's name from a screen class name: "ShowDetailViewController" gives "ShowDetail".
QString componentNameForClass(QString className);

/// Layout questions for QML: `Layout.sizeClassConstant(...)` and the scroll measurements.
class LayoutHelpers : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Layout)
    QML_SINGLETON

public:
    /// base + table[sizeClass], else fallback + base, else `current`. The table's keys are
    /// "CxC", "CxR", "RxR", "RxC".
    Q_INVOKABLE double sizeClassConstant(const QVariantMap& table, int sizeClass, const QVariant& fallback,
                                         double base, double current) const;
    /// The content position with the top and left margins taken out: (0, 0) at rest.
    Q_INVOKABLE QPointF normalizedOffset(double contentX, double contentY, double leftMargin,
                                         double topMargin) const;
    Q_INVOKABLE bool isContentVerticallyLargerThanBounds(double height, double contentHeight,
                                                         double topMargin, double bottomMargin) const;
    Q_INVOKABLE QRectF magnifierSourceRect(const QRectF& frame, double scale) const {
        return ostrel::magnifierSourceRect(frame, scale);
    }
    Q_INVOKABLE QRectF hideIntersectionMask(const QRectF& cellFrame, const QRectF& covering) const {
        return ostrel::hideIntersectionMask(cellFrame, covering);
    }
};

} // namespace ostrel
