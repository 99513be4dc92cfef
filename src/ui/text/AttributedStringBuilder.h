#pragma once

#include "ui/text/AttributedText.h"

#include <optional>

namespace ostrel {

/// Composes styled text step by step. Attributes set before any text become the shared look
/// of every text added later; once text exists, attribute steps apply to the working range:
/// the text added last, or a range found or named.
class AttributedStringBuilder {
public:
    AttributedStringBuilder() = default;
    /// Starts from a text: its attributes at the first position become the shared ones and
    /// the whole text is the working range.
    explicit AttributedStringBuilder(const AttributedText& seed);

    AttributedStringBuilder& text(const QString& text);
    AttributedStringBuilder& append(const QString& text);
    /// Appends a copy with the shared attributes laid over its own.
    AttributedStringBuilder& append(const AttributedText& text);
    /// Replaces the first occurrence of `target`; the working range becomes the whole text.
    AttributedStringBuilder& replace(const QString& target, const AttributedText& with);
    AttributedStringBuilder& space(int count = 1);
    AttributedStringBuilder& newline(int count = 1);
    /// Appends a named image, sitting on the descender line of the current font.
    AttributedStringBuilder& image(const QString& name);

    AttributedStringBuilder& range(qsizetype start, qsizetype length);
    /// The first literal, case-sensitive occurrence; when there is none, an empty range at 0.
    AttributedStringBuilder& find(const QString& target);

    AttributedStringBuilder& attributes(const QVariantMap& attributes);
    AttributedStringBuilder& font(const QFont& font);
    AttributedStringBuilder& color(const QColor& color);
    AttributedStringBuilder& kern(double kern);
    AttributedStringBuilder& strikethrough(int style);
    AttributedStringBuilder& alignment(int alignment);
    AttributedStringBuilder& headIndent(double indent);
    AttributedStringBuilder& minimumLineHeight(double height);
    AttributedStringBuilder& lineSpacing(double spacing);
    AttributedStringBuilder& paragraphSpacing(double spacing);
    AttributedStringBuilder& maximumLineHeight(double height);

    /// The shared attributes before any text; afterwards those at the working range's start
    /// (empty when that start is the end of the text).
    QVariantMap currentAttributes() const;
    /// A copy of the current paragraph settings, so settings already placed never change.
    QVariantMap paragraphStyle() const;
    AttributedText build() const { return m_result; }

    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    std::optional<Range> workingRange() const { return m_range; }

private:
    AttributedStringBuilder& apply(const QVariantMap& attributes);
    AttributedStringBuilder& paragraph(const QString& key, const QVariant& value);
    AttributedStringBuilder& appendPlain(const QString& text, bool moveRange);

    AttributedText m_result;
    std::optional<Range> m_range;
    QVariantMap m_shared;
};

} // namespace ostrel
