#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace ostrel {

/// Decodes encoded image bytes at the size they will be shown: scaled down to cover `display`
/// (aspect kept, never enlarged). An empty `display` keeps the natural size. Thread-safe; the
/// downloader runs it off the GUI thread. A null image means the bytes are no image.
QImage decodeImage(const QByteArray& bytes, QSize display);

/// The size an image of `natural` size is decoded at to cover `display`.
QSize decodedSize(QSize natural, QSize display);

} // namespace ostrel
