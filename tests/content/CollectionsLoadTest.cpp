/*
 * Loads the "home" collections through a real store and a canned service, and checks member order
 * and error reporting. load() starts the request, waits until one of its two callbacks has filled
 * an Outcome and returns that. A test sets up the canned answer, or the failing trigger, before it
 * calls load(), because the service answers from the current state of that object.
 */
#include "content/ContentFixture.h"

#include "content/ContentEnvironment.h"
#include "content/load/CollectionsOfCollections.h"

#include <sqlite3.h>

using namespace ostrel;

namespace {

/// Answers every collection-of-collections request with the same canned root.
class CannedCollections : public CollectionsService {
public:
    void getCollectionOfCollections(const std::string&, int,
                                    Completion<CollectionOfCollections> done) override {
        // Runs the completion before the call returns, so the caller must cope with an immediate
        // answer.
        done(answer);
    }
    void getParallelCollectionOfCollections(const std::string&, int,
                                            Completion<ParallelCollections> done) override {
        done(ParallelCollections{});
    }
    CollectionOfCollections answer;
};

class CollectionsLoadTest : public test::ContentStoreTest {
protected:
    void SetUp() override {
        ContentStoreTest::SetUp();
        // Needs the store that the base SetUp opens.
        slot = std::make_unique<StoreSlot>(store);
        ContentServices services;
        services.collections = &collections;
        env = std::make_unique<ContentEnvironment>(
            *slot, clock, services, [] { return ContentSettings{}; }, nullptr);
        // Show collections in an order that neither their ids nor their names follow.
        for (const char* id : {"m-zeta", "m-alpha", "m-mid"})
            collections.answer.children.push_back(CollectionDTO(id, id, "shows"));
    }
    // Filled by whichever callback ran; both fields stay empty if the wait ran out.
    struct Outcome {
        CollectionsPointer collections;
        std::optional<AppError> error;
    };
    Outcome load() {
        std::optional<Outcome> out;
        CollectionsOfCollections::loadCollections(
            *env, "home",
            [&](CollectionsPointer p) {
                out = Outcome{p, std::nullopt};
            },
            [&](const AppError& e) {
                out = Outcome{nullptr, e};
            });
        EXPECT_TRUE(test::runUntil([&] { return out.has_value(); }));
        return out.value_or(Outcome{});
    }
    /// Makes every later insert of a collection member fail, as a full disk would.
    void breakMemberWrites() {
        // A second connection to the same file. The trigger is stored in the database itself, so
        // it also fires for inserts made through the store's own connection.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath("content.sqlite").toUtf8().constData(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db,
                                    "CREATE TRIGGER member_write_fails BEFORE INSERT ON Collection "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                                    nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Members are destroyed in reverse order, so env goes before the slot, service and clock it
    // was given.
    ManualClock clock;
    CannedCollections collections;
    std::unique_ptr<StoreSlot> slot;
    std::unique_ptr<ContentEnvironment> env;
};

TEST_F(CollectionsLoadTest, MembersComeBackInTheRootsOrderFreshAndOnTheNextLoad) {
    const std::vector<std::string> expected{"m-zeta", "m-alpha", "m-mid"};
    auto ids = [](const CollectionsPointer& p) {
        std::vector<std::string> out;
        for (const auto& m : p->collections())
            out.push_back(m.id.value_or(""));
        return out;
    };
    auto first = load();
    ASSERT_TRUE(first.collections) << first.error->description();
    EXPECT_EQ(ids(first.collections), expected);

    // A later answer with the order changed by the editors is delivered in its new order.
    std::swap(collections.answer.children.front(), collections.answer.children.back());
    // The clock moves on first; the second load must bring the swapped order, not the one stored
    // by the first.
    clock.advance(60000);
    auto second = load();
    ASSERT_TRUE(second.collections) << second.error->description();
    EXPECT_EQ(ids(second.collections), (std::vector<std::string>{"m-mid", "m-alpha", "m-zeta"}));
}

TEST_F(CollectionsLoadTest, AFailedWriteOfMembersIsADataModelErrorNotAnEmptySuccess) {
    // The service still answers with all three members; the store write is what fails, and load()
    // must report it through the error callback.
    breakMemberWrites();
    auto outcome = load();
    EXPECT_FALSE(outcome.collections);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), ErrorCode::dataModelError);
}

} // namespace
