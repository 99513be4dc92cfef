/*
 * Tests whole texts against a fixed set of patterns and converts between the enum and the pattern
 * text. The raw value, the reverse lookup and the compiled expressions all read the same strings
 * from pattern(), so an edit there changes them together. matches removes escape sequences before
 * testing, whereas matchesPattern tests the text as given.
 */
#include "foundation/RegularExpression.h"

#include <QRegularExpression>

namespace ostrel {
namespace {

const QString& pattern(RegularExpression expression) {
    static const QString kEmail =
        QStringLiteral(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9][A-Za-z0-9-]*\.[A-Za-z]{2,6})");
    static const QString kEmailWithSpecial = QStringLiteral(
        R"(((?!.*?[.]{2,})(?!\.)[A-Z0-9a-z._%+-;:/=$!<>"()]+(?<!\.)|".*")@(?!.*?[.]{2,})[A-Za-z0-9][A-Za-z0-9.-]*\.[A-Za-z]{2,6})");
    static const QString kAdvertisingId = QStringLiteral(".+_ANV_.+");
    switch (expression) {
    case RegularExpression::Email:
        return kEmail;
    case RegularExpression::EmailWithSpecial:
        return kEmailWithSpecial;
    case RegularExpression::AdvertisingId:
        break;
    }
    return kAdvertisingId;
}

} // namespace

QString rawValue(RegularExpression expression) {
    return pattern(expression);
}

std::optional<RegularExpression> regularExpressionFromRawValue(const QString& text) {
    for (auto e :
         {RegularExpression::Email, RegularExpression::EmailWithSpecial, RegularExpression::AdvertisingId}) {
        if (pattern(e) == text)
            return e;
    }
    return std::nullopt;
}

bool matchesPattern(const QString& text, const QString& patternText) {
    // Anchoring makes the pattern cover the whole text: "b" does not match "abc". A pattern that
    // fails to compile counts as no match.
    const QRegularExpression re(QRegularExpression::anchoredPattern(patternText));
    return re.isValid() && re.match(text).hasMatch();
}

bool matches(RegularExpression expression, const QString& text) {
    // Indexed by the enum's numeric value, so the entries must keep the enum's order. Compiled
    // once, on first use.
    static const QRegularExpression compiled[] = {
        QRegularExpression(QRegularExpression::anchoredPattern(pattern(RegularExpression::Email))),
        QRegularExpression(QRegularExpression::anchoredPattern(pattern(RegularExpression::EmailWithSpecial))),
        QRegularExpression(QRegularExpression::anchoredPattern(pattern(RegularExpression::AdvertisingId))),
    };
    return compiled[static_cast<int>(expression)].match(removingEscapeSequences(text)).hasMatch();
}

QString removingEscapeSequences(const QString& text) {
    QString out = text;
    // Both characters of a pair are deleted, so a backslash and "@" vanish together. Order
    // matters: two backslashes and a space leave one backslash, because the backslash-space pair
    // goes first.
    for (const char16_t* pair : {u"\\ ", u"\\\\", u"\\\"", u"\\@"})
        out.remove(QString::fromUtf16(pair));
    return out;
}

} // namespace ostrel
