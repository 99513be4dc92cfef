#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::testing {

/// One request the sandbox answered, as its journal records it. A request that a fault rule
/// answered in the service's place carries the service "faults".
struct JournalEntry {
    std::string service;
    std::string method;
    std::string path;
    std::map<std::string, std::string> query; ///< decoded
    std::map<std::string, std::string> headers;
    std::string body;
    int status = 0; ///< 0 for a connection reset before any answer

    std::optional<std::string> queryItem(const std::string& name) const;
    std::optional<std::string> header(const std::string& name) const;
};

/// How the journal shows a token it masks: "****" and its last four characters ("****" alone for
/// four or fewer). The whole tokens are in the sandbox's state (see SandboxProcess).
std::string journalShown(const std::string& token);

/// One line of the journal read; empty for a line that holds no JSON object.
std::optional<JournalEntry> journalEntry(std::string_view line);

/// The entries of a journal file's whole lines from byte `from` on; `from` moves past them, so that
/// a reader that looks again and again reads each line once. A line still being written is left for
/// the next look.
std::vector<JournalEntry> readJournal(const QString& file, qint64& from);

} // namespace ostrel::testing
