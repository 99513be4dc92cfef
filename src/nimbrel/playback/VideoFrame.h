#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QRectF>
#include <QSize>

#include <array>
#include <cstdint>
#include <memory>

namespace ostrel {

/// One decoded picture, as the decoder (or, where the processor draws, its converter) left it in
/// memory: its planes are read in place, and held until the last reader lets go of the frame.
struct VideoFrame {
    /// I420: a luma plane, then quarter-size Cb and Cr planes. NV12: a luma plane, then one
    /// quarter-size plane of Cb and Cr pairs. RGBA: one plane of colours, converted already, a
    /// byte each in that order. RGB32: one plane of colours, converted already, each a 32-bit word
    /// 0xffRRGGBB in the machine's order, as Qt's own images keep them.
    enum class Layout { i420, nv12, rgba, rgb32 };
    /// How the picture's YUV was derived from RGB.
    enum class Matrix { bt601, bt709 };

    struct Plane {
        const uint8_t* data = nullptr;
        int stride = 0; // bytes from one row to the next
        QSize size;     // in samples (a Cb and Cr pair counts as one)
    };

    Layout layout = Layout::i420;
    Matrix matrix = Matrix::bt709;
    bool fullRange = false; // limited range (16 to 235 for luma) unless the stream says otherwise
    QSize size;             // the picture's own pixels
    double pixelAspect = 1.0;
    std::array<Plane, 3> planes{};
    std::shared_ptr<const void> memory; // keeps the planes readable

    int planeCount() const { return layout == Layout::i420 ? 3 : layout == Layout::nv12 ? 2 : 1; }
};

/// The picture as an image of Qt's own, for a renderer that draws no shaders. Colours are read in
/// place (the frame must outlive the image); YUV is converted into a new image.
QImage pictureImage(const VideoFrame& frame);

/// The matrix that takes a sample's (Y, Cb, Cr, 1), each read as 0 to 1, to its (R, G, B, 1).
QMatrix4x4 yuvToRgb(VideoFrame::Matrix matrix, bool fullRange);

/// Where a picture of `size` pixels, each `pixelAspect` times as wide as tall, lies in `area`: as
/// large as fits whole, centred, with bars above and below or at the sides.
QRectF fittedPicture(const QRectF& area, QSize size, double pixelAspect);

} // namespace ostrel
