#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// A linear gradient, by default clear at the top to black at the bottom. `gradient` takes a
/// theme gradient ({opacity, colors}): a single colour paints solid, no gradient hides it. A
/// gradient along one side of the item is painted one pixel across and stretched: painted at the
/// item's size, each screen's backdrop and each tile's shade held a picture of the whole item,
/// twice over with its texture.
class GradientView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant gradient READ gradient WRITE setGradient NOTIFY changed FINAL)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY changed FINAL)
    Q_PROPERTY(QPointF startPoint READ startPoint WRITE setStartPoint NOTIFY changed FINAL)
    Q_PROPERTY(QPointF endPoint READ endPoint WRITE setEndPoint NOTIFY changed FINAL)

public:
    explicit GradientView(QQuickItem* parent = nullptr);

    QVariant gradient() const { return m_gradient; }
    void setGradient(const QVariant& gradient);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QPointF startPoint() const { return m_start; }
    void setStartPoint(QPointF point);
    QPointF endPoint() const { return m_end; }
    void setEndPoint(QPointF point);
    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void fitTexture();

    QVariant m_gradient;
    QList<QColor> m_colors{Qt::transparent, Qt::black};
    QPointF m_start{0.5, 0};
    QPointF m_end{0.5, 1};
};

/// A radial glow from the bottom-right corner: the first colour there, blending into the
/// second up to 70 % of a radius of width plus height, the second colour beyond.
class RadialGradientView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY changed FINAL)

public:
    explicit RadialGradientView(QQuickItem* parent = nullptr);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QList<QColor> m_colors{Qt::black, Qt::lightGray};
};

} // namespace ostrel
