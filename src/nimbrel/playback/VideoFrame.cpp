#include "nimbrel/playback/VideoFrame.h"

namespace ostrel {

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

    const float rv = 2.0f * (1.0f - kr) * chromaScale;
    const float gu = -2.0f * kb * (1.0f - kb) / kg * chromaScale;
    const float gv = -2.0f * kr * (1.0f - kr) / kg * chromaScale;
    const float bu = 2.0f * (1.0f - kb) * chromaScale;
    const float y = lumaScale;
    const float base = -lumaOffset * y;
    return QMatrix4x4(y, 0.0f, rv, base - chromaOffset * rv,      //
                      y, gu, gv, base - chromaOffset * (gu + gv), //
                      y, bu, 0.0f, base - chromaOffset * bu,      //
                      0.0f, 0.0f, 0.0f, 1.0f);
}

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
