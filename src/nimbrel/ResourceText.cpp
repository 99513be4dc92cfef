// The texts of a provider resource document: the programme title and its rating.
#include "nimbrel/Nimbrel.h"

#include "nimbrel/WebCodec.h"

#include <QString>

namespace ostrel {

namespace {

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. Whatever is not
// a recognised entity stays as written, ampersand included.
std::string decodeEntities(const std::string& in) {
    QString s = QString::fromStdString(in);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const qsizetype end = s.indexOf(';', i);
        // At most nine characters may stand between the ampersand and the semicolon, so a plain
        // "&" in a title does not pair with a distant one.
        if (end < 0 || end - i > 10) {
            out += s[i];
            continue;
        }
        const QString name = s.mid(i + 1, end - i - 1);
        static const std::pair<const char*, char32_t> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
        std::optional<char32_t> cp;
        for (const auto& [n, c] : named)
            if (name == n)
                cp = c;
        bool ok = false;
        if (!cp && name.startsWith("#x"))
            cp = static_cast<char32_t>(QStringView(name).mid(2).toUInt(&ok, 16));
        else if (!cp && name.startsWith('#'))
            cp = static_cast<char32_t>(QStringView(name).mid(1).toUInt(&ok, 10));
        // A failed number parse still stores 0 in cp, and ok tells it apart; named entities never
        // set ok, hence the test for '#'.
        if (!cp || (name.startsWith('#') && !ok) || *cp == 0) {
            out += s[i];
            continue;
        }
        out += QString::fromUcs4(&*cp, 1);
        i = end;
    }
    return out.toStdString();
}

} // namespace

// Strings and numbers are entity-decoded, then percent-encoded; the fallback sentence is returned
// unencoded.
std::string Nimbrel::encodedTitle(const Json& title) {
    std::string text;
    if (title.is_string())
        text = title.get<std::string>();
    else if (title.is_number_integer())
        text = std::to_string(title.get<std::int64_t>());
    else if (title.is_number())
        text = title.dump();
    else
        return "No valid title found";
    return webcodec::percentEncoded(decodeEntities(text), [](unsigned char c) {
        static constexpr std::string_view reserved = "!*'();:@&=+$,/?%#[]\" ";
        return c < 0x20 || c >= 0x7f || reserved.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// "TV14" becomes "TV-14", while "TV-PG" and ratings without the prefix pass unchanged.
std::string Nimbrel::ratingText(const std::string& rating) {
    if (rating.starts_with("TV") && rating.find('-') == std::string::npos)
        return "TV-" + rating.substr(2);
    return rating;
}

} // namespace ostrel
