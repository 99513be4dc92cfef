/*
 * Turns the values of four theme enums into raw names and back. Each table is expanded from the
 * same macro list that makes its enum in the header, so an enumerator's number is also the
 * position of its name. Names are read straight from that position, while parsing goes through a
 * hash index built from the table at first use. Enum and table must therefore keep coming from one
 * list in one order.
 */
#include "ui/theme/Vocabulary.h"

#include <array>
#include <string>
#include <unordered_map>

namespace ostrel {
namespace {

#define OSTREL_VOCABULARY_NAME(name, raw) std::string_view(raw),

constexpr std::array kPaletteNames{OSTREL_PALETTE_COLORS(OSTREL_VOCABULARY_NAME)};
constexpr std::array kScreenStyleNames{OSTREL_SCREEN_STYLE_TYPES(OSTREL_VOCABULARY_NAME)};
constexpr std::array kKeyNames{OSTREL_SCREEN_STYLE_KEYS(OSTREL_VOCABULARY_NAME)};
constexpr std::array kFontNames{OSTREL_FONT_STYLE_TYPES(OSTREL_VOCABULARY_NAME)};

#undef OSTREL_VOCABULARY_NAME

template <typename E, std::size_t N>
std::optional<E> parse(const std::array<std::string_view, N>& names, std::string_view name) {
    // Each enum type gets its own index, built once from the table of the first call, so one enum
    // must not be parsed with different tables. The keys are views onto text that lives as long as
    // the program.
    static const auto index = [&names] {
        std::unordered_map<std::string_view, int> map;
        for (std::size_t i = 0; i < N; ++i)
            map.emplace(names[i], static_cast<int>(i));
        return map;
    }();
    // The lookup hashes and compares the whole text, so a prefix or another case finds nothing.
    const auto found = index.find(name);
    if (found == index.end())
        return std::nullopt;
    return static_cast<E>(found->second);
}

} // namespace

std::optional<PaletteColor> paletteColorFromName(std::string_view name) {
    return parse<PaletteColor>(kPaletteNames, name);
}
std::optional<ScreenStyleType> screenStyleTypeFromName(std::string_view name) {
    return parse<ScreenStyleType>(kScreenStyleNames, name);
}
std::optional<ScreenStyleKey> screenStyleKeyFromName(std::string_view name) {
    return parse<ScreenStyleKey>(kKeyNames, name);
}
std::optional<FontStyleType> fontStyleTypeFromName(std::string_view name) {
    return parse<FontStyleType>(kFontNames, name);
}

// The value is used as an index without a range check, so it must be a declared enumerator and not
// a number cast from elsewhere.
std::string_view paletteColorName(PaletteColor value) {
    return kPaletteNames[static_cast<int>(value)];
}
std::string_view screenStyleTypeName(ScreenStyleType value) {
    return kScreenStyleNames[static_cast<int>(value)];
}
std::string_view screenStyleKeyName(ScreenStyleKey value) {
    return kKeyNames[static_cast<int>(value)];
}
std::string_view fontStyleTypeName(FontStyleType value) {
    return kFontNames[static_cast<int>(value)];
}

int paletteColorCount() {
    return static_cast<int>(kPaletteNames.size());
}
int screenStyleTypeCount() {
    return static_cast<int>(kScreenStyleNames.size());
}
int screenStyleKeyCount() {
    return static_cast<int>(kKeyNames.size());
}
int fontStyleTypeCount() {
    return static_cast<int>(kFontNames.size());
}

} // namespace ostrel
