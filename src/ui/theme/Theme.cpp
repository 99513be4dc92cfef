/*
 * Builds a brand's theme from its packaged JSON document and answers lookups in it. Text is
 * parsed, its sections are checked, then palette, common style, other screen styles and fonts are
 * filled in that order. Faults inside the sections are thrown as AppError and caught in one place,
 * so callers receive either a complete theme or an error Result.
 */
#include "ui/theme/Theme.h"

#include "foundation/Log.h"
#include "ui/theme/HexColor.h"
#include "ui/theme/ThemeError.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <mutex>

namespace ostrel {

Result<std::shared_ptr<const Theme>> Theme::fromText(const QByteArray& text) {
    auto document = json::parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!document)
        return document.error();
    for (const char* section : {"color_palette", "font_styles", "screen_styles"}) {
        // Names the first absent section in list order; fromDocument checks again for callers that
        // bring a parsed document.
        if (!json::object(*document, section))
            return themeError(std::string("Missing or invalid object member \"") + section + "\"");
    }
    return fromDocument(*document);
}

Result<std::shared_ptr<const Theme>> Theme::fromDocument(const Json& document) {
    const Json* palette = json::object(document, "color_palette");
    if (!palette)
        return themeError("Missing color palette theme information");
    const Json* screens = json::object(document, "screen_styles");
    if (!screens)
        return themeError("Missing screen theme information");
    const Json* common = json::member(*screens, screenStyleTypeName(ScreenStyleType::Common));
    if (!common)
        return themeError("Missing common screen style key");
    const Json* fonts = json::object(document, "font_styles");
    if (!fonts)
        return themeError("Missing font theme information");

    auto theme = std::make_shared<Theme>();
    try {
        // The palette must be complete before a screen style is parsed, since the styles look up
        // their colour names in it at once.
        for (const auto& [name, value] : palette->items()) {
            const auto type = paletteColorFromName(name);
            if (!type)
                throw themeError("Invalid color palette key: " + name + ". Please add " + name +
                                 " as an enumerated case in PaletteColorType");
            // A value that is not text is scanned in its JSON form: the number 123456 reads like
            // the text "123456", while null fails at the "n" as invalidHexRepresentation.
            const std::string text = value.is_string() ? value.get<std::string>() : json::dump(value);
            HexColorError hexError{};
            const auto color = colorFromHexText(text, &hexError);
            if (!color)
                throw themeError(std::string("UIColorHexError.") + hexColorErrorText(hexError) + " for " +
                                 name);
            theme->m_palette->set(*type, *color);
        }
        // Parsed ahead of the others because they take it as parent; they hold it weakly, and
        // m_common keeps it alive.
        theme->m_common = ScreenStyle::parse(*common, theme->m_palette);
        for (const auto& [name, value] : screens->items()) {
            // Already parsed above; a second copy in m_styles would have the first as its parent
            // and make hasOwnStyle true for it.
            if (name == screenStyleTypeName(ScreenStyleType::Common))
                continue;
            const auto type = screenStyleTypeFromName(name);
            if (!type)
                throw themeError("Invalid screen style type: " + name + ". Please add " + name +
                                 " as an enumerated case in ScreenStyle");
            theme->m_styles[*type] = ScreenStyle::parse(value, theme->m_palette, theme->m_common);
        }
        for (const auto& [name, value] : fonts->items()) {
            const auto type = fontStyleTypeFromName(name);
            if (!type)
                throw themeError("Invalid font style key: " + name + ". Please add " + name +
                                 " an an enumerated case in FontStyle");
            theme->m_fonts.insert_or_assign(*type, FontStyle::parse(value));
        }
    } catch (const AppError& cause) {
        return themeConfigurationError().makeError("Unable to deserialize theme", {}, cause);
    }
    return std::shared_ptr<const Theme>(std::move(theme));
}

const ScreenStyle& Theme::screenStyle(ScreenStyleType type) const {
    // The temporary pointer ends here, but the theme still owns the style, so the reference holds
    // as long as the theme lives.
    return *sharedScreenStyle(type);
}

std::shared_ptr<const ScreenStyle> Theme::sharedScreenStyle(ScreenStyleType type) const {
    const auto found = m_styles.find(type);
    return found == m_styles.end() ? m_common : found->second;
}

const FontStyle* Theme::fontStyle(FontStyleType type) const {
    const auto found = m_fonts.find(type);
    // Unlike screen styles, fonts have no common fallback. The pointer leads into m_fonts and is
    // valid while the theme lives.
    return found == m_fonts.end() ? nullptr : &found->second;
}

Result<std::shared_ptr<const Theme>> ThemeRegistry::loadPackaged(Brand brand) {
    const QString path = QStringLiteral(":/themes/%1.json").arg(themeResourceName(brand));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return themeError("Invalid resource name: " + themeResourceName(brand).toStdString());
    auto theme = Theme::fromText(file.readAll());
    // Wraps the inner error with the resource path, so a bad colour is reported three levels deep:
    // this text, "Unable to deserialize theme", then the colour fault.
    if (!theme)
        return themeConfigurationError().makeError(
            "Unable to retrieve default app config at " + path.toStdString(), {}, theme.error());
    return theme;
}

} // namespace ostrel
