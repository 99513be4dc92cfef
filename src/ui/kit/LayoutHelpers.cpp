/*
 * Works out list positions, cell masks, magnifier sources and layout constants purely from the
 * arguments, keeping no state. The methods called from QML turn loosely typed values into typed
 * ones before using them.
 */
#include "ui/kit/LayoutHelpers.h"

namespace ostrel {

std::optional<IndexPath> nextIndexPath(const std::vector<int>& itemsPerSection, IndexPath current) {
    if (current.section < 0 || current.section >= static_cast<int>(itemsPerSection.size()))
        return std::nullopt;
    // With sections of 2, 0 and 3 items, (0, 0) leads to (0, 1), then to (1, 0) in the empty
    // section, then to (2, 0).
    if (current.item + 1 < itemsPerSection[static_cast<std::size_t>(current.section)])
        return IndexPath{current.section, current.item + 1};
    if (current.section + 1 == static_cast<int>(itemsPerSection.size()))
        return std::nullopt;
    return IndexPath{current.section + 1, 0};
}

SectionFrame firstItemFrame(const std::vector<IndexPath>& visible, int section,
                            const std::function<std::optional<QRectF>(IndexPath)>& frameOf) {
    SectionFrame result;
    for (const IndexPath& path : visible) {
        if (path.section != section)
            continue;
        result.visible = true;
        if (path.item == 0) {
            // Without a frame for item 0 the scan goes on, and the section still counts as
            // visible.
            if (auto frame = frameOf(path)) {
                result.firstItemFrame = frame;
                return result;
            }
        }
    }
    return result;
}

QRectF hideIntersectionMask(const QRectF& cellFrame, const QRectF& covering) {
    const QRectF overlap = cellFrame.intersected(covering);
    if (overlap.height() > 0) {
        // A cell from 100 to 150 covered from 80 to 120 overlaps by 20, so the mask starts at 20
        // and is 30 high.
        const double coveredBottom = overlap.bottom() - cellFrame.top();
        return QRectF(0, coveredBottom, cellFrame.width(), cellFrame.height() - overlap.height());
    }
    return QRectF(0, 0, cellFrame.width(), cellFrame.height());
}

QRectF magnifierSourceRect(const QRectF& frame, double scale) {
    const QPointF centre = frame.center();
    const QPointF offset(frame.width() * scale / 2, frame.height() / 2);
    // A shown point q comes from centre + (q - offset) / scale.
    return QRectF(centre - offset / scale, frame.size() / scale);
}

QString componentNameForClass(QString className) {
    // Removes the text wherever it occurs, not just at the end; the by-value parameter leaves the
    // caller's string unchanged.
    return className.remove(QStringLiteral("ViewController"));
}

double LayoutHelpers::sizeClassConstant(const QVariantMap& table, int sizeClass, const QVariant& fallback,
                                        double base, double current) const {
    std::map<SizeClass, double> entries;
    for (int c = 0; c < 4; ++c) {
        const QString key = QString::fromLatin1(sizeClassName(static_cast<SizeClass>(c)));
        // A missing key stays out of the map, so it is not taken for a constant of 0.
        if (table.contains(key))
            entries[static_cast<SizeClass>(c)] = table.value(key).toDouble();
    }
    const std::optional<SizeClass> size =
        sizeClass >= 0 && sizeClass <= 3 ? std::optional(static_cast<SizeClass>(sizeClass)) : std::nullopt;
    // Undefined or null from QML means no fallback, while 0 is a real one.
    const std::optional<double> fall =
        fallback.isValid() && !fallback.isNull() ? std::optional(fallback.toDouble()) : std::nullopt;
    // The qualified name reaches the free function; unqualified, it would find this method.
    return ostrel::sizeClassConstant(entries, size, fall, base).value_or(current);
}

QPointF LayoutHelpers::normalizedOffset(double contentX, double contentY, double leftMargin,
                                        double topMargin) const {
    return QPointF(contentX + leftMargin, contentY + topMargin);
}

bool LayoutHelpers::isContentVerticallyLargerThanBounds(double height, double contentHeight, double topMargin,
                                                        double bottomMargin) const {
    // Content that fits exactly does not count as larger.
    return height < contentHeight + topMargin + bottomMargin;
}

} // namespace ostrel
