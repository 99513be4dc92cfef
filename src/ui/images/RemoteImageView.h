#pragma once

#include "foundation/LifetimeGuard.h"

#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

class ImageDownloader;
class ImageRequest;

/// A picture from the network, decoded off the GUI thread at the size it is shown. Changing
/// the URL (as a recycled list cell does) cancels the previous download, so an old picture
/// never lands in a reused cell. While hidden (itself or under a page that covers the window)
/// it holds no texture, and makes it again from the picture it keeps in the frame it shows
/// again. The QML RemoteImage adds the placeholder and the fade.
class RemoteImageView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged FINAL)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged FINAL)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool fromCache READ fromCache NOTIFY statusChanged FINAL)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY statusChanged FINAL)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit RemoteImageView(QQuickItem* parent = nullptr);
    ~RemoteImageView() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    bool crop() const { return m_crop; }
    void setCrop(bool crop);
    Status status() const { return m_status; }
    /// Whether the picture came from memory at once (a fade is then usually skipped).
    bool fromCache() const { return m_fromCache; }
    /// The decoded picture's pixel size; empty until it has arrived.
    QSize imageSize() const { return m_image.size(); }
    /// Stops the running download, if any; the placeholder stays.
    Q_INVOKABLE void cancel();

    /// The downloader pictures come from: the one of the engine that made this view, or the item
    /// it lies in; none outside every engine.
    ImageDownloader* downloader() const;

signals:
    void urlChanged();
    void cropChanged();
    void statusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void load();
    void setStatus(Status status);

    QUrl m_url;
    bool m_crop = true;
    Status m_status = Null;
    bool m_fromCache = false;
    QImage m_image;
    bool m_imageChanged = false;
    QSize m_requestedSize;
    std::shared_ptr<ImageRequest> m_request;
    /// Superseded by every download, so that an answer to an earlier one is dropped.
    LifetimeGuard m_load;
};

} // namespace ostrel
