/*
 * Turns decoded frames into images on the CPU and works out where a picture lies in its area.
 * pictureImage() wraps RGB frames as they are and converts YUV ones pixel by pixel through the
 * matrix from yuvToRgb(); fittedPicture() stands apart and deals in geometry alone.
 */
#include "nimbrel/playback/VideoFrame.h"

#include <QVector4D>

#include <algorithm>
#include <cmath>

namespace ostrel {

// Maps samples scaled to 0..1 (byte / 255) to RGB. Any matrix but bt601 gets the bt709 weights.
QMatrix4x4 yuvToRgb(VideoFrame::Matrix matrix, bool fullRange) {
    // The luma weights of red and blue; green's is the rest.
    const float kr = matrix == VideoFrame::Matrix::bt601 ? 0.299f : 0.2126f;
    const float kb = matrix == VideoFrame::Matrix::bt601 ? 0.114f : 0.0722f;
    const float kg = 1.0f - kr - kb;
    // Limited range puts black at 16 and white at 235, chroma's extremes at 16 and 240.
    const float lumaScale = fullRange ? 1.0f : 255.0f / 219.0f;
    const float chromaScale = fullRange ? 1.0f : 255.0f / 224.0f;
    const float lumaOffset = fullRange ? 0.0f : 16.0f / 255.0f;
    const float chromaOffset = 128.0f / 255.0f;

    // For full-range bt601 these come to about rv 1.402, gu -0.344, gv -0.714 and bu 1.772.
    const float rv = 2.0f * (1.0f - kr) * chromaScale;
    const float gu = -2.0f * kb * (1.0f - kb) / kg * chromaScale;
    const float gv = -2.0f * kr * (1.0f - kr) / kg * chromaScale;
    const float bu = 2.0f * (1.0f - kb) * chromaScale;
    const float y = lumaScale;
    const float base = -lumaOffset * y;
    // The offsets are folded into the last column, so the input's fourth component must be 1. In
    // limited range luma 16 with chroma 128 gives 0, and luma 235 gives (235 - 16) / 219 = 1.
    return QMatrix4x4(y, 0.0f, rv, base - chromaOffset * rv,      //
                      y, gu, gv, base - chromaOffset * (gu + gv), //
                      y, bu, 0.0f, base - chromaOffset * bu,      //
                      0.0f, 0.0f, 0.0f, 1.0f);
}

QImage pictureImage(const VideoFrame& frame) {
    const VideoFrame::Plane& first = frame.planes[0];
    // The image uses the plane's memory without a copy, so that memory must stay valid as long as
    // the image does; the converted image below owns its pixels.
    if (frame.layout == VideoFrame::Layout::rgb32 || frame.layout == VideoFrame::Layout::rgba)
        return QImage(first.data, first.size.width(), first.size.height(), first.stride,
                      frame.layout == VideoFrame::Layout::rgb32 ? QImage::Format_RGB32
                                                                : QImage::Format_RGBA8888);
    QImage image(frame.size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const QMatrix4x4 colours = yuvToRgb(frame.matrix, frame.fullRange);
    const bool nv12 = frame.layout == VideoFrame::Layout::nv12;
    // Some YUV combinations lie outside RGB and would overflow a byte without the clamp.
    const auto channel = [](float value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < frame.size.height(); ++y) {
        const uint8_t* luma = first.data + static_cast<qsizetype>(y) * first.stride;
        // Chroma has half the rows: picture rows 2 and 3 both read chroma row 1.
        const uint8_t* cb = frame.planes[1].data + static_cast<qsizetype>(y / 2) * frame.planes[1].stride;
        const uint8_t* cr =
            nv12 ? cb + 1 : frame.planes[2].data + static_cast<qsizetype>(y / 2) * frame.planes[2].stride;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < frame.size.width(); ++x) {
            // NV12 interleaves Cb and Cr, so x = 5 reads bytes 4 and 5 of the shared row; with
            // separate planes it reads byte 2 of each.
            const int c = nv12 ? (x / 2) * 2 : x / 2;
            const QVector4D rgb =
                colours.map(QVector4D(luma[x] / 255.0f, cb[c] / 255.0f, cr[c] / 255.0f, 1.0f));
            row[x] = qRgb(channel(rgb.x()), channel(rgb.y()), channel(rgb.z()));
        }
    }
    return image;
}

// Scales to the full width first and falls back to the full height if that is too tall. A 720x576
// picture with pixel aspect 16/15 is 4:3; in 1600x900 it would need 1200 rows, so it becomes
// 1200x900, 200 in from the left.
QRectF fittedPicture(const QRectF& area, QSize size, double pixelAspect) {
    if (size.isEmpty() || area.isEmpty() || pixelAspect <= 0)
        return {};
    const double aspect = size.width() * pixelAspect / size.height();
    QSizeF fitted(area.width(), area.width() / aspect);
    if (fitted.height() > area.height())
        fitted = QSizeF(area.height() * aspect, area.height());
    return QRectF(area.x() + (area.width() - fitted.width()) / 2,
                  area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

} // namespace ostrel
