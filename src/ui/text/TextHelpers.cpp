/*
 * Fills "#{key}" markers in styled or plain text and adds a few small formatting helpers. Both
 * filling functions walk the values in ascending key order and search the current text afresh for
 * each key, so an inserted value can hold a marker that a later key fills.
 */
#include "ui/text/TextHelpers.h"

#include <cmath>

namespace ostrel {

void applyReplacementMap(AttributedText& text, const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString placeholder = QStringLiteral("#{") + it.key() + QLatin1Char('}');
        // With a = "#{b}" and b = "x", the text "#{a} #{b}" first becomes "#{b} #{b}" and then "x
        // #{b}", because b fills only the first match.
        const qsizetype at = text.text().indexOf(placeholder);
        if (at < 0)
            continue;
        if (it.value().metaType() == QMetaType::fromType<QString>()) {
            // The attributes of the marker's "#" are copied before the marker is removed, and they
            // cover the whole inserted text.
            text.replace(at, placeholder.size(),
                         AttributedText(it.value().toString(), text.attributesAt(at)));
        } else if (it.value().metaType() == QMetaType::fromType<AttributedText>()) {
            text.replace(at, placeholder.size(), it.value().value<AttributedText>());
        }
    }
}

QString replacePlaceholders(QString text, const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString placeholder = QStringLiteral("#{") + it.key() + QLatin1Char('}');
        const qsizetype at = text.indexOf(placeholder);
        const auto type = it.value().metaType().id();
        // Numbers are accepted here, unlike in applyReplacementMap; other types, such as a bool,
        // leave their marker visible.
        const bool plain = type == QMetaType::QString || type == QMetaType::Int ||
                           type == QMetaType::Double || type == QMetaType::LongLong;
        if (at >= 0 && plain)
            text.replace(at, placeholder.size(), it.value().toString());
    }
    return text;
}

void setMaxLineHeight(AttributedText& text, double height) {
    if (text.length() == 0)
        return;
    text.setAttribute(TextAttribute::paragraph, QVariantMap{{ParagraphKey::maximumLineHeight, height}});
}

QString rgbaString(const QColor& color) {
    // Colours held in another model, such as HSV, are converted first so that the channel reads
    // below are RGB.
    const QColor rgb = color.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(int(rgb.redF() * 255))
        .arg(int(rgb.greenF() * 255))
        .arg(int(rgb.blueF() * 255))
        // QColor keeps 16 bits per channel; round those away before printing one decimal.
        .arg(std::round(rgb.alphaF() * 1000) / 1000, 0, 'f', 1);
}

QString appendingWithColon(const QString& text, const QString& other) {
    return text + QLatin1Char(':') + other;
}

} // namespace ostrel
