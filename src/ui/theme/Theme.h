#pragma once

#include "config/Brand.h"
#include "foundation/Result.h"
#include "ui/theme/ColorSets.h"
#include "ui/theme/FontStyle.h"
#include "ui/theme/ScreenStyle.h"
#include "ui/theme/Vocabulary.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace ostrel {

/// One brand's theme: its palette, its screen styles (with "common" as the parent of all and
/// the answer for every type without a style of its own) and its font styles. Built once from
/// the brand's theme document and never changed.
class Theme {
public:
    /// Builds a theme from a parsed document ({"color_palette", "font_styles", "screen_styles"}).
    /// Missing sections are reported as they are; faults inside the sections come back as
    /// "Unable to deserialize theme" with the fault as root cause.
    static Result<std::shared_ptr<const Theme>> fromDocument(const Json& document);
    /// Parses the text first; a document that is not JSON or lacks a section fails here.
    static Result<std::shared_ptr<const Theme>> fromText(const QByteArray& text);

    /// The palette colour of a name; throws "Invalid color palette key <name>".
    QColor color(std::string_view name) const { return m_palette->color(name); }
    const Palette& palette() const { return *m_palette; }
    /// Never null: the type's own style, else the common style.
    const ScreenStyle& screenStyle(ScreenStyleType type) const;
    std::shared_ptr<const ScreenStyle> sharedScreenStyle(ScreenStyleType type) const;
    const ScreenStyle& commonStyle() const { return *m_common; }
    bool hasOwnStyle(ScreenStyleType type) const { return m_styles.count(type) != 0; }
    /// None when the document has no style for the key.
    const FontStyle* fontStyle(FontStyleType type) const;

private:
    std::shared_ptr<Palette> m_palette = std::make_shared<Palette>();
    std::shared_ptr<const ScreenStyle> m_common;
    std::map<ScreenStyleType, std::shared_ptr<const ScreenStyle>> m_styles;
    std::map<FontStyleType, FontStyle> m_fonts;
};

/// The theme of the running app. It loads the brand's packaged document on first use; a theme
/// that cannot be loaded stops the app there, so no screen runs with a partial theme. Tests
/// and the app may install a theme of their own.
class ThemeRegistry {
public:
    /// Loads a brand's packaged theme (":/themes/ostrel_theme_config.json"); the app's own is the
    /// one its `UiServices` holds.
    static Result<std::shared_ptr<const Theme>> loadPackaged(Brand brand);
};

} // namespace ostrel
