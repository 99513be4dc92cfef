/*
 * Builds an in-memory FTS5 table of the active shows and answers queries from it. The constructor
 * fills the table and then copies its sorted vocabulary into m_terms; neither changes afterwards.
 * A search splits the query into words, turns each into the vocabulary terms that could stand for
 * it, and joins these into MATCH expressions: a wide one that decides which shows are found, and a
 * strict one that moves shows matching as typed to the front. Only the SQL part needs the mutex,
 * because the connection is shared between threads.
 */
#include "search/SearchIndex.h"

#include "content/Catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace sandbox::search {
namespace {

using nlohmann::json;

// Bounds the OR list one query word can grow to. The vocabulary is scanned in order, so terms past
// the cap are left out.
constexpr std::size_t kMostFuzzyTerms = 64;

/// The number of bytes of the UTF-8 sequence that starts with `lead`, and its code point.
std::size_t decode(const std::string& text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte counts as one.
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 1;
    // A sequence cut off by the end of the text is read as one bad byte, so the reads below stay
    // inside the string.
    if (at + length > text.size())
        length = 1;
    if (length == 1) {
        code = lead < 0x80 ? lead : 0xFFFD;
        return 1;
    }
    // The mask keeps the payload bits of the lead byte. For "é", 0xC3 0xA9, it leaves 3, and 3 <<
    // 6 | 0x29 gives 0xE9.
    code = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        // Only the lead byte is consumed here, so a valid character after a broken sequence is
        // still read.
        if ((byte(at + i) & 0xC0) != 0x80) {
            code = 0xFFFD;
            return 1;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return length;
}

/// Letters of the scripts the catalogue could hold; symbols, emoji and controls part words.
bool isWordCharacter(char32_t c) {
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // 0xD7 and 0xF7 are the multiplication and division signs. 0xFFFD lies outside these ranges,
    // so a bad byte ends a word.
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x6FF) ||
           (c >= 0x4E00 && c <= 0x9FFF);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

/// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : m_db(db) {
        check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr), db, sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the dumped hit may
        // be gone before step() runs.
        check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
              m_db, "bind");
    }
    void bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(m_stmt, index, value), m_db, "bind");
    }
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        check(rc, m_db, "step");
        return rc == SQLITE_ROW;
    }
    std::string text(int column) const {
        const auto* p = sqlite3_column_text(m_stmt, column);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }
    void reset() { sqlite3_reset(m_stmt); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

/// One hit as the search answer carries it; pictures are relative to the app's image base.
json hitFor(const content::Show& show) {
    const std::string n = std::to_string(show.index + 1);
    return {{"objectID", show.id},
            {"title", show.title},
            {"sortTitle", show.sortTitle},
            {"urlAlias", show.alias},
            {"longDescription", show.description},
            {"shortDescription", show.shortDescription},
            {"genres", json::array({show.genre})},
            {"category", show.category},
            {"tuneIn", show.tuneIn},
            {"featured", show.applyHighlight},
            {"images", {{"path", "artwork/image-show-" + n + "-key/landscape.widescreen.size350.x2.jpg"}}}};
}

/// A term of the index as an FTS5 string: terms hold no quotes, but a quote would be doubled.
std::string quoted(const std::string& term) {
    std::string out = "\"";
    for (char c : term) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// Joins FTS5 strings into one group, such as ("new" OR "news"). The parentheses matter because AND
// binds tighter than OR in FTS5.
std::string anyOf(const std::vector<std::string>& alternatives) {
    std::string out = "(";
    for (std::size_t i = 0; i < alternatives.size(); ++i)
        out += (i ? " OR " : "") + alternatives[i];
    return out + ")";
}

} // namespace

SearchIndex::SearchIndex(const std::vector<content::Show>& catalogue) {
    // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so m_mutex has to
    // serialise the searches.
    check(sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr),
          m_db, "open");
    check(sqlite3_exec(m_db,
                       "CREATE VIRTUAL TABLE shows USING fts5(title, genre, description, hit UNINDEXED, "
                       "tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3');"
                       "CREATE VIRTUAL TABLE terms USING fts5vocab(shows, 'row');",
                       nullptr, nullptr, nullptr),
          m_db, "schema");
    // Rows go in by sort title, so that equal ranks list alphabetically.
    std::vector<const content::Show*> shows;
    for (const auto& show : catalogue)
        if (show.active)
            shows.push_back(&show);
    std::stable_sort(shows.begin(), shows.end(),
                     [](const auto* a, const auto* b) { return a->sortTitle < b->sortTitle; });
    check(sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr), m_db, "begin");
    {
        Statement insert(m_db, "INSERT INTO shows(title, genre, description, hit) VALUES (?1, ?2, ?3, ?4)");
        for (const auto* show : shows) {
            insert.bind(1, show->title);
            insert.bind(2, show->genre);
            insert.bind(3, show->description + " " + show->shortDescription);
            // The answer's JSON is made once here and kept as text, so a search does not need the
            // catalogue.
            insert.bind(4, hitFor(*show).dump());
            insert.step();
            insert.reset();
        }
    }
    check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), m_db, "commit");
    // candidates() does a binary search on this list, so the byte order of ORDER BY must agree
    // with std::string's.
    Statement vocabulary(m_db, "SELECT term FROM terms ORDER BY term");
    while (vocabulary.step())
        m_terms.push_back(vocabulary.text(0));
}

SearchIndex::~SearchIndex() {
    sqlite3_close(m_db);
}

std::vector<std::string> SearchIndex::words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = decode(text, at, code);
        if (isWordCharacter(code)) {
            if (length == 1)
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
            else
                word.append(text, at, length);
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
        at += length;
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

// d[i][j] holds the distance between the first i bytes of a and the first j of b. Lengths are in
// bytes, so a letter outside ASCII can count as more than one edit.
int SearchIndex::editDistance(const std::string& a, const std::string& b) {
    // Optimal string alignment distance: Levenshtein plus the swap of two neighbours.
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // With the swap, "nwes" is one edit from "news" instead of two.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

SearchIndex::Candidates SearchIndex::candidates(const std::string& word, bool prefix) const {
    Candidates out;
    // In a sorted list the terms that start with word come first from this position on, so looking
    // at one term settles both cases.
    const auto first = std::lower_bound(m_terms.begin(), m_terms.end(), word);
    if (prefix && first != m_terms.end() && first->compare(0, word.size(), word) == 0)
        out.exact.push_back(quoted(word) + "*");
    else if (!prefix && first != m_terms.end() && *first == word)
        out.exact.push_back(quoted(word));
    // No word of the catalogue is longer than a few dozen letters; a longer one is no typo.
    const int allowed = word.size() > 40 ? 0 : word.size() >= 8 ? 2 : word.size() >= 4 ? 1 : 0;
    if (allowed == 0)
        return out;
    for (const auto& term : m_terms) {
        if (out.fuzzy.size() >= kMostFuzzyTerms)
            break;
        int distance = allowed + 1;
        // For "electoin" and the term "elections", starts of 7, 8 and 9 letters are tried;
        // "election" is one swap away, so the distance is 1. The subtraction cannot wrap, as a
        // word here has at least four bytes.
        if (prefix && term.size() + 1 >= word.size()) {
            // A word still being typed matches the start of a term, give or take a letter.
            for (std::size_t length = word.size() - 1; length <= word.size() + 1; ++length)
                if (term.size() >= length)
                    distance = std::min(distance, editDistance(word, term.substr(0, length)));
        } else if (term.size() + allowed >= word.size() && term.size() <= word.size() + allowed) {
            distance = editDistance(word, term);
        }
        // Distance 0 is left out because the exact list already covers it. A term skipped above
        // still has allowed + 1 and fails here.
        if (distance > 0 && distance <= allowed)
            out.fuzzy.push_back(quoted(term));
    }
    return out;
}

SearchPage SearchIndex::search(const std::string& query, std::uint64_t hitsPerPage,
                               std::uint64_t page) const {
    SearchPage result;
    const std::vector<std::string> queryWords = words(query);
    if (queryWords.empty())
        return result;
    // The last word is still being typed unless a space or a sign follows it.
    const bool lastIsPrefix = !query.empty() && isWordCharacter(static_cast<unsigned char>(query.back()));
    // any takes each word's exact and fuzzy terms, exact just those that match as typed. With only
    // the terms "late" and "news" in the index, the query "late nwes" gives ("late") AND ("news")
    // for any.
    std::string any, exact;
    bool everyWordExact = true;
    for (std::size_t i = 0; i < queryWords.size(); ++i) {
        Candidates c = candidates(queryWords[i], lastIsPrefix && i + 1 == queryWords.size());
        std::vector<std::string> all = c.exact;
        all.insert(all.end(), c.fuzzy.begin(), c.fuzzy.end());
        if (all.empty())
            return result; // every word must match
        any += (i ? " AND " : "") + anyOf(all);
        everyWordExact = everyWordExact && !c.exact.empty();
        if (!c.exact.empty())
            exact += (i ? " AND " : "") + anyOf(c.exact);
    }
    // An expression that lacks some words would put partial matches first, and could even begin
    // with AND, which FTS5 rejects.
    if (!everyWordExact)
        exact.clear();

    std::lock_guard lock(m_mutex);
    Statement count(m_db, "SELECT count(*) FROM shows WHERE shows MATCH ?1");
    count.bind(1, any);
    if (count.step())
        result.total = static_cast<std::uint64_t>(count.integer(0));
    // Pages count from 0: page 2 of 20 hits starts at offset 40. A page past the end still reports
    // the total.
    const std::uint64_t offset = page * hitsPerPage;
    if (offset >= result.total)
        return result;
    // typed is 1 for rows that also match the strict expression, and the CASE keeps an empty one
    // from being run as a query. bm25() gives better matches lower values, hence the ascending
    // order; its weights follow the column order, title first. rowid settles ties.
    Statement rows(m_db, "SELECT hit, CASE WHEN ?2 = '' THEN 0 ELSE rowid IN "
                         "(SELECT rowid FROM shows WHERE shows MATCH ?2) END AS typed "
                         "FROM shows WHERE shows MATCH ?1 "
                         "ORDER BY typed DESC, bm25(shows, 10.0, 3.0, 1.0, 0.0), rowid LIMIT ?3 OFFSET ?4");
    rows.bind(1, any);
    rows.bind(2, exact);
    rows.bind(3, static_cast<std::int64_t>(hitsPerPage));
    rows.bind(4, static_cast<std::int64_t>(offset));
    while (rows.step())
        result.hits.push_back(json::parse(rows.text(0)));
    return result;
}

} // namespace sandbox::search
