/*
 * Maps codes to their names and integers to codes by expanding the OSTREL_ERROR_CODES table into
 * two switches, so a new row reaches both without a change here.
 */
#include "foundation/ErrorCode.h"

namespace ostrel {

std::string_view errorCodeName(ErrorCode code) {
    switch (code) {
#define OSTREL_ERROR_CODE_NAME(name, value, summary)                                                         \
    case ErrorCode::name:                                                                                    \
        return #name;
        OSTREL_ERROR_CODES(OSTREL_ERROR_CODE_NAME)
#undef OSTREL_ERROR_CODE_NAME
    }
    // Reached when an integer without a row was cast to ErrorCode; the name is then empty.
    return {};
}

std::optional<ErrorCode> errorCodeFromInt(int value) {
    switch (value) {
#define OSTREL_ERROR_CODE_PARSE(name, raw, summary)                                                          \
    case raw:                                                                                                \
        return ErrorCode::name;
        OSTREL_ERROR_CODES(OSTREL_ERROR_CODE_PARSE)
#undef OSTREL_ERROR_CODE_PARSE
    }
    return std::nullopt;
}

} // namespace ostrel
