#pragma once

#include "foundation/TextVocabulary.h"

#include <QString>

#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

/// A vocabulary is one X-macro table of (case, raw string). From it follow the enumeration,
/// the printer `rawValue` and the exact, case-sensitive parser `fromRaw<E>`.
#define OSTREL_DECLARE_VOCABULARY(Enum, TABLE)                                                               \
    enum class Enum { TABLE(OSTREL_TEXT_VOCABULARY_CASE) };                                                  \
    constexpr std::string_view rawValue(Enum value) {                                                        \
        using E = Enum;                                                                                      \
        switch (value) { TABLE(OSTREL_TEXT_VOCABULARY_PRINT) }                                               \
        return {};                                                                                           \
    }                                                                                                        \
    template <> constexpr std::optional<Enum> fromRaw<Enum>(std::string_view text) {                         \
        using E = Enum;                                                                                      \
        TABLE(OSTREL_TEXT_VOCABULARY_PARSE)                                                                  \
        return std::nullopt;                                                                                 \
    }

namespace ostrel::analytics {

/// The case whose raw string is exactly `text`, or none.
template <class E> constexpr std::optional<E> fromRaw(std::string_view text);

/// A raw string as it goes on the wire.
inline QString wire(std::string_view raw) {
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

/// A case of one of the vocabularies.
template <class E>
concept VocabularyCase = std::is_enum_v<E> && requires(E value) {
    { rawValue(value) } -> std::convertible_to<std::string_view>;
};

/// A case as it goes on the wire: `key` names a property, `text` is a value. With `filling`,
/// the first "%@" of a template case is filled.
template <VocabularyCase E> QString text(E value) {
    return wire(rawValue(value));
}
template <VocabularyCase E> QString text(E value, const QString& filling) {
    return text(value).replace(QStringLiteral("%@"), filling);
}
template <VocabularyCase E> QString key(E property) {
    return text(property);
}
template <VocabularyCase E> QString key(E property, const QString& filling) {
    return text(property, filling);
}

/// The shared fallback where a text must be sent and none is known.
inline constexpr std::string_view kDataNotAvailable = "Data Not Available";
inline constexpr std::string_view kNotSet = "Not Set";

} // namespace ostrel::analytics
