/*
 * Builds one attributed string through chained calls that return the same builder. Two pieces of
 * state steer it: the shared attributes, given to text as it is added, and the current range.
 * While no range is set, styling goes into the shared attributes; afterwards it touches only the
 * characters in the range. Order therefore matters: add or find the text first, then style it.
 */
#include "ui/text/AttributedStringBuilder.h"

#include "ui/images/ImageAsset.h"

#include <QFontMetricsF>
#include <QRectF>

namespace ostrel {

// The attributes of the seed's first character become the shared ones, so text added later
// continues its look. The range starts as the whole seed, so styling goes there and not into the
// shared attributes.
AttributedStringBuilder::AttributedStringBuilder(const AttributedText& seed)
    : m_result(seed)
    , m_range(Range{0, seed.length()}) {
    if (seed.length() > 0)
        m_shared = seed.attributesAt(0);
}

// Discards everything built so far but keeps the shared attributes.
AttributedStringBuilder& AttributedStringBuilder::text(const QString& text) {
    m_result = AttributedText(text, m_shared);
    m_range = Range{0, text.size()};
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::appendPlain(const QString& text, bool moveRange) {
    m_result.append(AttributedText(text, m_shared));
    // The length is read after the append: adding 4 characters to 5 gives 9 - 4 = 5, so the range
    // is {5, 4}.
    if (moveRange)
        m_range = Range{m_result.length() - text.size(), text.size()};
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::append(const QString& text) {
    return appendPlain(text, true);
}

AttributedStringBuilder& AttributedStringBuilder::append(const AttributedText& text) {
    AttributedText copy = text;
    copy.addAttributes(m_shared, 0, copy.length());
    m_result.append(copy);
    m_range = Range{m_result.length() - copy.length(), copy.length()};
    return *this;
}

// Only the first match is replaced; without one, text and range stay as they were. Afterwards the
// range is the whole string, so the next styling call affects all of it.
AttributedStringBuilder& AttributedStringBuilder::replace(const QString& target, const AttributedText& with) {
    const qsizetype at = m_result.text().indexOf(target);
    if (at < 0)
        return *this;
    AttributedText copy = with;
    copy.addAttributes(m_shared, 0, copy.length());
    m_result.replace(at, target.size(), copy);
    m_range = Range{0, m_result.length()};
    return *this;
}

// Negative counts add nothing. The range stays where it was, so styling after the gap still
// reaches the earlier text.
AttributedStringBuilder& AttributedStringBuilder::space(int count) {
    return appendPlain(QString(std::max(0, count), QLatin1Char(' ')), false);
}

AttributedStringBuilder& AttributedStringBuilder::newline(int count) {
    return appendPlain(QString(std::max(0, count), QLatin1Char('\n')), false);
}

AttributedStringBuilder& AttributedStringBuilder::image(const QString& name) {
    // Qt reports the descent as a positive distance; negated, it becomes the y of the attachment
    // bounds, so a descent of 4 gives -4. Without a font, y is 0.
    const QVariant font = currentAttributes().value(TextAttribute::font);
    const double descender = font.canConvert<QFont>() && font.metaType() == QMetaType::fromType<QFont>()
                                 ? -QFontMetricsF(font.value<QFont>()).descent()
                                 : 0.0;
    QSizeF size;
    if (auto asset = imageAssetFromName(name.toStdString()))
        size = QSizeF(imageAssetInfo(*asset).size, imageAssetInfo(*asset).size);
    // An inline image is one object replacement character carrying the attachment.
    m_result.append(AttributedText(QString(QChar(0xFFFC)),
                                   {{TextAttribute::attachment, name},
                                    {TextAttribute::attachmentBounds, QRectF(QPointF(0, descender), size)}}));
    // The range is not moved to the image, and the image character takes no shared attributes.
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::range(qsizetype start, qsizetype length) {
    m_range = Range{start, length};
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::find(const QString& target) {
    const qsizetype at = m_result.text().indexOf(target, 0, Qt::CaseSensitive);
    // A miss gives an empty range rather than none, so the next styling call does not fall through
    // to the shared attributes.
    m_range = at < 0 ? Range{0, 0} : Range{at, target.size()};
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::apply(const QVariantMap& attributes) {
    if (!m_range) {
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            m_shared.insert(it.key(), it.value());
    } else {
        m_result.addAttributes(attributes, m_range->start, m_range->length);
    }
    return *this;
}

AttributedStringBuilder& AttributedStringBuilder::attributes(const QVariantMap& attributes) {
    return apply(attributes);
}
AttributedStringBuilder& AttributedStringBuilder::font(const QFont& font) {
    return apply({{TextAttribute::font, font}});
}
AttributedStringBuilder& AttributedStringBuilder::color(const QColor& color) {
    return apply({{TextAttribute::color, color}});
}
AttributedStringBuilder& AttributedStringBuilder::kern(double kern) {
    return apply({{TextAttribute::kern, kern}});
}
AttributedStringBuilder& AttributedStringBuilder::strikethrough(int style) {
    return apply({{TextAttribute::strikethrough, style}});
}

QVariantMap AttributedStringBuilder::currentAttributes() const {
    if (!m_range)
        return m_shared;
    return m_result.attributesAt(m_range->start);
}

QVariantMap AttributedStringBuilder::paragraphStyle() const {
    return currentAttributes().value(TextAttribute::paragraph).toMap();
}

// The paragraph style is a single attribute holding a map, so it is read, changed by one key and
// written back whole: alignment followed by lineSpacing keeps both. The map is read at the start
// of the range and written to all of it.
AttributedStringBuilder& AttributedStringBuilder::paragraph(const QString& key, const QVariant& value) {
    QVariantMap style = paragraphStyle();
    style.insert(key, value);
    return apply({{TextAttribute::paragraph, style}});
}

AttributedStringBuilder& AttributedStringBuilder::alignment(int alignment) {
    return paragraph(ParagraphKey::alignment, alignment);
}
AttributedStringBuilder& AttributedStringBuilder::headIndent(double indent) {
    return paragraph(ParagraphKey::headIndent, indent);
}
AttributedStringBuilder& AttributedStringBuilder::minimumLineHeight(double height) {
    return paragraph(ParagraphKey::minimumLineHeight, height);
}
AttributedStringBuilder& AttributedStringBuilder::lineSpacing(double spacing) {
    return paragraph(ParagraphKey::lineSpacing, spacing);
}
AttributedStringBuilder& AttributedStringBuilder::paragraphSpacing(double spacing) {
    return paragraph(ParagraphKey::paragraphSpacing, spacing);
}
AttributedStringBuilder& AttributedStringBuilder::maximumLineHeight(double height) {
    return paragraph(ParagraphKey::maximumLineHeight, height);
}

} // namespace ostrel
