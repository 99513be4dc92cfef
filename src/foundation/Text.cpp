/*
 * Stateless helpers that convert, parse, measure and build text; they can be called in any order.
 * Those returning an optional give none when the input holds no usable value, so callers need not
 * test for empty results. The two jsForEachElementBy functions only write a selector and leave the
 * loop to jsForEachElement.
 */
#include "foundation/Text.h"

#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <cctype>
#include <limits>

namespace ostrel::text {
namespace {

// A document that never fetches what the HTML points at (file:, qrc: or anything else).
class DetachedDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

QString plainTextFromHtml(const QString& html) {
    DetachedDocument document;
    document.setHtml(html);
    // Images and other objects leave a placeholder character that reads as nothing.
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

// Hashes the UTF-8 bytes and returns 64 lower-case hex digits. Empty text gives none instead of
// the digest of no bytes.
std::optional<QString> sha256(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> trimmedOrNil(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Reads hex digits with "#" signs allowed at both ends: "#FF8800" gives 16746496. One sign may
// follow the leading "#"; "-0" is accepted as 0, but other negative numbers give none.
std::optional<std::uint32_t> hexValue(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u'#')
        ++begin;
    // Stopping at begin keeps the range valid for text made of "#" alone, which ends up empty and
    // gives none.
    while (end > begin && text[end - 1] == u'#')
        --end;
    QStringView rest = QStringView(text).mid(begin, end - begin);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : rest) {
        const int digit = hexDigit(c.unicode());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint64_t(digit);
        // Checked after each digit, so value is at most 32 bits wide before the next
        // multiplication and the 64-bit sum cannot overflow, however long the text is.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return std::uint32_t(value);
}

// The separator appears only before a non-empty suffix: "a" with suffix "b" and separator ","
// gives "a,b", and without a suffix just "a".
QString appending(const QString& text, const std::optional<QString>& suffix,
                  const std::optional<QString>& separator) {
    if (!suffix || suffix->isEmpty())
        return text;
    if (!separator || separator->isEmpty())
        return text + *suffix;
    return text + *separator + *suffix;
}

double height(const QString& text, double width, const QFont& font) {
    // The box is practically unlimited in height, so the given width alone decides where lines
    // wrap.
    const QRectF box(0, 0, width, std::numeric_limits<int>::max());
    return QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap, text).height();
}

double width(const QString& text, double height, const QFont& font) {
    // With practically unlimited width nothing wraps, so the result is the width of the longest
    // line as the text breaks it.
    const QRectF box(0, 0, std::numeric_limits<int>::max(), height);
    return QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap, text).width();
}

// Works on bytes, with the caller's predicate choosing which to escape: a chosen byte 0xC3 becomes
// "%C3". A "%" already in the text is escaped only if the predicate says so.
std::string percentEncoded(std::string_view text, bool (*escaped)(unsigned char)) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 127 too.
        const auto c = static_cast<unsigned char>(ch);
        if (escaped(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string asciiLowercase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

QString removingLineBreaks(const QString& text) {
    QString spaced = text;
    spaced.replace(u'\n', u' ');
    // One pass over pairs of spaces: a line break next to one space ends as a single space, but
    // three spaces in a row leave two.
    return spaced.replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString jsForEachElementByClassName(const QString& className, const JsStatement& statement) {
    return jsForEachElement(QStringLiteral("getElementsByClassName('") + className + QStringLiteral("')"),
                            statement);
}

QString jsForEachElementByTagName(const QString& tagName, const JsStatement& statement) {
    return jsForEachElement(QStringLiteral("getElementsByTagName('") + tagName + QStringLiteral("')"),
                            statement);
}

// The callback receives "nodes[i]" and returns the script to run for that element. The result is
// joined without line breaks, so a "//" comment at the end of the callback's code would swallow
// the closing brace.
QString jsForEachElement(const QString& selectorExpression, const JsStatement& statement) {
    return QStringLiteral("var nodes=document.") + selectorExpression + u';' + QString(4, u' ') +
           QString(32, u' ') + QStringLiteral("for(i=0 ; i<nodes.length; i++) {") + QString(4, u' ') +
           statement(QStringLiteral("nodes[i]")) + QString(8, u' ') + u'}' + QString(31, u' ');
}

QString jsInjectCSS(const QString& css) {
    return QStringLiteral("var css = document.createElement(\"style\");") +
           QStringLiteral("css.type = \"text/css\";") + QString(20, u' ') +
           QStringLiteral("css.innerHTML = \"") + css + QStringLiteral("\";") + QString(17, u' ') +
           QString(44, u' ') + QStringLiteral("document.head.appendChild(css);") + QString(13, u' ');
}

// Counts characters as a reader sees them: a letter followed by a combining accent is one, though
// it takes two QChars. The finder starts at 0 and reports the end of each cluster, so empty text
// gives 0.
int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace ostrel::text
