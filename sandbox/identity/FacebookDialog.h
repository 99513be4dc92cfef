#pragma once

#include <string>

namespace sandbox::identity {

/// The Facebook log-in page the app shows in its web view: the account's e-mail and password,
/// whether to share the e-mail address, and Cancel. The page hands back, by a redirect, to its
/// own service's `/identity/facebook/done` only, where the app's web view takes the answer.
struct FacebookDialog {
    static constexpr const char* redirectPath = "/identity/facebook/done";
    static bool acceptsRedirect(const std::string& redirect, const std::string& origin);
    static std::string page(const std::string& redirect, const std::string& scope, const std::string& error);
};

} // namespace sandbox::identity
