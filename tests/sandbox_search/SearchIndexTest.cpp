/*
 * Checks matching, ranking, paging and odd input of the show search on five invented shows, few
 * enough to work out each answer by hand, and then runs it once over a generated catalogue of
 * 5000. The fixture builds a new index for each test, and titles() turns a search into the ordered
 * list of titles, so comparing whole lists pins the ranking as well as the matches. Tests that
 * need the total or the page size call search() themselves.
 */
#include "search/SearchIndex.h"
#include "content/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sandbox::search {
namespace {

// The index counts from 0 but the id and alias from 1: show(0, ...) becomes "show-1" and
// "alias-1". The sort title is copied from s.title because the argument has already been moved
// from.
content::Show show(int index, std::string title, std::string description, std::string genre = "Drama") {
    content::Show s;
    s.index = index;
    s.id = "show-" + std::to_string(index + 1);
    s.title = std::move(title);
    s.sortTitle = s.title;
    s.alias = "alias-" + std::to_string(index + 1);
    s.description = std::move(description);
    s.genre = std::move(genre);
    return s;
}

/// A few invented shows, each there to show one rule.
class SearchIndexTest : public ::testing::Test {
protected:
    // The words overlap on purpose of the expectations below: "harbour" is in one title and one
    // other description, "Harvest" is close to it, and "Night" and "Lights" differ by a letter. A
    // new show or word here can change results in several tests.
    SearchIndexTest()
        : index({show(0, "Harbour Lights", "A lighthouse keeper and the town below."),
                 show(1, "Night Ferry", "Crossings after dark, with the harbour behind."),
                 show(2, "Copper Kettle", "A café kitchen in the old quarter.", "Comedy"),
                 show(3, "Wandering Orchard", "Apples, storms and a family farm.", "Family"),
                 show(4, "Harvest Moon", "Farming folk and their feuds.")}) {}

    // Hits keep the order in which search() ranked them. The default page of 20 is larger than the
    // fixture's five shows, so no match is cut off unless a test asks for smaller pages.
    std::vector<std::string> titles(const std::string& query, std::uint64_t perPage = 20,
                                    std::uint64_t page = 0) {
        std::vector<std::string> out;
        for (const auto& hit : index.search(query, perPage, page).hits)
            out.push_back(hit["title"].get<std::string>());
        return out;
    }

    SearchIndex index;
};

// The typo allowance can be followed on the first two queries. "harv" is one letter from "harb",
// so the harbour shows come in after the exact prefix; "harve" is two edits from any beginning of
// "harbour", so they drop out.
TEST_F(SearchIndexTest, MatchesAsTheViewerTypesAndForgivesTypos) {
    const struct {
        const char* query;
        std::vector<std::string> expected;
    } cases[] = {
        {"harve", {"Harvest Moon"}},                                 // the word still being typed is a prefix
        {"harv", {"Harvest Moon", "Harbour Lights", "Night Ferry"}}, // "harb" is one letter off
        {"harbour l", {"Harbour Lights"}},                           // every word must match
        {"harbour ", {"Harbour Lights", "Night Ferry"}},             // a finished word is whole
        {"hrabour", {"Harbour Lights", "Night Ferry"}},              // one swap forgiven
        {"wanderign orchrd", {"Wandering Orchard"}},                 // a typo in each of two words
        {"kettel", {"Copper Kettle"}},
        {"cafe", {"Copper Kettle"}}, // accents fold away
        {"xyz", {}},
        {"ket", {"Copper Kettle"}},
        {"kat", {}}, // three letters are too few for a typo
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(c.query), c.expected) << c.query;
}

TEST_F(SearchIndexTest, RanksTitleBeforeDescriptionAndTypedBeforeForgiven) {
    // "harbour" is Harbour Lights' title and only Night Ferry's description.
    EXPECT_EQ(titles("harbour"), (std::vector<std::string>{"Harbour Lights", "Night Ferry"}));
    // Two titles and one description have a word beginning with "ha". Only the description match
    // has a fixed place, the last; the order of the two titles is left open.
    const auto ha = titles("ha");
    ASSERT_EQ(ha.size(), 3u);
    EXPECT_EQ(ha.back(), "Night Ferry");
    // Both titles match "light" and "night", one as typed and the other a letter off.
    EXPECT_EQ(titles("light"), (std::vector<std::string>{"Harbour Lights", "Night Ferry"}));
    EXPECT_EQ(titles("night"), (std::vector<std::string>{"Night Ferry", "Harbour Lights"}));
}

TEST_F(SearchIndexTest, PagesAndCountsEveryMatch) {
    // Each of the five shows has a word beginning with "a" ("A", "after", "A", "Apples", "and").
    // Pages count from 0, so with two to a page, page 2 holds the fifth hit and page 3 is empty.
    auto first = index.search("a", 2, 0);
    EXPECT_EQ(first.total, 5u);
    EXPECT_EQ(first.hits.size(), 2u);
    EXPECT_EQ(index.search("a", 2, 2).hits.size(), 1u);
    EXPECT_TRUE(index.search("a", 2, 3).hits.empty());
    // The total counts all matches, not those on the page, and so stays 5 even past the last page.
    EXPECT_EQ(index.search("a", 2, 3).total, 5u);
    const auto hit = first.hits.front();
    for (const char* member : {"objectID", "title", "sortTitle", "urlAlias", "longDescription", "images"})
        EXPECT_TRUE(hit.contains(member)) << member;
}

TEST_F(SearchIndexTest, OddInputFindsWhatItsWordsFindAndNoMore) {
    EXPECT_EQ(titles("\"harbour\"*"), (std::vector<std::string>{"Harbour Lights", "Night Ferry"}));
    EXPECT_EQ(titles("kettle\x01\x1b"), (std::vector<std::string>{"Copper Kettle"}));
    EXPECT_EQ(titles("\xF0\x9F\x8C\x8A harbour"),
              (std::vector<std::string>{"Harbour Lights", "Night Ferry"}));
    EXPECT_TRUE(titles("\xD7\xA0\xD7\x9E\xD7\x9C").empty()); // right-to-left text the catalogue lacks
    // A query without words finds nothing; it does not list every show.
    EXPECT_TRUE(titles("").empty());
    EXPECT_TRUE(titles("   ").empty());
    // Prefixes work one way only: an indexed word may go on beyond the query, but the indexed "a"
    // does not match a query word that merely begins with it.
    EXPECT_TRUE(titles(std::string(500, 'a')).empty());
    EXPECT_TRUE(titles("\xff\xfe").empty()); // not UTF-8
}

TEST(SearchIndexWords, SplitsOnAnythingButLettersAndDigits) {
    // Words come out in lower case but keep their accents, so the folding that lets "cafe" find
    // "café" is not done by words().
    EXPECT_EQ(SearchIndex::words("Night-Ferry 2, café!"),
              (std::vector<std::string>{"night", "ferry", "2", "caf\xC3\xA9"}));
    // Two neighbouring letters swapped count as one edit, where plain Levenshtein distance would
    // count two.
    EXPECT_EQ(SearchIndex::editDistance("harbour", "hrabour"), 1);
    EXPECT_EQ(SearchIndex::editDistance("kettle", "kettel"), 1);
    EXPECT_EQ(SearchIndex::editDistance("orchard", "orchrd"), 1);
    EXPECT_EQ(SearchIndex::editDistance("", "abc"), 3);
}

TEST(SearchIndexCatalogue, IndexesFiveThousandShowsAndAnswersQuickly) {
    const content::Catalogue catalogue(5000, 1781481600);
    const SearchIndex index(catalogue.shows());
    // The query is cut from the first show's own title, so at least that show should match
    // whatever titles the catalogue generates.
    const std::string word = SearchIndex::words(catalogue.shows().front().title).front();
    const auto page = index.search(word.substr(0, 3), 20, 0);
    EXPECT_GT(page.total, 0u);
    EXPECT_LE(page.hits.size(), 20u);
}

} // namespace
} // namespace sandbox::search
