#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace sandbox::wexa {

/// The mail the preview-pass service "sends": kept in order, readable as a page for a person and as
/// JSON for a test. Nothing leaves the machine.
class Mailbox {
public:
    struct Mail {
        std::string to, from, subject, body, link;
        std::int64_t sent = 0;
    };
    void send(Mail mail);
    /// Newest first; all addresses when `to` is empty.
    std::vector<Mail> mails(const std::string& to) const;
    nlohmann::json json(const std::string& to) const;
    /// An HTML page of the mails, each with its link to follow.
    std::string page(const std::string& to) const;

private:
    mutable std::mutex m_mutex;
    std::vector<Mail> m_mails;
};

} // namespace sandbox::wexa
