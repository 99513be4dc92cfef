#include "account/AuthenticationType.h"

namespace ostrel {

OSTREL_DEFINE_TEXT_VOCABULARY(AuthenticationType, OSTREL_AUTHENTICATION_TYPES, authenticationTypeFromRaw)

} // namespace ostrel
