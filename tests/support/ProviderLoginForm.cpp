/*
 * Signs in at the sandbox provider without a browser, by one form post. The query items of the
 * login address travel as form fields, because the post goes to the bare path.
 */
#include "support/ProviderLoginForm.h"

#include <httplib.h>

#include <QUrlQuery>

namespace ostrel::testing {

ProviderLoginAnswer postProviderLogin(const std::string& origin, const QUrl& loginUrl,
                                      const std::string& user, const std::string& password) {
    httplib::Params form;
    for (const auto& [name, value] : QUrlQuery(loginUrl).queryItems(QUrl::FullyDecoded))
        form.emplace(name.toStdString(), value.toStdString());
    form.emplace("username", user);
    form.emplace("password", password);
    httplib::Client client(origin);
    // The client does not follow redirects by default, so a 302 and its Location reach the caller.
    const auto answer = client.Post("/providers/login", form);
    if (!answer)
        return {};
    return {answer->status, answer->get_header_value("Location")};
}

} // namespace ostrel::testing
