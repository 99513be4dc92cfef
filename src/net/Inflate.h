#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

namespace ostrel {

/// Undoes each "Content-Encoding" of gzip, x-gzip or deflate (zlib-wrapped or raw); identity and
/// an absent encoding pass through. A cut-off or corrupt stream, an unknown encoding, or an
/// output beyond `maxBytes` gives none.
std::optional<QByteArray> inflateBody(const QByteArray& body, std::string_view contentEncoding,
                                      qint64 maxBytes);

} // namespace ostrel
