/*
 * Draws a picture in the scene graph in one of three ways. YUV layouts use a material with a
 * texture for each plane and a shader that applies a colour matrix; RGBA and RGB32 use a single
 * texture with Qt's own texture materials; the painted node converts the frame to an image for the
 * software renderer. On the first two paths setFrame only stores the frame and marks the material
 * dirty, and the pixels are uploaded when the renderer binds the texture.
 */
#include "nimbrel/playback/PictureNode.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGTexture>

#include <private/qrhi_p.h>

#include <array>
#include <cstring>

namespace ostrel {

/// One plane of the picture as a texture of one, two or four channels, uploaded from the
/// decoder's memory as the renderer binds it.
class PlaneTexture final : public QSGTexture {
public:
    explicit PlaneTexture(QRhiTexture::Format format)
        : m_format(format) {
        setFiltering(QSGTexture::Linear);
        setHorizontalWrapMode(QSGTexture::ClampToEdge);
        setVerticalWrapMode(QSGTexture::ClampToEdge);
    }
    ~PlaneTexture() override {
        // Frames in flight may still use the texture, so QRhi is left to free it once they are
        // done.
        if (m_texture)
            m_texture->deleteLater();
    }

    // Does no graphics work, only marks the plane as waiting. The shared pointer keeps the pixels
    // alive until the upload has read them.
    void setPlane(std::shared_ptr<const VideoFrame> frame, int index) {
        m_frame = std::move(frame);
        m_index = index;
        m_uploaded = false;
    }

    qint64 comparisonKey() const override { return static_cast<qint64>(reinterpret_cast<quintptr>(this)); }
    QRhiTexture* rhiTexture() const override { return m_texture; }
    QSize textureSize() const override { return m_size; }
    bool hasAlphaChannel() const override { return false; }
    bool hasMipmaps() const override { return false; }

    // Runs at each bind but uploads once for each setPlane; further calls return at once.
    void commitTextureOperations(QRhi* rhi, QRhiResourceUpdateBatch* updates) override {
        if (m_uploaded || !m_frame)
            return;
        // Set before the texture is made, so a failed create is not tried again until the next
        // frame comes.
        m_uploaded = true;
        const VideoFrame::Plane& plane = m_frame->planes[static_cast<size_t>(m_index)];
        // The texture is reused while the plane keeps its size, so a steady stream allocates
        // nothing new here.
        if (!m_texture || m_size != plane.size) {
            if (m_texture)
                m_texture->deleteLater();
            m_size = plane.size;
            m_texture = rhi->newTexture(m_format, m_size);
            if (!m_texture->create()) {
                delete m_texture;
                m_texture = nullptr;
                return;
            }
        }
        // Read in place: the frame is held until the next one replaces it, after this frame is
        // drawn.
        const int rowBytes = plane.size.width() * (m_format == QRhiTexture::R8    ? 1
                                                   : m_format == QRhiTexture::RG8 ? 2
                                                                                  : 4);
        // The last row counts without its padding, which the buffer need not hold. A one-channel
        // plane of 1918 by 1080 with a stride of 1920 gives 1920 * 1079 + 1918 = 2073598 bytes.
        const qsizetype bytes = static_cast<qsizetype>(plane.stride) * (plane.size.height() - 1) + rowBytes;
        QRhiTextureSubresourceUploadDescription source(
            QByteArray::fromRawData(reinterpret_cast<const char*>(plane.data), bytes));
        source.setDataStride(static_cast<quint32>(plane.stride));
        updates->uploadTexture(m_texture, QRhiTextureUploadEntry(0, 0, source));
    }

private:
    QRhiTexture::Format m_format;
    QRhiTexture* m_texture = nullptr;
    QSize m_size;
    std::shared_ptr<const VideoFrame> m_frame;
    int m_index = 0;
    bool m_uploaded = true;
};

namespace {

/// What the shaders' uniform block holds, in its layout.
struct Uniforms {
    float matrix[16];
    float colours[16];
    float opacity;
};
// With 4-byte floats the offsets are 0, 64 and 128. The bytes are copied straight to them, so a
// member moved or resized here must change in the shaders too.
constexpr int kMatrixOffset = offsetof(Uniforms, matrix);
constexpr int kColoursOffset = offsetof(Uniforms, colours);
constexpr int kOpacityOffset = offsetof(Uniforms, opacity);

class PictureShader final : public QSGMaterialShader {
public:
    explicit PictureShader(VideoFrame::Layout layout) {
        setShaderFileName(VertexStage, QStringLiteral(":/Ostrel/Playback/shaders/video.vert.qsb"));
        setShaderFileName(FragmentStage, layout == VideoFrame::Layout::i420
                                             ? QStringLiteral(":/Ostrel/Playback/shaders/i420.frag.qsb")
                                             : QStringLiteral(":/Ostrel/Playback/shaders/nv12.frag.qsb"));
    }
    bool updateUniformData(RenderState& state, QSGMaterial* material, QSGMaterial* old) override;
    void updateSampledImage(RenderState& state, int binding, QSGTexture** texture, QSGMaterial* material,
                            QSGMaterial*) override;
};

} // namespace

// Owns the plane textures and the colour matrix of one YUV picture. Layouts with fewer than three
// planes leave the remaining textures without a frame.
class PictureMaterial final : public QSGMaterial {
public:
    // I420 keeps its two chroma channels in separate planes, one byte a texel; NV12 interleaves
    // them in its second plane, hence RG8 there.
    explicit PictureMaterial(VideoFrame::Layout layout)
        : m_layout(layout)
        , m_planes{PlaneTexture(QRhiTexture::R8),
                   PlaneTexture(layout == VideoFrame::Layout::i420 ? QRhiTexture::R8 : QRhiTexture::RG8),
                   PlaneTexture(QRhiTexture::R8)} {}

    // The renderer caches shaders by type. If both layouts shared one, the second to be drawn
    // would get the shader made for the first.
    QSGMaterialType* type() const override {
        static std::array<QSGMaterialType, 2> types;
        return &types[m_layout == VideoFrame::Layout::i420 ? 0 : 1];
    }
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override {
        return new PictureShader(m_layout);
    }
    int compare(const QSGMaterial* other) const override {
        // Each picture is a node of its own; none shares its textures.
        return this == other ? 0 : (this < other ? -1 : 1);
    }

    void setFrame(const std::shared_ptr<const VideoFrame>& frame) {
        // Worked out again for each frame, since the matrix and range can change while the layout,
        // and so the node, stays.
        m_colours = yuvToRgb(frame->matrix, frame->fullRange);
        for (int i = 0; i < frame->planeCount(); ++i)
            m_planes[static_cast<size_t>(i)].setPlane(frame, i);
    }
    PlaneTexture* plane(int index) { return &m_planes[static_cast<size_t>(index)]; }
    const QMatrix4x4& colours() const { return m_colours; }

private:
    VideoFrame::Layout m_layout;
    std::array<PlaneTexture, 3> m_planes;
    QMatrix4x4 m_colours;
};

namespace {

bool PictureShader::updateUniformData(RenderState& state, QSGMaterial* material, QSGMaterial* old) {
    char* data = state.uniformData()->data();
    // QMatrix4x4 stores its floats column by column, as std140 uniform blocks expect by default,
    // so the copy needs no transpose.
    if (state.isMatrixDirty())
        std::memcpy(data + kMatrixOffset, state.combinedMatrix().constData(), sizeof(Uniforms::matrix));
    if (material != old || state.isMatrixDirty())
        std::memcpy(data + kColoursOffset, static_cast<PictureMaterial*>(material)->colours().constData(),
                    sizeof(Uniforms::colours));
    if (state.isOpacityDirty()) {
        const float opacity = state.opacity();
        std::memcpy(data + kOpacityOffset, &opacity, sizeof(opacity));
    }
    return true;
}

void PictureShader::updateSampledImage(RenderState& state, int binding, QSGTexture** texture,
                                       QSGMaterial* material, QSGMaterial*) {
    // Texture bindings start at 1: binding 1 is plane 0 and binding 3 is plane 2.
    PlaneTexture* plane = static_cast<PictureMaterial*>(material)->plane(binding - 1);
    // Qt leaves the upload of a material's textures to its shader; without this call the planes
    // would never receive their pixels.
    plane->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
    *texture = plane;
}

} // namespace

PictureNode::PictureNode(VideoFrame::Layout layout)
    : m_layout(layout)
    , m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4) {
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
    // The geometry and the materials belong to this object, so the node is not given the flags
    // that would make the scene graph delete them.
    setGeometry(&m_geometry);
    if (layout == VideoFrame::Layout::rgba || layout == VideoFrame::Layout::rgb32) {
        // RGB32's words lie in memory as blue, green, red and the unused byte on the machines the
        // app runs on, which are little-endian.
        m_colours = std::make_unique<PlaneTexture>(layout == VideoFrame::Layout::rgba ? QRhiTexture::RGBA8
                                                                                      : QRhiTexture::BGRA8);
        // Both materials show the same texture. Each has its own filtering, nearest by default,
        // which would otherwise be applied in place of the texture's.
        for (QSGOpaqueTextureMaterial* material :
             {&m_opaque, static_cast<QSGOpaqueTextureMaterial*>(&m_blended)}) {
            material->setTexture(m_colours.get());
            material->setFiltering(QSGTexture::Linear);
        }
        // The renderer takes the opaque material at full opacity, which spares the blending, and
        // this one when the item is faded.
        setMaterial(&m_blended);
        setOpaqueMaterial(&m_opaque);
    } else {
        m_material = std::make_unique<PictureMaterial>(layout);
        setMaterial(m_material.get());
    }
}

// Defined here, where PlaneTexture and PictureMaterial are complete types, as deleting them
// through their unique_ptrs requires.
PictureNode::~PictureNode() = default;

// The frame must not be null and must have the layout the node was built with, as the texture
// formats stay fixed; PictureItem replaces the node when the layout differs.
void PictureNode::setFrame(std::shared_ptr<const VideoFrame> frame) {
    m_size = frame->size;
    m_pixelAspect = frame->pixelAspect;
    if (m_colours)
        m_colours->setPlane(frame, 0);
    else
        m_material->setFrame(frame);
    // The material's address stays the same from frame to frame, so the renderer has to be told
    // that its contents changed.
    markDirty(DirtyMaterial);
}

// The item calls this on every pass; an unchanged rectangle is skipped so the vertices are not
// uploaded again.
void PictureNode::setRect(const QRectF& rect) {
    if (rect == m_rect)
        return;
    m_rect = rect;
    QSGGeometry::updateTexturedRectGeometry(&m_geometry, rect, QRectF(0, 0, 1, 1));
    markDirty(DirtyGeometry);
}

PaintedPictureNode::PaintedPictureNode(QQuickWindow* window)
    : m_window(window)
    , m_image(window->createImageNode()) {
    m_image->setFiltering(QSGTexture::Linear);
    appendChildNode(m_image);
}

PaintedPictureNode::~PaintedPictureNode() {
    // The child goes after this node's members: it must not be drawn with the texture it names.
    removeChildNode(m_image);
    delete m_image;
}

// A frame that gives no image or no texture leaves the last picture standing, as no member changes
// before both checks pass.
void PaintedPictureNode::setFrame(std::shared_ptr<const VideoFrame> frame) {
    const QImage image = pictureImage(*frame);
    if (image.isNull())
        return;
    std::unique_ptr<QSGTexture> texture(m_window->createTextureFromImage(image));
    if (!texture)
        return;
    // The image node must name the new texture before m_texture is replaced below, which frees the
    // old one.
    m_image->setTexture(texture.get());
    // This rectangle is in the image's pixels, unlike the 0 to 1 coordinates PictureNode uses.
    m_image->setSourceRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    m_texture = std::move(texture);
    m_frame = std::move(frame);
    m_size = m_frame->size;
    m_pixelAspect = m_frame->pixelAspect;
}

void PaintedPictureNode::setRect(const QRectF& rect) {
    // The image node keeps the rectangle, so the comparison reads it from there.
    if (rect != m_image->rect())
        m_image->setRect(rect);
}

} // namespace ostrel
