#pragma once

#include <map>
#include <string>

namespace sandbox::identity {

/// The Facebook log-in page the app shows in its web view: the account's e-mail and password,
/// whether to share the e-mail address, and Cancel. The page hands back, by a redirect, to its
/// own service's `/identity/facebook/done` only, where the app's web view takes the answer.
struct FacebookDialog {
    static constexpr const char* redirectPath = "/identity/facebook/done";
    static bool acceptsRedirect(const std::string& redirect, const std::string& origin);
    static std::string page(const std::string& redirect, const std::string& scope, const std::string& error);
    /// The fields of a posted form.
    static std::map<std::string, std::string> formFields(const std::string& body);
};

/// Text as a query value: every byte but letters, digits and "-._~" as %XX.
std::string queryEscaped(const std::string& text);

/// Text as HTML text or attribute value.
std::string htmlEscaped(const std::string& text);

} // namespace sandbox::identity
