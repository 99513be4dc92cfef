#include "core/Server.h"
#include "identity/FacebookDialog.h"

#include <regex>

namespace sandbox::identity {
namespace {

struct LegalPage {
    const char* path;
    const char* title;
    const char* body;
};

constexpr LegalPage kPages[] = {
    {"terms", "Terms of Use",
     "These terms govern your use of the app and its profiles. Watch for your own, non-commercial enjoyment; "
     "keep your password to yourself; and tell us when something looks wrong."},
    {"privacy", "Privacy Policy",
     "We keep your e-mail address, your favourites and how far you watched, to offer them on every device. "
     "We never sell them. You can ask for them, or for their removal, at any time."},
    {"video-services", "Video Viewing Policy",
     "Videos you watch may be recorded with your profile to resume them and to suggest others. Nothing about "
     "what you watch is shared with anyone else without your consent."},
};

std::string document(const std::string& title, const std::string& body) {
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width, initial-scale=1\"><title>" +
           htmlEscaped(title) +
           "</title><style>body{font-family:Inter,sans-serif;background:#10141c;color:#f2f4f8;margin:0;"
           "padding:32px 24px;line-height:1.5}main{max-width:720px;margin:0 auto}h1{font-size:26px}"
           "</style></head><body><main><h1>" +
           htmlEscaped(title) + "</h1>" + body + "</main></body></html>";
}

/// The legal pages the configuration names for every brand, and the password-reset page.
class LegalPages : public Service {
public:
    std::string name() const override { return "web"; }

    void install(Context& context) override {
        Journal* journal = &context.journal;
        context.http.Get(R"(/web/([a-z]+)/([a-z-]+))",
                         [journal](const httplib::Request& req, httplib::Response& res) {
                             const std::string page = req.matches[2];
                             for (const LegalPage& p : kPages) {
                                 if (page != p.path)
                                     continue;
                                 res.status = 200;
                                 res.set_content(document(p.title, "<p>" + htmlEscaped(p.body) + "</p>"),
                                                 "text/html; charset=utf-8");
                                 journal->record("web", req, 200);
                                 return;
                             }
                             res.status = 404;
                             res.set_content(document("Not Found", "<p>There is no such page.</p>"),
                                             "text/html; charset=utf-8");
                             journal->record("web", req, 404);
                         });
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
