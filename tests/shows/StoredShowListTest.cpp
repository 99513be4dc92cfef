/*
 * Runs the show list on a real store file in a temporary folder, with a fake service as the
 * server. Each Launch opens the file, builds the content environment on it and makes the model
 * from that, as one run of the app. Two launches on one path show what survives in the file, and
 * clearing the fake's pages between them takes the server away. Answers come through the event
 * loop, so load() has to wait for them.
 */
#include "store/Waiting.h"

#include "content/ContentEnvironment.h"
#include "content/model/ContentSchema.h"
#include "foundation/ErrorDefinitions.h"
#include "screens/shows/StoredShowList.h"
#include "store/DataStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// Answers every load with its pages, or fails when it has none.
class PagedShows : public ShowsService {
public:
    // Each load delivers the whole list, in order, before the call returns. Emptying it makes
    // later loads fail.
    std::vector<AvailableShowsPage> pages;
    int loads = 0;
    void getShow(const std::string&, Completion<ShowDetail>) override {}
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>&, Completion<FavoriteShows>) override {}
    void getAvailableShows(std::optional<std::string>, std::map<std::string, ShowFilterValue>,
                           PageHandler<AvailableShowsPage> onPage) override {
        ++loads;
        if (pages.empty())
            return onPage(AllErrorDefinitions::serviceAPIError.makeError("The network is unreachable"));
        for (const auto& page : pages)
            onPage(page);
    }
    void getShowsFromCollectionByName(const std::string&, Completion<NamedCollectionShows>) override {}
};

ShowDTO show(const std::string& name, const std::string& category) {
    ShowDTO dto;
    dto.id = "id-" + name;
    dto.shortTitle = name;
    dto.sortTitle = name;
    dto.urlAlias = name;
    dto.category = category;
    dto.active = true;
    return dto;
}

std::vector<std::string> names(const ShowTileList& tiles) {
    std::vector<std::string> out;
    for (const auto& t : tiles)
        out.push_back(t.name);
    return out;
}

/// One run of the app over the store file, with the show list on the store.
struct Launch {
    Launch(const QString& path, Clock& clock, PagedShows& shows)
        : slot(DataStore::openFile(path, contentSchema()).value())
        , env(slot, clock, ContentServices{nullptr, &shows}, [] { return ContentSettings{}; }, {})
        , model(storedShowList(env)) {
        QObject::connect(&model, &ShowListingViewModel::modelDidFailToLoad, [this] { ++failures; });
    }
    // Runs before the members are destroyed, so pending store work ends while the environment and
    // model still exist.
    ~Launch() { slot->drain(); }
    /// Loads until that many shows are listed or the load fails.
    void load(size_t expected) {
        // A failure also ends the wait, so a count that is never reached does not hang the test.
        // The failure count is not reset, so after one failure a further load would not wait.
        model.loadAllShows();
        test::runUntil([&] { return model.allShowCellModels().size() == expected || failures > 0; });
        test::settle();
    }
    // The order matters: the environment is built from the slot and the model from the
    // environment, and they are destroyed in reverse.
    StoreSlot slot;
    ContentEnvironment env;
    ShowListingViewModel model;
    int failures = 0;
};

using Names = std::vector<std::string>;

TEST(StoredShowListTest, TheServersPagesAreStoredAndTheNextLaunchListsThemOffline) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite");
    ManualClock clock;
    PagedShows shows;
    AvailableShowsPage first, second;
    first.shows = {show("Alder Road", "Current"), show("Brine", "Classic")};
    second.shows = {show("Cobble Hill", "Current")};
    second.isComplete = true;
    shows.pages = {first, second};
    {
        Launch app(path, clock, shows);
        app.load(3);
        EXPECT_EQ(names(app.model.allShowCellModels()), (Names{"Alder Road", "Brine", "Cobble Hill"}));
        EXPECT_EQ(names(app.model.currentShowCellModels()), (Names{"Alder Road", "Cobble Hill"}));
        EXPECT_EQ(app.failures, 0);
    }
    shows.pages.clear(); // the content API is down
    // The clock has not moved since the first launch, so the stored list is still fresh. An
    // unchanged count proves that the second launch did not even try the server.
    const int loads = shows.loads;
    Launch app(path, clock, shows);
    app.load(3);
    EXPECT_EQ(names(app.model.allShowCellModels()), (Names{"Alder Road", "Brine", "Cobble Hill"}));
    EXPECT_EQ(names(app.model.classicShowCellModels()), (Names{"Brine"}));
    EXPECT_EQ(app.failures, 0);
    EXPECT_EQ(shows.loads, loads); // a fresh stored list is not refreshed
}

TEST(StoredShowListTest, WithNothingStoredAFailedLoadSaysSo) {
    QTemporaryDir dir;
    ManualClock clock;
    PagedShows shows;
    Launch app(dir.filePath("store.sqlite"), clock, shows);
    // One show is expected but none can come; the wait ends through the failure.
    app.load(1);
    EXPECT_TRUE(app.model.failed());
    EXPECT_EQ(app.failures, 1);
    EXPECT_TRUE(app.model.allShowCellModels().empty());
}

} // namespace
} // namespace ostrel
