#pragma once

#include <QQuickImageProvider>

namespace ostrel {

class UiServices;

/// Draws the app's named images from their vector artwork at the size they are shown, so
/// icons stay crisp at every scale. "image://ostrel-icon/PlayIconLarge" draws a glyph in white,
/// its Selected variant in the brand's accent; "?tint=#RRGGBB" chooses another colour.
class IconProvider : public QQuickImageProvider {
public:
    static constexpr const char* kName = "ostrel-icon";
    /// Tints with the theme of `ui`, which outlives the provider.
    explicit IconProvider(const UiServices& ui);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    const UiServices& m_ui;
};

} // namespace ostrel
