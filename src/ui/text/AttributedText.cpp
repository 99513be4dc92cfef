/*
 * Keeps a string beside a list of attribute maps, one per UTF-16 code unit, and renders the pair
 * as HTML. The editing methods change both sides together, so an index means the same unit in
 * each; toHtml reads the maps by text position and depends on that. Rendering groups neighbours
 * with equal maps into runs, and a run becomes image tags, a styled span or bare escaped text.
 */
#include "ui/text/AttributedText.h"

#include <QRectF>

#include <algorithm>

namespace ostrel {

AttributedText::AttributedText(const QString& text, const QVariantMap& attributes)
    : m_text(text)
    , m_attributes(text.size(), attributes) {}

QVariantMap AttributedText::attributesAt(qsizetype index) const {
    if (index < 0 || index >= m_attributes.size())
        return {};
    return m_attributes[index];
}

void AttributedText::addAttributes(const QVariantMap& attributes, qsizetype start, qsizetype length) {
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    // The end is taken from the unclamped start: in a text of 5, start -2 with length 4 covers 0
    // to 2, and start 3 with length 10 covers 3 to 5. Using `from` as the lower bound turns a
    // negative length into an empty range.
    const qsizetype to = std::clamp<qsizetype>(start + length, from, m_text.size());
    for (qsizetype i = from; i < to; ++i) {
        // Values are replaced whole, so adding a paragraph map drops the settings of an earlier
        // one instead of merging them.
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            m_attributes[i].insert(it.key(), it.value());
    }
}

// On an empty text this has no effect and nothing is remembered for text appended later.
void AttributedText::setAttribute(const QString& name, const QVariant& value) {
    for (auto& map : m_attributes)
        map.insert(name, value);
}

void AttributedText::append(const AttributedText& other) {
    m_text += other.m_text;
    m_attributes += other.m_attributes;
}

// The range must lie inside the text, since it is not clamped here as it is in addAttributes.
// Replacing 2 units at 1 in "abcd" with "xyz" removes maps 1 and 2 and inserts three at 1, 2 and
// 3, leaving 5 maps for 5 units.
void AttributedText::replace(qsizetype start, qsizetype length, const AttributedText& with) {
    m_text.replace(start, length, with.m_text);
    m_attributes.remove(start, length);
    for (qsizetype i = 0; i < with.m_attributes.size(); ++i)
        m_attributes.insert(start + i, with.m_attributes[i]);
}

namespace {

QString cssColor(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alphaF(), 0, 'f', 2);
}

QString styleOf(const QVariantMap& a) {
    QStringList css;
    if (a.contains(TextAttribute::font)) {
        const QFont f = a.value(TextAttribute::font).value<QFont>();
        css << QStringLiteral("font-family:'%1'").arg(f.family().toHtmlEscaped());
        // QFont reports -1 here when its size was set in points; such a font gets no font-size.
        if (f.pixelSize() > 0)
            css << QStringLiteral("font-size:%1px").arg(f.pixelSize());
        css << QStringLiteral("font-weight:%1").arg(int(f.weight()));
        if (f.italic())
            css << QStringLiteral("font-style:italic");
    }
    if (a.contains(TextAttribute::color))
        css << QStringLiteral("color:") + cssColor(a.value(TextAttribute::color).value<QColor>());
    if (a.contains(TextAttribute::kern))
        css << QStringLiteral("letter-spacing:%1px").arg(a.value(TextAttribute::kern).toDouble());
    // An absent attribute converts to 0, so it counts as no line; every non-zero style draws the
    // same plain line.
    if (a.value(TextAttribute::strikethrough).toInt() != 0)
        css << QStringLiteral("text-decoration:line-through");
    return css.join(QLatin1Char(';'));
}

} // namespace

QString AttributedText::toHtml() const {
    QString html;
    qsizetype i = 0;
    while (i < m_text.size()) {
        qsizetype j = i + 1;
        while (j < m_text.size() && m_attributes[j] == m_attributes[i])
            ++j;
        const QVariantMap& a = m_attributes[i];
        if (a.contains(TextAttribute::attachment)) {
            const QRectF bounds = a.value(TextAttribute::attachmentBounds).toRectF();
            // Equal neighbouring images fall into one run, so the tag is repeated for each unit to
            // keep their number.
            for (qsizetype k = i; k < j; ++k)
                html += QStringLiteral("<img src=\"image://ostrel-icon/%1\" width=\"%2\" height=\"%3\">")
                            .arg(a.value(TextAttribute::attachment).toString().toHtmlEscaped())
                            .arg(bounds.width())
                            .arg(bounds.height());
        } else {
            QString escaped = m_text.mid(i, j - i).toHtmlEscaped();
            // Line breaks are inserted after escaping, otherwise the tags themselves would be
            // escaped and shown as text.
            escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            const QString style = styleOf(a);
            // Both arguments go into one arg call, which substitutes them together; with chained
            // calls a "%1" or "%2" in the text could be taken for a marker.
            html += style.isEmpty() ? escaped
                                    : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped);
        }
        i = j;
    }
    return html;
}

} // namespace ostrel
