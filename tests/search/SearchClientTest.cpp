/*
 * Sends searches to a sandbox server process and checks what the client makes of the replies:
 * hits, page numbers, picture addresses and errors. One process serves the whole suite, and
 * settings() builds the client's settings from its address. Requests run in the background while a
 * test blocks on a PoolAnswer. The tests reach AlgoliaApi directly through query(), except one
 * that goes through the service managers and gets back a page of shows.
 */
#include "api/ServiceManagers.h"

#include "support/PoolAnswer.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace ostrel {
namespace {

using testing::PoolAnswer;
using testing::SandboxProcess;
using testing::waitUntil;

class SearchClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox = new SandboxProcess(60); }
    static void TearDownTestSuite() {
        delete sandbox;
        sandbox = nullptr;
    }

    SearchIndexSettings settings() const {
        return {QUrl(QString::fromStdString(sandbox->url("/search/"))), QStringLiteral("SANDBOXSEARCH"),
                QStringLiteral("sandbox-pellam-search-key"), QStringLiteral("pellam_shows_dev")};
    }
    // Runs one search to its end and returns its result. The api object is local, so nothing may
    // still be using it when this returns.
    Result<AlgoliaDocument> query(const SearchIndexSettings& s, const std::string& text,
                                  std::uint64_t perPage = 20, std::uint64_t page = 0) {
        AlgoliaApi api(s, &pool);
        PoolAnswer<AlgoliaDocument> answer;
        api.searchIndex({text, perPage, page}, answer.handler());
        auto result = answer.wait();
        // Waiting for the pool after the answer gives a wrongly repeated callback time to arrive,
        // so that the count below would catch it.
        pool.waitForDone();
        EXPECT_EQ(answer.calls, 1);
        return result;
    }
    std::vector<std::string> titles(const std::string& text) {
        std::vector<std::string> out;
        auto doc = query(settings(), text);
        EXPECT_TRUE(doc.ok()) << text;
        // A failed search is recorded above and yields an empty list, so the caller carries on
        // without reading a missing document.
        if (doc)
            for (const auto& hit : doc->hits())
                out.push_back(hit["title"].get<std::string>());
        return out;
    }

    static SandboxProcess* sandbox;
    QThreadPool pool;
};
SandboxProcess* SearchClientTest::sandbox = nullptr;

TEST_F(SearchClientTest, FindsAShowByThePrefixItsTitleBeginsWithAndThroughATypo) {
    ASSERT_TRUE(sandbox->ok());
    // Pages count from zero: page 1 with 5 per page is the second five hits, which is why the
    // total must exceed 5.
    auto all = query(settings(), "a", 5, 1);
    ASSERT_TRUE(all.ok()) << all.error().description();
    EXPECT_EQ(all->page(), 1u);
    EXPECT_EQ(all->hitsPerPage(), 5u);
    EXPECT_GT(all->nbHits(), 5u);
    ASSERT_EQ(all->hits().size(), 5u);
    const std::string title = all->hits().front()["title"].get<std::string>();
    std::string word = title.substr(0, title.find(' '));
    // Five letters leave the three-letter prefix shorter than the word and give the swap below
    // room.
    ASSERT_GE(word.size(), 5u) << title;
    for (auto& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string typo = word;
    // Swaps the second and third letters, so "harbor" would become "hrabor".
    std::swap(typo[1], typo[2]);
    for (const std::string& text : {word.substr(0, 3), word, typo, word + " "}) {
        // titles() asks for 20 hits, so the show has to rank among the first 20 for each spelling.
        const auto found = titles(text);
        EXPECT_NE(std::find(found.begin(), found.end(), title), found.end()) << text << " for " << title;
    }
}

TEST_F(SearchClientTest, BuildsThePageOfShowsWithPicturesUnderTheImageBase) {
    RemoteServicesManager remote({"sandbox-pellam-content-api-key", "tests", "sid"},
                                 {sandbox->url("/api/v4.0.0/"), 300, QString()}, {}, settings());
    const QUrl images(QString::fromStdString(sandbox->url("/images/")));
    LocalServicesManager local(remote, [images] { return images; });
    PoolAnswer<ShowSearchPage> answer;
    // The request counts in shows, offset 20 and limit 20, while the index counts in pages, so
    // this is its page 1 of 20 hits. The reply must come back in offsets again.
    local.searchService().search(PageServiceRequest("search", {20, 20, 0}), "e", answer.handler());
    auto page = answer.wait();
    ASSERT_TRUE(page.ok()) << page.error().description();
    EXPECT_EQ(page->page.offset, 20u);
    EXPECT_EQ(page->page.limit, 20u);
    EXPECT_GT(page->page.totalCount, 20u);
    ASSERT_FALSE(page->value.empty());
    const ShowQo& show = page->value.front();
    EXPECT_FALSE(show.seriesName.empty());
    ASSERT_TRUE(show.wideScreenImageURL);
    EXPECT_TRUE(show.wideScreenImageURL->toString().startsWith(images.toString()))
        << show.wideScreenImageURL->toString().toStdString();
    EXPECT_EQ(page->originalRequest->page().offset, 20u);
}

TEST_F(SearchClientTest, RefusalsFailAsSearchErrors) {
    const struct {
        const char* name;
        SearchIndexSettings settings;
        std::string text;
    } cases[] = {
        {"wrong application id",
         {settings().serviceUrl, "OTHER", settings().apiKey, settings().indexName},
         "a"},
        {"another brand's key",
         {settings().serviceUrl, "SANDBOXSEARCH", "sandbox-ostrel-search-key", settings().indexName},
         "a"},
        {"unknown index",
         {settings().serviceUrl, "SANDBOXSEARCH", settings().apiKey, "pellam_films_dev"},
         "a"},
        {"index name leaving its segment",
         {settings().serviceUrl, "SANDBOXSEARCH", settings().apiKey, "../health"},
         "a"},
        {"query too long", settings(), std::string(1000, 'x')},
    };
    for (const auto& c : cases) {
        auto result = query(c.settings, c.text);
        // Stops the test here, because error() below is meaningful only for a failed result.
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().definition().code, ErrorCode::algoliaServiceError) << c.name;
        EXPECT_EQ(result.error().summary(), "Error searching an index") << c.name;
        EXPECT_NE(result.error().details().find("Index name: "), std::string::npos) << c.name;
    }
}

TEST_F(SearchClientTest, OddTextIsSearchedByItsWords) {
    for (const std::string& text : {std::string("\x01\x02\t"), std::string("\xF0\x9F\x93\xBA"),
                                    std::string("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D")}) {
        auto doc = query(settings(), text);
        ASSERT_TRUE(doc.ok()) << text;
        // Text without a match is a successful search with zero hits. It must neither fail nor
        // fall back to listing the whole index.
        EXPECT_EQ(doc->nbHits(), 0u) << text;
    }
    // Signs of a query language are no operators here: only the words count.
    auto injected = query(settings(), "\" OR * NEAR(");
    ASSERT_TRUE(injected.ok());
    // The "(" ends the word NEAR just as the trailing space does in the plain text, so both
    // searches look for the same two words.
    EXPECT_EQ(injected->nbHits(), query(settings(), "or near ")->nbHits());
}

} // namespace
} // namespace ostrel
