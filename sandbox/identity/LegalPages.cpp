/*
 * Serves one static page, the password reset form, by adding a GET route to the shared HTTP server
 * and journalling each request that reaches it.
 */
#include "core/Server.h"
#include "core/Text.h"
#include "identity/FacebookDialog.h"

#include <regex>

namespace sandbox::identity {
namespace {

// The title goes through html() in both places it appears, while the body is inserted as it
// stands, so a caller passes finished markup there.
std::string document(const std::string& title, const std::string& body) {
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width, initial-scale=1\"><title>" +
           html(title) +
           "</title><style>body{font-family:Inter,sans-serif;background:#10141c;color:#f2f4f8;margin:0;"
           "padding:32px 24px;line-height:1.5}main{max-width:720px;margin:0 auto}h1{font-size:26px}"
           "</style></head><body><main><h1>" +
           html(title) + "</h1>" + body + "</main></body></html>";
}

/// The password-reset page. The legal pages the profile screens link to are the help pages the
/// support service serves under /web/<brand>/, one route for both.
class LegalPages : public Service {
public:
    std::string name() const override { return "web"; }

    void install(Context& context) override {
        // The handler runs long after this call returns, so it captures a copy of the journal
        // pointer instead of the context reference. The journal itself must exist for as long as
        // the server handles requests.
        Journal* journal = &context.journal;
        context.http.Get("/idm/reset-password", [journal](const httplib::Request& req,
                                                          httplib::Response& res) {
            res.status = 200;
            res.set_content(document("Reset your password",
                                     "<p>Enter the e-mail address of your profile and we will send you a "
                                     "link to choose a new password.</p><form><input type=\"email\" "
                                     "name=\"email\" aria-label=\"E-mail\"> <button>Send</button></form>"),
                            "text/html; charset=utf-8");
            journal->record("web", req, 200);
        });
    }
};

} // namespace

SANDBOX_REGISTER_SERVICE(LegalPages);

} // namespace sandbox::identity
