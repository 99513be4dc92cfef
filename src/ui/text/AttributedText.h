#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace ostrel {

/// Attribute names of styled text.
namespace TextAttribute {
inline const QString font = QStringLiteral("font");                         // QFont
inline const QString color = QStringLiteral("color");                       // QColor
inline const QString kern = QStringLiteral("kern");                         // double, extra letter spacing
inline const QString strikethrough = QStringLiteral("strikethrough");       // int line style, 0 none
inline const QString paragraph = QStringLiteral("paragraph");               // QVariantMap of ParagraphKey
inline const QString attachment = QStringLiteral("attachment");             // image name of an inline image
inline const QString attachmentBounds = QStringLiteral("attachmentBounds"); // QRectF
} // namespace TextAttribute

/// Paragraph settings inside the paragraph attribute.
namespace ParagraphKey {
inline const QString alignment = QStringLiteral("alignment"); // int Qt::Alignment
inline const QString headIndent = QStringLiteral("headIndent");
inline const QString minimumLineHeight = QStringLiteral("minimumLineHeight");
inline const QString maximumLineHeight = QStringLiteral("maximumLineHeight");
inline const QString lineSpacing = QStringLiteral("lineSpacing");
inline const QString paragraphSpacing = QStringLiteral("paragraphSpacing");
} // namespace ParagraphKey

/// Text with attributes per UTF-16 code unit, the form screens compose styled text in before
/// it is shown as escaped rich text. Ranges are in UTF-16 code units, like QString's.
class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(const QString& text, const QVariantMap& attributes = {});

    const QString& text() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool operator==(const AttributedText& other) const = default;

    /// The attributes at a position; empty outside the text.
    QVariantMap attributesAt(qsizetype index) const;
    /// Adds (replacing same-named) attributes over a range, clamped to the text.
    void addAttributes(const QVariantMap& attributes, qsizetype start, qsizetype length);
    /// Sets one attribute over the whole text, replacing what was there.
    void setAttribute(const QString& name, const QVariant& value);
    void append(const AttributedText& other);
    void replace(qsizetype start, qsizetype length, const AttributedText& with);

    /// Escaped rich text for a QML Text with textFormat RichText: runs become styled spans and
    /// inline images point at the named images.
    QString toHtml() const;

private:
    QString m_text;
    QVector<QVariantMap> m_attributes;
};

} // namespace ostrel
