/*
 * Turns an image id into a bitmap: the part before "?" selects a table row, the row's artwork is
 * rendered from SVG, and a glyph is then recoloured. An unknown name and artwork that fails to
 * load end the same way, with a logged error and one transparent pixel.
 */
#include "ui/images/IconProvider.h"

#include "foundation/Log.h"
#include "ui/images/ImageAsset.h"
#include "ui/modal/UiServices.h"
#include "ui/theme/Theme.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace ostrel {

IconProvider::IconProvider(const UiServices& ui)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_ui(ui) {}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const auto query = id.indexOf(QLatin1Char('?'));
    const QString name = query < 0 ? id : id.left(query);
    const QUrlQuery options(query < 0 ? QString() : id.mid(query + 1));
    const auto asset = imageAssetFromName(name.toStdString());
    QSvgRenderer renderer;
    if (!asset || !renderer.load(imageAssetPath(*asset, m_ui.brand()))) {
        LOG_ERROR("No image named " + name.toStdString());
        QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        *size = empty.size();
        return empty;
    }
    const ImageAssetInfo& info = imageAssetInfo(*asset);
    QSize target = renderer.defaultSize();
    if (info.size > 0)
        target = QSize(info.size, info.size);
    // A single given side keeps the proportions of the target so far, in whole numbers: artwork of
    // 200 by 100 asked for at width 50 gives 50 * 100 / 200 = 25. The max with 1 prevents a
    // division by zero.
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        target = requestedSize;
    else if (requestedSize.width() > 0)
        target = QSize(requestedSize.width(),
                       requestedSize.width() * target.height() / std::max(1, target.width()));
    else if (requestedSize.height() > 0)
        target = QSize(requestedSize.height() * target.width() / std::max(1, target.height()),
                       requestedSize.height());

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    if (info.glyph) {
        // A missing or unreadable tint gives an invalid colour, which leads to the default below.
        QColor tint(options.queryItemValue(QStringLiteral("tint"), QUrl::FullyDecoded));
        if (!tint.isValid())
            tint = info.selected ? m_ui.theme()->commonStyle().tintColor().value_or(Qt::white)
                                 : QColor(Qt::white);
        // SourceIn keeps the alpha already drawn and replaces the colour, so the fill colours the
        // glyph's shape and its soft edges, not the whole rectangle.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    painter.end();
    *size = image.size();
    return image;
}

} // namespace ostrel
