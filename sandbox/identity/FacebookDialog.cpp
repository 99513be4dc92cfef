#include "identity/FacebookDialog.h"

#include "core/Text.h"

namespace sandbox::identity {

bool FacebookDialog::acceptsRedirect(const std::string& redirect, const std::string& origin) {
    return redirect == origin + redirectPath;
}

std::string FacebookDialog::page(const std::string& redirect, const std::string& scope,
                                 const std::string& error) {
    auto hidden = [](const char* name, const std::string& value) {
        return "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" + html(value) + "\">";
    };
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Log in with "
           "Facebook"
           "</title><style>body{font-family:Inter,sans-serif;background:#f0f2f5;color:#1c1e21;margin:0;"
           "display:flex;justify-content:center}main{max-width:380px;width:100%;padding:32px 24px;"
           "box-sizing:border-box}h1{font-size:22px;color:#1877f2;margin:0 0 8px}p{margin:0 0 "
           "16px;color:#4b4f56}"
           "label{display:block;margin:16px 0 8px;font-weight:600}input[type=email],input[type=password]{"
           "width:100%;box-sizing:border-box;padding:12px;border-radius:6px;border:1px solid #ccd0d5;"
           "background:#fff;color:#1c1e21;font-size:16px}.share{display:flex;align-items:center;gap:8px;"
           "margin-top:16px;font-weight:400}.share input{width:22px;height:22px}button{margin-top:20px;"
           "width:100%;min-height:48px;border:0;border-radius:6px;font-size:16px;font-weight:600;"
           "font-family:inherit}.login{background:#1877f2;color:#fff}.cancel{background:#e4e6eb;color:#"
           "1c1e21;"
           "margin-top:12px}.error{color:#b3261e;background:#fdecea;padding:12px;border-radius:6px}"
           "</style></head><body><main><h1>facebook</h1><p>Log in to continue to the app.</p>" +
           (error.empty() ? "" : "<p class=\"error\" role=\"alert\">" + html(error) + "</p>") +
           "<form method=\"post\" action=\"dialog\">" + hidden("redirect_uri", redirect) +
           hidden("scope", scope) +
           "<label for=\"email\">E-mail</label><input id=\"email\" type=\"email\" name=\"email\" "
           "autocomplete=\"username\"><label for=\"password\">Password</label><input id=\"password\" "
           "type=\"password\" name=\"password\" autocomplete=\"current-password\"><label class=\"share\">"
           "<input type=\"checkbox\" name=\"share_email\" value=\"yes\" checked>Share my e-mail "
           "address</label>"
           "<button class=\"login\" type=\"submit\" name=\"action\" value=\"login\">Log In</button>"
           "<button class=\"cancel\" type=\"submit\" name=\"action\" value=\"cancel\">Cancel</button>"
           "</form></main></body></html>";
}

} // namespace sandbox::identity
