/*
 * Turns the sandbox's journal, one JSON object to a line, into entries that tests can search.
 * Reading goes from a byte offset kept by the caller to the last complete line, and each line is
 * parsed leniently: missing or mistyped fields become empty values and do not reject the entry.
 */
#include "support/SandboxJournal.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace ostrel::testing {
namespace {

std::string text(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Values that are not strings are kept as their JSON text, so a number 5 is found as "5".
std::map<std::string, std::string> items(const nlohmann::json& object, const char* key) {
    std::map<std::string, std::string> found;
    const auto field = object.find(key);
    if (field == object.end() || !field->is_object())
        return found;
    for (const auto& [name, value] : field->items())
        found.emplace(name, value.is_string() ? value.get<std::string>() : value.dump());
    return found;
}

// Names are compared exactly, case included, so a header must be asked for as the journal spells
// it.
std::optional<std::string> lookUp(const std::map<std::string, std::string>& items, const std::string& name) {
    const auto found = items.find(name);
    return found == items.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

// "abcdef" becomes "****cdef", while "abcd" becomes "****".
std::string journalShown(const std::string& token) {
    return token.size() <= 4 ? "****" : "****" + token.substr(token.size() - 4);
}

std::optional<std::string> JournalEntry::queryItem(const std::string& name) const {
    return lookUp(query, name);
}

std::optional<std::string> JournalEntry::header(const std::string& name) const {
    return lookUp(headers, name);
}

std::optional<JournalEntry> journalEntry(std::string_view line) {
    const auto object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object())
        return std::nullopt;
    JournalEntry entry;
    entry.service = text(object, "service");
    entry.method = text(object, "method");
    entry.path = text(object, "path");
    entry.query = items(object, "query");
    entry.headers = items(object, "headers");
    entry.body = text(object, "body");
    const auto status = object.find("status");
    entry.status = status != object.end() && status->is_number_integer() ? status->get<int>() : 0;
    return entry;
}

std::vector<JournalEntry> readJournal(const QString& file, qint64& from) {
    std::vector<JournalEntry> entries;
    QFile journal(file);
    // When the file cannot be opened, `from` stays as it was and the next look tries again.
    if (!journal.open(QIODevice::ReadOnly) || !journal.seek(from))
        return entries;
    QByteArray written = journal.readAll();
    // With "{}\n{" the last newline is at 2, so three bytes are kept and `from` moves on by 3.
    // With no newline, -1 + 1 empties the buffer and `from` stays.
    written.truncate(written.lastIndexOf('\n') + 1);
    from += written.size();
    // The piece after the final newline is empty; it parses to no object and is dropped.
    for (const QByteArray& line : written.split('\n'))
        if (auto entry = journalEntry(std::string_view(line.constData(), static_cast<size_t>(line.size()))))
            entries.push_back(std::move(*entry));
    return entries;
}

} // namespace ostrel::testing
