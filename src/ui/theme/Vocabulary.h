#pragma once

#include "ui/theme/ThemeVocabularyTables.h"

#include <optional>
#include <string_view>

namespace ostrel {

#define OSTREL_VOCABULARY_CASE(name, raw) name,

/// A colour name of the brand palette. The same names serve every brand; each brand's
/// theme gives colours to the names it uses.
enum class PaletteColor { OSTREL_PALETTE_COLORS(OSTREL_VOCABULARY_CASE) };
/// A screen style of the theme; `Common` is the parent of all others.
enum class ScreenStyleType { OSTREL_SCREEN_STYLE_TYPES(OSTREL_VOCABULARY_CASE) };
/// A custom-property key of a screen style.
enum class ScreenStyleKey { OSTREL_SCREEN_STYLE_KEYS(OSTREL_VOCABULARY_CASE) };
/// A named typographic setting of the theme.
enum class FontStyleType { OSTREL_FONT_STYLE_TYPES(OSTREL_VOCABULARY_CASE) };

#undef OSTREL_VOCABULARY_CASE

// Raw names parse exactly: whole text, same case, no trimming. Anything else gives none.
std::optional<PaletteColor> paletteColorFromName(std::string_view name);
std::optional<ScreenStyleType> screenStyleTypeFromName(std::string_view name);
std::optional<ScreenStyleKey> screenStyleKeyFromName(std::string_view name);
std::optional<FontStyleType> fontStyleTypeFromName(std::string_view name);

std::string_view paletteColorName(PaletteColor value);
std::string_view screenStyleTypeName(ScreenStyleType value);
std::string_view screenStyleKeyName(ScreenStyleKey value);
std::string_view fontStyleTypeName(FontStyleType value);

int paletteColorCount();
int screenStyleTypeCount();
int screenStyleKeyCount();
int fontStyleTypeCount();

} // namespace ostrel
