#include "ui/images/RemoteImageView.h"

#include "net/images/ImageDownloader.h"
#include "ui/modal/UiServices.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>

namespace ostrel {

RemoteImageView::RemoteImageView(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

RemoteImageView::~RemoteImageView() {
    cancel();
}

ImageDownloader* RemoteImageView::downloader() const {
    // A view made in C++ takes the engine of the item it is placed in.
    for (const QQuickItem* item = this; item; item = item->parentItem()) {
        if (QQmlEngine* engine = qmlEngine(item))
            return &UiServices::of(*engine).images();
    }
    return nullptr;
}

void RemoteImageView::setUrl(const QUrl& url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    load();
}

void RemoteImageView::setCrop(bool crop) {
    if (crop == m_crop)
        return;
    m_crop = crop;
    emit cropChanged();
    update();
}

void RemoteImageView::cancel() {
    if (m_request) {
        m_request->cancel();
        m_request.reset();
    }
}

void RemoteImageView::componentComplete() {
    QQuickItem::componentComplete();
    load();
}

void RemoteImageView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Decode again only when the item grows well past what was decoded; an item laid out for
    // the first time asks for its picture now.
    if (m_status != Null && (newGeometry.width() > m_requestedSize.width() * 1.5 ||
                             newGeometry.height() > m_requestedSize.height() * 1.5))
        load();
    update();
}

void RemoteImageView::load() {
    if (!isComponentComplete())
        return;
    cancel();
    m_image = QImage();
    m_imageChanged = true;
    update();
    if (m_url.isEmpty()) {
        setStatus(Null);
        return;
    }
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_requestedSize = QSize(qCeil(width() * dpr), qCeil(height() * dpr));
    if (m_requestedSize.isEmpty()) {
        // Not laid out yet: a picture asked for now would be decoded whole. The first size it
        // is given asks for it.
        m_requestedSize = QSize(0, 0);
        setStatus(Loading);
        return;
    }
    ImageDownloader* downloads = downloader();
    if (!downloads) {
        setStatus(Error);
        return;
    }
    ImageDownloader& images = *downloads;
    m_fromCache = images.isCached(m_url, m_requestedSize);
    setStatus(Loading);
    m_load.supersede();
    m_request = images.fetch(m_url, m_requestedSize, m_load.bind([this](Result<QImage> result) {
        m_request.reset();
        if (!result) {
            setStatus(Error);
            return;
        }
        m_image = result.value();
        m_imageChanged = true;
        update();
        setStatus(Ready);
    }));
}

void RemoteImageView::setStatus(Status status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void RemoteImageView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // The screens beneath a full-window player stay made but hidden; their pictures' textures
    // would stay in the graphics memory all the while (a few megabytes under a show page).
    if (change == ItemVisibleHasChanged)
        update();
}

QSGNode* RemoteImageView::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0 || !isVisible()) {
        delete node;
        m_imageChanged = false;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    node->setFiltering(QSGTexture::Linear);
    const QSizeF image = m_image.size();
    const QRectF bounds = boundingRect();
    if (m_crop) {
        // Fill the item and cut what overflows, centred.
        const double scale = std::max(bounds.width() / image.width(), bounds.height() / image.height());
        const QSizeF shown(bounds.width() / scale, bounds.height() / scale);
        node->setSourceRect(QRectF(
            QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown));
        node->setRect(bounds);
    } else {
        const double scale = std::min(bounds.width() / image.width(), bounds.height() / image.height());
        const QSizeF shown(image.width() * scale, image.height() * scale);
        node->setSourceRect(QRectF(QPointF(0, 0), image));
        node->setRect(QRectF(
            QPointF((bounds.width() - shown.width()) / 2, (bounds.height() - shown.height()) / 2), shown));
    }
    return node;
}

} // namespace ostrel
