#pragma once

#include "nimbrel/playback/VideoFrame.h"

#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>

class QQuickWindow;
class QSGImageNode;

#include <memory>

namespace ostrel {

class PictureMaterial;
class PlaneTexture;

/// The scene-graph node of one picture: its planes as textures, converted to colours as drawn (or
/// drawn as they are, when they are colours already). Made, changed and deleted on the render
/// thread.
class PictureNode final : public QSGGeometryNode {
public:
    explicit PictureNode(VideoFrame::Layout layout);
    ~PictureNode() override;

    VideoFrame::Layout layout() const { return m_layout; }
    /// The picture to draw from the next frame on; uploaded as it is drawn, and held until the
    /// next one replaces it.
    void setFrame(std::shared_ptr<const VideoFrame> frame);
    void setRect(const QRectF& rect);
    QSize pictureSize() const { return m_size; }
    double pixelAspect() const { return m_pixelAspect; }

private:
    VideoFrame::Layout m_layout;
    QSGGeometry m_geometry;
    std::unique_ptr<PictureMaterial> m_material; // for YUV
    // For colours: Qt's own materials, which a software rasteriser draws on its fastest path.
    std::unique_ptr<PlaneTexture> m_colours;
    QSGOpaqueTextureMaterial m_opaque;
    QSGTextureMaterial m_blended;
    QRectF m_rect;
    QSize m_size;
    double m_pixelAspect = 1.0;
};

/// The same picture where the window draws with Qt's software renderer, which draws none of the
/// scene graph's materials: an image node, its texture made from each picture as it comes (the
/// pipeline hands such a window colours in the renderer's own order, which it takes as they are).
/// Made, changed and deleted where the window renders.
class PaintedPictureNode final : public QSGNode {
public:
    explicit PaintedPictureNode(QQuickWindow* window);
    ~PaintedPictureNode() override;

    void setFrame(std::shared_ptr<const VideoFrame> frame);
    void setRect(const QRectF& rect);
    QSize pictureSize() const { return m_size; }
    double pixelAspect() const { return m_pixelAspect; }

private:
    QQuickWindow* m_window;
    QSGImageNode* m_image; // a child, deleted with this node
    // The texture may read the frame's memory in place: each is held until the next replaces it.
    std::unique_ptr<QSGTexture> m_texture;
    std::shared_ptr<const VideoFrame> m_frame;
    QSize m_size;
    double m_pixelAspect = 1.0;
};

} // namespace ostrel
