// The debug menu and its smaller tools, each on fakes of what it reads.

#include "screens/debug/CacheViewer.h"
#include "screens/debug/DebugController.h"
#include "screens/debug/DebugMenu.h"
#include "screens/debug/EndpointExplorer.h"
#include "screens/debug/MenuTools.h"

#include "content/model/ContentSchema.h"
#include "store/DataStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Returns the titles in row order, so a test can compare the whole list and catch a missing, extra
// or moved row at once.
std::vector<QString> titles(DebugTool& tool) {
    std::vector<QString> out;
    for (const DebugRow& row : tool.rows()->rows())
        out.push_back(row.title);
    return out;
}

TEST(DebugMenu, FactsAreReadEachTimeTheMenuComesBack) {
    // The source reads this variable by reference, so setting it later changes the provider's
    // answer without rebuilding the menu.
    std::optional<QString> ttl;
    std::vector<QString> opened;
    DebugMenuSources sources;
    sources.providerTtl = [&] { return ttl; };
    sources.version = "2.9";
    DebugActions actions;
    QObject* receiver = nullptr;
    actions.makeTool = [&](const QString& segue, QObject* from) -> std::unique_ptr<DebugTool> {
        // The segue is noted before the maker decides, so one it has no tool for still shows in
        // `opened`. A null tool means there is nothing to open.
        opened.push_back(segue);
        receiver = from;
        return segue == "LiveDebugSegue" ? std::make_unique<DebugTool>("Live") : nullptr;
    };
    int dismissed = 0;
    actions.dismiss = [&] { ++dismissed; };
    DebugController menu(sources, actions);
    DebugTool& root = *menu.current();
    const auto rows = titles(root);
    // Stops the test here on a shorter list, since the checks below index up to row 16.
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[0], "Vorn API");
    EXPECT_EQ(rows[5], "ZRK Conf: none");
    EXPECT_EQ(rows[16], "Force Crash");
    // `ttl` is still empty, and an absent provider lifetime reads as a text rather than as a blank
    // value.
    EXPECT_EQ(root.rows()->row(11)->value, "Not Authenticated");
    EXPECT_EQ(root.rows()->row(12)->value, "2.9");

    root.choose(11); // a value row does nothing
    EXPECT_TRUE(opened.empty());
    root.choose(9);
    // The depth counts the menu itself: 1 with nothing opened, 2 with Live on top.
    ASSERT_EQ(menu.depth(), 2);
    EXPECT_EQ(menu.current()->title(), "Live");
    root.choose(0); // no tool for it: nothing opens
    EXPECT_EQ(menu.depth(), 2);
    // Both segues reached the maker, in this order, so the second choice failed for want of a tool
    // and not because the row was inert.
    EXPECT_EQ(opened, (std::vector<QString>{"LiveDebugSegue", "VornAPISegue"}));
    EXPECT_EQ(receiver, &menu) << "a tool's late answers go with the screen";

    // Changed while Live covers the menu. Row 11 can show 7200 only if coming back reads the
    // sources again.
    ttl = "7200";
    menu.back();
    EXPECT_EQ(menu.depth(), 1);
    EXPECT_EQ(menu.current()->rows()->row(11)->value, "7200");
    menu.back(); // the menu itself stays
    EXPECT_EQ(menu.depth(), 1);
    EXPECT_EQ(dismissed, 0);
    // Leaving is separate from going back: `back()` at depth 1 called nothing, while `close()`
    // calls `dismiss` once.
    menu.close();
    EXPECT_EQ(dismissed, 1);
}

TEST(DebugMenu, AConfigurationStillLoadingIsNamedOnceItHasLoaded) {
    std::optional<QString> environment;
    std::vector<std::function<void()>> waiting;
    DebugMenuSources sources;
    sources.libraryEnvironment = [&] { return environment; };
    // Holds the task instead of running it, so the test decides when the library has loaded.
    sources.whenLibraryLoaded = [&](std::function<void()> task) { waiting.push_back(std::move(task)); };
    DebugController menu(sources, DebugActions{});
    EXPECT_EQ(titles(*menu.current())[5], "ZRK Conf: none");
    ASSERT_EQ(waiting.size(), 1u);

    // Set before the task runs, because the task takes no argument: the menu has to ask
    // `libraryEnvironment` again to learn the name.
    environment = "dev";
    waiting.front()();
    EXPECT_EQ(titles(*menu.current())[5], "ZRK Conf: dev");
    // A loaded configuration asks for no more.
    menu.current()->appear();
    // The fake never removes a task it has run, so a second registration would make this 2.
    EXPECT_EQ(waiting.size(), 1u);
}

// Plays the service's side of an `EndpointResult`: it keeps the callbacks handed to the request,
// and the tests call them later as the network or the model would.
class EndpointResultTest : public ::testing::Test {
protected:
    EndpointRequest request() {
        // A stored copy is delivered inside the call, before the URL is returned. The result must
        // therefore take data while it does not yet know the address for row 0.
        return [this](ServiceName name, auto onNewData, auto onModelError) {
            asked = name;
            newData = onNewData;
            modelError = onModelError;
            if (stored)
                onNewData(*stored, false);
            return std::string("http://127.0.0.1:4100/api/v4.0.0/videos");
        };
    }
    // Rows by index: 0 the URL, 1 the time taken, 2 the status, 3 whether the data is new, 4 the
    // body or an error text.
    QString shown(EndpointResult& result, int row) { return result.rows()->row(row)->value; }

    // Left empty, the request answers nothing until a test calls `newData` or `modelError`.
    std::optional<ServiceDebugData> stored;
    std::optional<ServiceName> asked;
    std::function<void(const ServiceDebugData&, bool)> newData;
    std::function<void(ServiceDebugDataError)> modelError;
    // A fixed clock at 1000 seconds: the time shown is the answer's own timestamp less 1000.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1000);
};

TEST_F(EndpointResultTest, StoredCopyFirstThenTheFreshAnswer) {
    // Stamped 900, which is 100 seconds before the clock. Its last member is true as in the
    // refused answer below, yet its status must not read ERROR.
    stored = ServiceDebugData{1, "videos", "{\"old\": 1}", 900.0, true};
    EndpointResult result(ServiceName::Videos, request(), [this] { return now; });
    EXPECT_EQ(asked, ServiceName::Videos);
    EXPECT_EQ(shown(result, 0), "http://127.0.0.1:4100/api/v4.0.0/videos");
    // The stored copy came before the request's time: no time, and no status either.
    EXPECT_EQ(shown(result, 1), "UNKNOWN");
    EXPECT_EQ(shown(result, 2), "UNKNOWN");
    EXPECT_EQ(shown(result, 3), "NO");
    EXPECT_EQ(shown(result, 4), "{\"old\": 1}");

    // 1000.7344 - 1000 = 0.7344, shown to three decimals as 0.734. The whole 2 seconds further
    // down keep one decimal, as 2.0.
    newData(ServiceDebugData{1, "videos", "{\"new\": 2}", 1000.7344, false}, true);
    EXPECT_EQ(shown(result, 1), "0.734 seconds");
    EXPECT_EQ(shown(result, 2), "OK");
    EXPECT_EQ(shown(result, 3), "YES");
    newData(ServiceDebugData{1, "videos", "Error: refused", 1002.0, true}, true);
    EXPECT_EQ(shown(result, 1), "2.0 seconds");
    EXPECT_EQ(shown(result, 2), "ERROR");

    // A model error replaces only the body text. What follows "ERROR: " is the enumerator's name
    // exactly as spelled.
    modelError(ServiceDebugDataError::peristenceError);
    EXPECT_EQ(shown(result, 4), "ERROR: peristenceError");
    EXPECT_EQ(shown(result, 1), "2.0 seconds"); // kept
}

TEST_F(EndpointResultTest, PlaceholdersUntilAnAnswerAndNoneAfterClosing) {
    // Held by pointer so that it can be destroyed while the fixture still holds its callbacks. A
    // late call must then not touch the dead object.
    auto result = std::make_unique<EndpointResult>(ServiceName::Schedules, request(), [this] { return now; });
    EXPECT_EQ(shown(*result, 4), "Waiting for data...");
    EXPECT_EQ(shown(*result, 3), "UNKNOWN");
    result.reset();
    newData(ServiceDebugData{1, "schedules", "{}", 1001.0, false}, true); // dropped, no crash
}

TEST(CacheViewer, AnEmptyStoreListsTheTwentyOneKindsInOrder) {
    // Built from the schema alone, so the store knows its kinds but holds no record. Each kind
    // must still get a row, with a count of 0.
    auto store = DataStore::openMemory(contentSchema());
    ASSERT_TRUE(store.ok());
    CacheViewerSources sources;
    sources.read = [&] { return readStoredKinds(*store.value(), contentSchema()); };
    CacheViewer viewer(sources);
    EXPECT_EQ(titles(viewer),
              (std::vector<QString>{"Clear Cache", "AuthWindow",       "Favorite",     "FavoriteCollection",
                                    "Image",       "MVPDError",        "MVPDProvider", "MVPDProviderDetail",
                                    "Page",        "Program",          "Schedule",     "ScheduleList",
                                    "Season",      "ServiceDebugData", "Show",         "ShowCollection",
                                    "Slide",       "SlideCollection",  "Video",        "VideoCollection",
                                    "Watch",       "WatchCollection"}));
    // Row 0 is the Clear Cache button, so the kinds start at 1.
    for (int row = 1; row < viewer.rows()->rowCount(); ++row)
        EXPECT_EQ(viewer.rows()->row(row)->value, "0") << row;
}

TEST(CacheViewer, ClearCacheReloadsAndADetailListsEveryRecord) {
    StoredKinds kinds{{"Favorite", {"Favorite (row 1)", "Favorite (row 2)"}}, {"Show", {}}};
    std::function<void(std::optional<QString>)> finish;
    CacheViewerSources sources;
    sources.read = [&] { return kinds; };
    // Keeps the completion callback, which leaves the clearing pending until the test finishes it.
    sources.clear = [&](std::function<void(std::optional<QString>)> done) { finish = std::move(done); };
    CacheViewer viewer(sources);
    EXPECT_EQ(titles(viewer), (std::vector<QString>{"Clear Cache", "Favorite", "Show"}));
    EXPECT_EQ(viewer.rows()->row(1)->value, "2");

    // The spy has to exist before the choice, as it records only signals sent after it is
    // connected.
    QSignalSpy opened(&viewer, &DebugTool::open);
    viewer.choose(1);
    ASSERT_EQ(opened.size(), 1);
    // The signal carries a bare pointer, so the receiver takes ownership; here the smart pointer
    // frees the detail.
    std::unique_ptr<DebugTool> detail(opened.at(0).at(0).value<DebugTool*>());
    // Four line breaks follow every record, the last one included.
    EXPECT_EQ(detail->rows()->row(0)->value, "Favorite (row 1)\n\n\n\nFavorite (row 2)\n\n\n\n");

    viewer.choose(0);
    // An empty `std::function` throws when called, so the test stops here if the button never
    // reached `clear`.
    ASSERT_TRUE(finish);
    EXPECT_FALSE(viewer.rows()->row(0)->enabled) << "one clearing at a time";
    // The store's content changes before the completion runs. Row 1 drops from 2 to 0 only because
    // the viewer reads the kinds again when told it is done.
    kinds = {{"Favorite", {}}, {"Show", {}}};
    finish(std::nullopt);
    EXPECT_TRUE(viewer.rows()->row(0)->enabled);
    EXPECT_EQ(viewer.rows()->row(1)->value, "0");
    EXPECT_EQ(viewer.status(), "");

    viewer.choose(0);
    // A text passed to the completion is the reason for failure and becomes the status; `nullopt`
    // meant success and left it empty.
    finish(QString("kept"));
    EXPECT_EQ(viewer.status(), "kept");
}

TEST(MenuTools, ProfileRowsFollowTheSignedInUser) {
    std::optional<ProfileFacts> user =
        ProfileFacts{"viewer", "viewer@ostrel.test", "active", 0, "abcdef123456", "u1"};
    int signOuts = 0;
    ProfileToolSources sources;
    sources.user = [&] { return user; };
    sources.mParticleId = [] { return std::optional<QString>("mp-1"); };
    sources.identityEnabled = [] { return true; };
    sources.signOut = [&] {
        ++signOuts;
        // Signing out empties the user that `sources.user` reads, so the tool has to build its
        // rows anew after the call.
        user.reset();
    };
    ProfileTool tool(sources);
    EXPECT_EQ(titles(tool),
              (std::vector<QString>{"mParticle ID:", "Username:", "Email:", "Account Status:",
                                    "Episode Count:", "Token:", "IDM ID:", "Sign Out", "Expire Token"}));
    // A count of zero is a value like any other and keeps its row.
    EXPECT_EQ(tool.rows()->row(4)->value, "0");
    // Twelve characters show as four stars and the last four. A token of just four shows stars
    // alone, since its last four would be all of it.
    EXPECT_EQ(tool.rows()->row(5)->value, "****3456");
    EXPECT_EQ(ProfileTool::maskedToken("abcd"), "****");
    tool.choose(7);
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(titles(tool), (std::vector<QString>{"mParticle ID:", "Sign Out", "Expire Token"}));
    // With the user rows gone, Sign Out has moved from row 7 to row 1 and is off.
    EXPECT_FALSE(tool.rows()->row(1)->enabled);
}

TEST(MenuTools, WithoutAProfileTheButtonsAreOffAndTheReasonStandsBelowThem) {
    struct Case {
        std::optional<QString> mParticleId;
        bool identityEnabled;
        std::vector<QString> rows;
    };
    // A known mParticle ID keeps both buttons and shows no reason. Without one the reason comes
    // last, and a disabled identity service also takes the Sign Out row away.
    const Case cases[] = {
        {QString("mp-1"), true, {"mParticle ID:", "Sign Out", "Expire Token"}},
        {QString("mp-1"), false, {"mParticle ID:", "Sign Out", "Expire Token"}},
        {std::nullopt, true, {"Sign Out", "Expire Token", "Not logged in to IDM Service"}},
        {std::nullopt, false, {"Expire Token", "IDM Service Disabled in App Config"}},
    };
    for (const Case& c : cases) {
        // `user` stays unset in every case: the tool must treat a source nobody filled in as
        // having no profile.
        ProfileToolSources sources;
        sources.mParticleId = [&c] { return c.mParticleId; };
        sources.identityEnabled = [&c] { return c.identityEnabled; };
        ProfileTool tool(sources);
        EXPECT_EQ(titles(tool), c.rows) << c.identityEnabled;
        for (const DebugRow& row : tool.rows()->rows()) {
            if (row.kind == DebugRowKind::button) {
                EXPECT_FALSE(row.enabled) << row.title.toStdString();
            }
        }
    }
}

TEST(MenuTools, LiveRowsPrintTheirValues) {
    LiveToolSources sources;
    sources.callsign = [] { return std::optional<QString>("WVLN"); };
    LiveTool tool(sources);
    EXPECT_EQ(tool.rows()->row(0)->value, "WVLN");
    EXPECT_EQ(tool.rows()->row(2)->value, "none");
    // Row 2 reads "none" after construction and turns to "false" only once the screen appears, so
    // both moments are checked.
    tool.appear();
    EXPECT_EQ(tool.rows()->row(2)->value, "false");
}

TEST(MenuTools, EstimatedStationTexts) {
    // The answer holds an error first and a station second. A missing lookup type leaves its label
    // with nothing after it, the trailing space included.
    EXPECT_EQ(
        LiveTool::answerText({std::nullopt, EstimatedStationAnswer::Station{"KOST", true, std::nullopt}}),
        "Callsign: KOST, tveRights: true, geoLookupType: ");
    EXPECT_EQ(LiveTool::answerText({std::nullopt, EstimatedStationAnswer::Station{"KOST", false, "zip"}}),
              "Callsign: KOST, tveRights: false, geoLookupType: zip");
    // Neither an error nor a station counts as an answer that could not be parsed.
    EXPECT_EQ(LiveTool::answerText({}), "Parse Error");
    EXPECT_EQ(LiveTool::answerText({QString("offline"), std::nullopt}), "Received error: offline");
}

TEST(MenuTools, ConfigurationChoiceFollowsTheId) {
    QString current = "zrk_prod_release_key";
    ConfigOverrideSources sources;
    sources.available = [] {
        // Two choices share the title "Test". Matching by title would check rows 1 and 2 together;
        // matching by id checks only row 2.
        return std::vector<LibraryConfigurationChoice>{
            {"zrk_prod_release_key", "Prod Release"}, {"dev-1", "Test"}, {"dev-2", "Test"}};
    };
    sources.currentId = [&] { return current; };
    // Writes what `currentId` reads, so the check mark moves only if the tool asks for the id
    // again after choosing.
    sources.choose = [&](const QString& id) { current = id; };
    ConfigOverrideTool tool(sources);
    EXPECT_TRUE(tool.rows()->row(0)->checked);
    tool.choose(2);
    EXPECT_FALSE(tool.rows()->row(1)->checked);
    EXPECT_TRUE(tool.rows()->row(2)->checked);
}

} // namespace
} // namespace ostrel
