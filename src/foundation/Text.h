#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QFont;

namespace ostrel::text {

/// The readable text of an HTML fragment (tags dropped, entities decoded, paragraphs and
/// breaks as line breaks). Nothing the HTML refers to (images, style sheets) is loaded.
QString plainTextFromHtml(const QString& html);

/// 64 lower-case hexadecimal digits of the SHA-256 digest of the UTF-8 text; none for "".
std::optional<QString> sha256(const QString& text);
/// The characters a reader sees (grapheme clusters): an accented letter or a family emoji is one.
int graphemeCount(const QString& text);

/// Fills "#{key}" placeholders: for each entry in order, the first occurrence of its
/// placeholder is replaced by the value (which a later entry may fill in turn). Later
/// occurrences and placeholders without an entry stay.
template <typename Map> QString applyingReplacementMap(QString text, const Map& map) {
    for (const auto& [key, value] : map) {
        const QString placeholder = QStringLiteral("#{") + key + QStringLiteral("}");
        if (const qsizetype at = text.indexOf(placeholder); at >= 0)
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

/// The text with every byte that `escaped` picks written as %XX (upper case); the others pass
/// as they are.
std::string percentEncoded(std::string_view text, bool (*escaped)(unsigned char));

/// The text with its ASCII letters in lower case; every other byte stays.
std::string asciiLowercase(std::string text);

/// The text without white space and line breaks at either end; none when nothing is left.
std::optional<QString> trimmedOrNil(const QString& text);

/// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}

/// "#FF0000" as 16711680: "#" stripped from both ends, then hexadecimal digits with an
/// optional "+" (or "-" for zero); none for anything else or a value of 2^32 or more.
std::optional<std::uint32_t> hexValue(const QString& text);

/// The text, the separator and the suffix; the text alone for a missing or empty suffix.
QString appending(const QString& text, const std::optional<QString>& suffix,
                  const std::optional<QString>& separator = std::nullopt);

/// The height of the text wrapped at `width` in `font`, and the width of the text laid
/// out at `height`. Not rounded.
double height(const QString& text, double width, const QFont& font);
double width(const QString& text, double height, const QFont& font);

/// Each line break becomes a space; then each pair of spaces becomes one, in one pass.
QString removingLineBreaks(const QString& text);

/// A JavaScript statement acting on the element named by its argument ("nodes[i]").
using JsStatement = std::function<QString(const QString& element)>;

/// One-line scripts that restyle a web page: run `statement` on every element of a
/// class, of a tag, or of any selector expression after "document.". Names go in
/// unescaped; callers pass fixed texts and theme values.
QString jsForEachElementByClassName(const QString& className, const JsStatement& statement);
QString jsForEachElementByTagName(const QString& tagName, const JsStatement& statement);
QString jsForEachElement(const QString& selectorExpression, const JsStatement& statement);
/// A script that adds `css` as a style sheet to the page.
QString jsInjectCSS(const QString& css);

} // namespace ostrel::text
