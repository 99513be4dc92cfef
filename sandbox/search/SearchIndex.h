#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox::content {
struct Show;
}

namespace sandbox::search {

/// One page of hits, in rank order, with the number of all matches.
struct SearchPage {
    std::vector<nlohmann::json> hits;
    std::uint64_t total = 0;
};

/// A full-text index of the active shows of a catalogue, in an SQLite FTS5 table held in memory. Titles
/// weigh more than genres, genres more than descriptions. The last word of a query matches as a
/// prefix (the viewer is still typing it); a word of four letters or more may have one typo, one of
/// eight or more two. Hits whose words all match as typed rank before those that needed a typo
/// forgiven. Safe to search from several threads at once.
class SearchIndex {
public:
    explicit SearchIndex(const std::vector<content::Show>& shows);
    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    SearchPage search(const std::string& query, std::uint64_t hitsPerPage, std::uint64_t page) const;

    /// The words of a text as the index keeps them: letters and digits, ASCII in lower case.
    static std::vector<std::string> words(const std::string& text);
    /// Edits (insertions, deletions, substitutions, swaps of neighbours) between two words.
    static int editDistance(const std::string& a, const std::string& b);

private:
    /// The index's terms that stand for one word of a query: exact (or by prefix), and with typos.
    struct Candidates {
        std::vector<std::string> exact;
        std::vector<std::string> fuzzy;
    };
    Candidates candidates(const std::string& word, bool prefix) const;

    sqlite3* m_db = nullptr;
    std::vector<std::string> m_terms; // every term of the index, sorted
    mutable std::mutex m_mutex;
};

} // namespace sandbox::search
