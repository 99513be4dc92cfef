/*
 * Paints linear and radial gradients from stored colours at the item's current size, and paints
 * nothing when there are no colours. Setters store their value, emit the change signal and request
 * a repaint. The linear view also derives its texture size from the gradient's direction, so that
 * is worked out again whenever an end point or the item's geometry changes.
 */
#include "ui/kit/GradientViews.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace ostrel {

GradientView::GradientView(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    fitTexture();
}

void GradientView::setGradient(const QVariant& gradient) {
    m_gradient = gradient;
    const QVariantMap map = gradient.toMap();
    QList<QColor> colors;
    for (const QVariant& c : map.value(QStringLiteral("colors")).toList())
        colors.append(c.value<QColor>());
    if (colors.size() == 1)
        colors.append(colors.first());
    // A map without an "opacity" entry reads as 0 and hides the item just as an empty map does.
    setOpacity(map.isEmpty() ? 0.0 : map.value(QStringLiteral("opacity")).toDouble());
    setColors(colors);
}

// Leaves the stored theme gradient and the opacity as they were.
void GradientView::setColors(const QList<QColor>& colors) {
    m_colors = colors;
    emit changed();
    update();
}

void GradientView::setStartPoint(QPointF point) {
    m_start = point;
    fitTexture();
    emit changed();
    update();
}

void GradientView::setEndPoint(QPointF point) {
    m_end = point;
    fitTexture();
    emit changed();
    update();
}

void GradientView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    fitTexture();
}

void GradientView::fitTexture() {
    // The painting is scaled to the texture and the texture stretched over the item: across the
    // gradient's direction every pixel is the same.
    const QSize whole(qCeil(width()), qCeil(height()));
    // The default points share their x, so a 300 by 200 item gets a texture of 1 by 200. A slanted
    // gradient needs the whole size.
    if (m_start.x() == m_end.x())
        setTextureSize(QSize(1, whole.height()));
    else if (m_start.y() == m_end.y())
        setTextureSize(QSize(whole.width(), 1));
    else
        setTextureSize(whole);
}

void GradientView::paint(QPainter* painter) {
    if (m_colors.isEmpty())
        return;
    const QSizeF s = size();
    // The points are fractions of the item: (0.5, 1) in a 300 by 200 item is (150, 200).
    QLinearGradient gradient(QPointF(m_start.x() * s.width(), m_start.y() * s.height()),
                             QPointF(m_end.x() * s.width(), m_end.y() * s.height()));
    const int last = static_cast<int>(m_colors.size()) - 1;
    // Stops are spaced evenly, three colours at 0, 0.5 and 1. A single colour set directly has
    // last == 0 and would otherwise divide by zero.
    for (int i = 0; i <= last; ++i)
        gradient.setColorAt(last == 0 ? 0 : double(i) / last, m_colors[i]);
    painter->fillRect(QRectF(QPointF(0, 0), s), gradient);
}

RadialGradientView::RadialGradientView(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

void RadialGradientView::setColors(const QList<QColor>& colors) {
    m_colors = colors;
    emit changed();
    update();
}

void RadialGradientView::paint(QPainter* painter) {
    if (m_colors.isEmpty())
        return;
    const QSizeF s = size();
    // Two stops only; one colour is used for both.
    const QColor inner = m_colors.first();
    const QColor outer = m_colors.size() > 1 ? m_colors[1] : inner;
    // For a 300 by 200 item the radius is 500, so the second colour is reached 350 from the
    // corner.
    QRadialGradient gradient(QPointF(s.width(), s.height()), s.width() + s.height());
    gradient.setColorAt(0.0, inner);
    gradient.setColorAt(0.7, outer);
    gradient.setColorAt(1.0, outer);
    painter->fillRect(QRectF(QPointF(0, 0), s), gradient);
}

} // namespace ostrel
