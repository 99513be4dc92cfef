/*
 * Keeps sent mails in memory and gives them back as a list, as JSON or as an HTML page. json() and
 * page() both read through mails(), so filter and order are the same in each form.
 */
#include "wexa/Mailbox.h"

#include "core/Clock.h"
#include "core/Text.h"

#include <algorithm>

namespace sandbox::wexa {

void Mailbox::send(Mail mail) {
    std::lock_guard lock(m_mutex);
    // Age is the place in this list, not the sent time.
    m_mails.push_back(std::move(mail));
}

std::vector<Mailbox::Mail> Mailbox::mails(const std::string& to) const {
    // mails() takes the lock itself, and the mutex is not recursive, so json() and page() must not
    // hold it when they call. They work on the returned copies.
    std::lock_guard lock(m_mutex);
    std::vector<Mail> out;
    for (auto it = m_mails.rbegin(); it != m_mails.rend(); ++it)
        if (to.empty() || it->to == to)
            out.push_back(*it);
    return out;
}

nlohmann::json Mailbox::json(const std::string& to) const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& m : mails(to))
        out.push_back({{"to", m.to},
                       {"from", m.from},
                       {"subject", m.subject},
                       {"body", m.body},
                       {"link", m.link},
                       {"sent", httpDate(m.sent)}});
    return {{"mails", out}};
}

std::string Mailbox::page(const std::string& to) const {
    std::string out =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sandbox mailbox</title></head>"
        "<body style=\"font-family: sans-serif; max-width: 40em; margin: 2em auto\">"
        "<h1>Sandbox mailbox</h1>";
    const auto all = mails(to);
    if (all.empty())
        out += "<p>No mail yet.</p>";
    for (const auto& m : all)
        out += "<article style=\"border-top: 1px solid #ccc; padding: 1em 0\"><p><b>" + html(m.subject) +
               "</b><br>From " + html(m.from) + " to " + html(m.to) + ", " + html(httpDate(m.sent)) +
               "</p><p>" + html(m.body) + "</p><p><a href=\"" + html(m.link) + "\">" + html(m.link) +
               "</a></p></article>";
    return out + "</body></html>";
}

} // namespace sandbox::wexa
