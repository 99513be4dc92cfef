#pragma once

#include "ui/text/AttributedText.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

Q_DECLARE_METATYPE(ostrel::AttributedText)

namespace ostrel {

/// Fills "#{key}" placeholders: for each key of `values`, its first occurrence only. Text
/// values are inserted with the placeholder's attributes, AttributedText values keep their own,
/// other values leave the placeholder in place.
void applyReplacementMap(AttributedText& text, const QVariantMap& values);
/// The plain-text form of the same rule.
QString replacePlaceholders(QString text, const QVariantMap& values);
/// Caps the line height over the whole text; earlier paragraph settings are replaced.
void setMaxLineHeight(AttributedText& text, double height);
/// "rgba(255, 127, 0, 0.8)": components truncated, alpha with one decimal.
QString rgbaString(const QColor& color);
/// "a:b", whatever either side holds.
QString appendingWithColon(const QString& text, const QString& other);

} // namespace ostrel
