/*
 * Decodes an image at a reduced size when its display area is smaller, letting the reader scale
 * during the read.
 */
#include "net/images/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace ostrel {

QSize decodedSize(QSize natural, QSize display) {
    if (!natural.isValid() || natural.isEmpty() || display.width() <= 0 || display.height() <= 0)
        return natural;
    // The larger ratio makes the result cover the display area: 4000x3000 shown at 400x400 gives
    // about 0.133 and so 533x400.
    const double scale =
        std::max(double(display.width()) / natural.width(), double(display.height()) / natural.height());
    if (scale >= 1.0)
        return natural;
    return QSize(std::max(1, qRound(natural.width() * scale)), std::max(1, qRound(natural.height() * scale)));
}

QImage decodeImage(const QByteArray& bytes, QSize display) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize target = decodedSize(reader.size(), display);
    // A reader that cannot tell the size beforehand gives an invalid target, and the image is read
    // unscaled.
    if (target.isValid() && target != reader.size())
        reader.setScaledSize(target);
    return reader.read();
}

} // namespace ostrel
