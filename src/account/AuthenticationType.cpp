#include "account/AuthenticationType.h"

namespace ostrel {

std::string rawValue(AuthenticationType type) {
    switch (type) {
#define OSTREL_TEXT_CASE(name, text)                                                                         \
    case AuthenticationType::name:                                                                           \
        return text;
        OSTREL_AUTHENTICATION_TYPES(OSTREL_TEXT_CASE)
#undef OSTREL_TEXT_CASE
    }
    return {};
}

std::optional<AuthenticationType> authenticationTypeFromRaw(std::string_view text) {
#define OSTREL_PARSE_CASE(name, raw)                                                                         \
    if (text == raw)                                                                                         \
        return AuthenticationType::name;
    OSTREL_AUTHENTICATION_TYPES(OSTREL_PARSE_CASE)
#undef OSTREL_PARSE_CASE
    return std::nullopt;
}

} // namespace ostrel
