#pragma once

#include <QQuickImageProvider>

namespace ostrel {

/// Draws the app's named images from their vector artwork at the size they are shown, so
/// icons stay crisp at every scale. "image://ostrel-icon/PlayIconLarge" draws a glyph in white,
/// its Selected variant in the brand's accent; "?tint=#RRGGBB" chooses another colour.
class IconProvider : public QQuickImageProvider {
public:
    static constexpr const char* kName = "ostrel-icon";
    IconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace ostrel
