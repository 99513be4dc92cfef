#pragma once

#include <optional>
#include <string>
#include <string_view>

// A small vocabulary is one X-macro table of (case, text). From it follow the enumeration, the
// printer `rawValue` and an exact, case-sensitive parser named by the vocabulary:
//
//     OSTREL_DECLARE_TEXT_VOCABULARY(Colour, OSTREL_COLOURS, colourFromRaw)   // in the header
//     OSTREL_DEFINE_TEXT_VOCABULARY(Colour, OSTREL_COLOURS, colourFromRaw)    // in the source

// The cases of a table for an enumeration `E`; a parser reads its argument `text`.
#define OSTREL_TEXT_VOCABULARY_CASE(name, raw) name,
#define OSTREL_TEXT_VOCABULARY_PRINT(name, raw)                                                              \
    case E::name:                                                                                            \
        return raw;
#define OSTREL_TEXT_VOCABULARY_PARSE(name, raw)                                                              \
    if (text == std::string_view(raw))                                                                       \
        return E::name;

#define OSTREL_DECLARE_TEXT_VOCABULARY(Enum, TABLE, parse)                                                   \
    enum class Enum { TABLE(OSTREL_TEXT_VOCABULARY_CASE) };                                                  \
    std::string rawValue(Enum value);                                                                        \
    std::optional<Enum> parse(std::string_view text);

#define OSTREL_DEFINE_TEXT_VOCABULARY(Enum, TABLE, parse)                                                    \
    std::string rawValue(Enum value) {                                                                       \
        using E = Enum;                                                                                      \
        switch (value) { TABLE(OSTREL_TEXT_VOCABULARY_PRINT) }                                               \
        return {};                                                                                           \
    }                                                                                                        \
    std::optional<Enum> parse(std::string_view text) {                                                       \
        using E = Enum;                                                                                      \
        TABLE(OSTREL_TEXT_VOCABULARY_PARSE)                                                                  \
        return std::nullopt;                                                                                 \
    }
