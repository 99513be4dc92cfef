/*
 * Builds the JavaScript that restyles a help page, as a list of texts for a caller to run in
 * order. The scripts method first checks that the page and its theme want styling, then adds the
 * common rules and those of the page's own kind. Each kind's rules gather their fonts and colours
 * before adding anything, so a missing value drops that kind's block and leaves the common rules.
 * Small helpers write the numbers, quote the strings and wrap CSS or a loop over elements around
 * them.
 */
#include "WebContentStyling.h"

#include "ui/text/TextHelpers.h"
#include "ui/theme/FontStyle.h"
#include "ui/theme/ScreenStyle.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace ostrel {

namespace {

struct KindEntry {
    WebPageKind kind;
    std::string_view name;
};

constexpr std::array kKinds = {KindEntry{WebPageKind::terms, "terms"}, KindEntry{WebPageKind::faq, "faq"},
                               KindEntry{WebPageKind::privacyPolicy, "privacyPolicy"},
                               KindEntry{WebPageKind::videoServices, "videoServices"},
                               KindEntry{WebPageKind::plain, "plain"}};

/// A theme font as the scripts use it: its name and its size here.
struct WebFont {
    QString name;
    double size = 0;
};

/// The family a web page knows a theme font by: "Inter-SemiBold" is "Inter Semi Bold".
QString webFamily(const QString& themeName) {
    const qsizetype dash = themeName.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return themeName;
    QString family = themeName.left(dash);
    const QString style = themeName.mid(dash + 1);
    // The first letter of the style gets a space even in lower case, and so does each capital:
    // "Inter-mediumItalic" gives "Inter medium Italic". Capitals in a row are split one by one,
    // and a later dash stays in the text.
    for (qsizetype i = 0; i < style.size(); ++i) {
        if (i == 0 || style[i].isUpper())
            family += QLatin1Char(' ');
        family += style[i];
    }
    return family;
}

// An absent theme style and an unknown size class both give none, so callers need just one test
// for the two.
std::optional<WebFont> webFont(const Theme& theme, FontStyleType type, std::optional<SizeClass> sizeClass) {
    const FontStyle* style = theme.fontStyle(type);
    if (!style || !sizeClass)
        return std::nullopt;
    return WebFont{webFamily(style->name()), style->size(*sizeClass)};
}

// The size is 0.8 of the theme's, in points: 16 gives 'normal 12.8pt Inter Semi Bold'. The
// shorthand also resets the weight to normal, leaving the weight to the family name. `nodes` and
// `i` exist only inside the loop that jsForEachElement writes, so the statement has to be passed
// through it.
QString fontStatement(const WebFont& font) {
    return QStringLiteral("nodes[i].style.font = ") +
           jsString(QStringLiteral("normal ") + cssNumber(font.size * 0.8) + QStringLiteral("pt ") +
                    font.name) +
           QStringLiteral(";");
}

QString colourStatement(const QColor& colour) {
    return QStringLiteral("nodes[i].style.color = ") + jsString(rgbaString(colour)) + QStringLiteral(";");
}

QString fontFamilyStatement(const WebFont& font) {
    return QStringLiteral("nodes[i].style.fontFamily = ") + jsString(font.name) + QStringLiteral(";");
}

/// The right margin for FAQ and terms pages by size class; none without one.
std::optional<QString> marginRule(std::optional<SizeClass> sizeClass) {
    if (!sizeClass)
        return std::nullopt;
    double right = 15;
    switch (*sizeClass) {
    case SizeClass::CxC:
        right = 65;
        break;
    case SizeClass::CxR:
        right = 15;
        break;
    case SizeClass::RxR:
        right = 145;
        break;
    case SizeClass::RxC:
        right = 170;
        break;
    }
    // CSS reads the four values as top, right, bottom, left, and the size class changes the right
    // one alone: CxC gives "margin: 0.0px 65.0px 0.0px 15.0px".
    return jsInjectCSS(QStringLiteral("body { margin: ") + cssNumber(0) + QStringLiteral("px ") +
                       cssNumber(right) + QStringLiteral("px ") + cssNumber(0) + QStringLiteral("px ") +
                       cssNumber(15) + QStringLiteral("px }"));
}

void baseRules(QStringList& out, const ScreenStyle* style) {
    out << QStringLiteral("document.body.style.backgroundColor = '") + rgbaString(QColor(0, 0, 0, 0)) +
               QStringLiteral("';");
    if (!style)
        return;
    // The link and text colours are tested apart, so a theme that has just one of them still gets
    // that rule.
    if (auto link = style->customProperty<QColor>(ScreenStyleKey::WebSettingsLinkColor))
        out << jsInjectCSS(QStringLiteral("a { color: ") + rgbaString(*link) +
                           QStringLiteral("; text-decoration: none; }"));
    // A page made for a light background keeps its dark text, which the screen's own colour
    // would hide: what the rules below do not colour takes the screen's text colour, and the
    // scroll bar the screen's look.
    if (auto text = style->textColor())
        out << jsInjectCSS(QStringLiteral("body, h1, h2, h3, h4, h5, h6, p, li, td, th { color: ") +
                           rgbaString(*text) +
                           QStringLiteral("; } ::-webkit-scrollbar { width: 4px; background: transparent; } "
                                          "::-webkit-scrollbar-thumb { background: rgba(255, 255, 255, 0.3); "
                                          "border-radius: 2px; }"));
}

void faqRules(QStringList& out, const ScreenStyle* style, const Theme& theme,
              std::optional<SizeClass> sizeClass, bool mainBrand) {
    const auto heading = webFont(theme, FontStyleType::Title5, sizeClass);
    const auto body = webFont(theme, FontStyleType::Body1, sizeClass);
    const auto colour =
        style ? style->customProperty<QColor>(ScreenStyleKey::FAQBodyTextColor) : std::nullopt;
    // The fonts are none without a size class, so an unknown size ends here and the margin is left
    // out too.
    if (!heading || !body || !style || !colour)
        return;
    // Browsers draw h1 bold by default; normal stops that from adding to the weight the family
    // name already carries.
    out << jsInjectCSS(QStringLiteral("h1 { font-family: ") + heading->name +
                       QStringLiteral("; font-weight: normal }"));
    // The name is used both as a class and as a tag. Elements of that class get the full font and
    // the colour, while elements of that tag get the family alone, so the body tag keeps its own
    // size.
    auto restyle = [&](const QString& name) {
        out << jsForEachElementByClassName(name, fontStatement(*body))
            << jsForEachElementByClassName(name, colourStatement(*colour))
            << jsForEachElementByTagName(name, fontFamilyStatement(*body));
    };
    restyle(QStringLiteral("body"));
    if (mainBrand)
        restyle(QStringLiteral("container"));
    if (auto margin = marginRule(sizeClass))
        out << *margin;
    // At 100% the engine does not enlarge text by its own rules, so the sizes set above hold.
    out << jsInjectCSS(QStringLiteral("html { -webkit-text-size-adjust: 100%; }"));
}

void termsRules(QStringList& out, const ScreenStyle* style, const Theme& theme,
                std::optional<SizeClass> sizeClass) {
    const auto text = style ? style->textColor() : std::nullopt;
    const auto heading = webFont(theme, FontStyleType::Title5, sizeClass);
    const auto heavy = webFont(theme, FontStyleType::Body1Heavy, sizeClass);
    const auto body = webFont(theme, FontStyleType::Body1, sizeClass);
    const auto terms =
        style ? style->customProperty<QColor>(ScreenStyleKey::TermsAndConditionsTextColor) : std::nullopt;
    // All six values are needed before the first script is added: a theme that lacks, say, the
    // heavy font leaves the page with the base rules and no half-applied mix.
    if (!style || !text || !heading || !heavy || !body || !terms)
        return;
    out << jsForEachElementByClassName(QStringLiteral("container"), colourStatement(*terms));
    // The tuples hold references to the values above, which live until the function ends; a
    // temporary put in this table would dangle in the loop. Body text takes the terms colour, the
    // headings the screen's text colour.
    const std::array<std::tuple<const char*, const WebFont&, const QColor&>, 4> tags = {{
        {"body", *body, *terms},
        {"h2", *heading, *text},
        {"h3", *heavy, *text},
        {"h5", *heavy, *text},
    }};
    for (const auto& [tag, font, colour] : tags) {
        out << jsForEachElementByTagName(QString::fromLatin1(tag), fontStatement(font))
            << jsForEachElementByTagName(QString::fromLatin1(tag), colourStatement(colour));
    }
    out << jsInjectCSS(QStringLiteral("h2,h3 { text-align: left; }"));
    if (auto margin = marginRule(sizeClass))
        out << *margin;
}

void videoServicesRules(QStringList& out, const ScreenStyle* style, const Theme& theme,
                        std::optional<SizeClass> sizeClass) {
    const auto body = webFont(theme, FontStyleType::Body1, sizeClass);
    if (!body || !style)
        return;
    // Font and colour go together: without this colour the font is not changed either.
    if (auto colour = style->customProperty<QColor>(ScreenStyleKey::VideoServicesTextColor)) {
        out << jsForEachElementByTagName(QStringLiteral("body"), fontStatement(*body))
            << jsForEachElementByTagName(QStringLiteral("body"), colourStatement(*colour));
    }
}

} // namespace

// A kind absent from the table is called "plain", whereas the reverse lookup gives none for an
// unknown name and leaves the fallback to its caller.
std::string_view webPageKindName(WebPageKind kind) {
    for (const auto& e : kKinds)
        if (e.kind == kind)
            return e.name;
    return "plain";
}

std::optional<WebPageKind> webPageKindFromName(std::string_view name) {
    for (const auto& e : kKinds)
        if (e.name == name)
            return e.kind;
    return std::nullopt;
}

QString cssNumber(double value) {
    std::array<char, 64> buffer{};
    // to_chars ignores the locale, so the decimal sign is the dot that CSS needs, never a comma.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = error == std::errc()
                       ? QString::fromLatin1(buffer.data(), static_cast<int>(end - buffer.data()))
                       : QString::number(value);
    // 145 is written "145" and gains ".0", while 12.8 has its dot already. A number with an
    // exponent, such as "1e+30", is left alone because "1e+30.0" would not be a number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString jsString(const QString& text) {
    // Line and paragraph separators end a literal in older engines, as a line break does.
    static constexpr std::pair<char16_t, const char*> kEscapes[] = {
        {u'\\', "\\\\"}, {u'\'', "\\'"},         {u'\n', "\\n"},
        {u'\r', "\\r"},  {u'\u2028', "\\u2028"}, {u'\u2029', "\\u2029"}};
    QString quoted = QStringLiteral("'");
    // Each UTF-16 unit is looked up once and the output is not read again, so an added backslash
    // is not itself escaped: it's becomes 'it\'s'. Surrogate pairs match no entry and pass through
    // whole.
    for (const QChar c : text) {
        const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                          [c](const auto& e) { return e.first == c.unicode(); });
        if (escape != std::end(kEscapes))
            quoted += QLatin1String(escape->second);
        else
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

QString jsInjectCSS(const QString& css) {
    // The function wrapper keeps `style` out of the page's globals. The CSS goes in as a text
    // node, so it needs escaping for the script literal and not for HTML. The head must exist by
    // then, and as each element is appended last, a later rule wins over an earlier one of equal
    // weight.
    return QStringLiteral(
               "(function() { var style = document.createElement('style'); style.type = 'text/css'; "
               "style.appendChild(document.createTextNode(") +
           jsString(css) + QStringLiteral(")); document.head.appendChild(style); })();");
}

namespace {

/// Runs the statement for every element the document's getter finds by that name.
QString jsForEachElement(QLatin1String getter, const QString& name, const QString& statement) {
    // The name is quoted but the statement is pasted in as code, so values inside it must be
    // quoted by whoever builds it. The node list is live: a statement that changed the class being
    // searched for would shift the elements under the loop, which setting styles does not.
    return QStringLiteral("(function() { var nodes = document.") + getter + QLatin1Char('(') +
           jsString(name) + QStringLiteral("); for (var i = 0; i < nodes.length; i++) { ") + statement +
           QStringLiteral(" } })();");
}

} // namespace

QString jsForEachElementByClassName(const QString& className, const QString& statement) {
    return jsForEachElement(QLatin1String("getElementsByClassName"), className, statement);
}

QString jsForEachElementByTagName(const QString& tagName, const QString& statement) {
    return jsForEachElement(QLatin1String("getElementsByTagName"), tagName, statement);
}

WebContentStyling WebContentStyling::forPage(WebPageKind kind, bool mainBrand) {
    WebContentStyling styling;
    styling.kind = kind;
    styling.mainBrand = mainBrand;
    // These are the two kinds whose rules also set a margin; for the others this turns off the
    // member's default of true.
    styling.shouldAdaptLayoutForNavigation = kind == WebPageKind::terms || kind == WebPageKind::faq;
    return styling;
}

// Video services pages need only a style to be present. The FAQ, privacy and terms pages each need
// their own theme flag, and a missing flag counts as no.
bool WebContentStyling::shouldStyle(WebPageKind kind, const ScreenStyle* style) {
    if (!style)
        return false;
    switch (kind) {
    case WebPageKind::videoServices:
        return true;
    case WebPageKind::faq:
        return style->requiredCustomProperty<bool>(ScreenStyleKey::ShouldStyleFAQHtml).value_or(false);
    case WebPageKind::privacyPolicy:
        return style->requiredCustomProperty<bool>(ScreenStyleKey::ShouldStylePrivacyPolicyHtml)
            .value_or(false);
    case WebPageKind::terms:
        return style->requiredCustomProperty<bool>(ScreenStyleKey::ShouldStyleTermsHtml).value_or(false);
    case WebPageKind::plain:
        return false;
    }
    return false;
}

QStringList WebContentStyling::scripts(const ScreenStyle* style, const Theme& theme,
                                       std::optional<SizeClass> sizeClass) const {
    QStringList out;
    if (!shouldStyleWebViewDocument || !shouldStyle(kind, style))
        return out;
    // Without a size class these rules still go out, while the kind's own rules drop out for want
    // of font sizes.
    baseRules(out, style);
    switch (kind) {
    case WebPageKind::faq:
        faqRules(out, style, theme, sizeClass, mainBrand);
        break;
    case WebPageKind::terms:
        termsRules(out, style, theme, sizeClass);
        break;
    case WebPageKind::videoServices:
        videoServicesRules(out, style, theme, sizeClass);
        break;
    // A privacy page stops at the base rules. A plain page does not get this far, since
    // shouldStyle refuses it.
    case WebPageKind::privacyPolicy:
    case WebPageKind::plain:
        break;
    }
    return out;
}

} // namespace ostrel
