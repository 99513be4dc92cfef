#pragma once

#include <QUrl>

#include <string>

namespace ostrel::testing {

/// What the sandbox provider's login page answered a posted form: the status (0 when nothing
/// answered) and, for a sign-in, the address it sends the browser on to.
struct ProviderLoginAnswer {
    int status = 0;
    std::string location;
};

/// Posts the provider's login form as a viewer does on its page: the login address's own query
/// items, the account and its password.
ProviderLoginAnswer postProviderLogin(const std::string& origin, const QUrl& loginUrl,
                                      const std::string& user, const std::string& password);

} // namespace ostrel::testing
