/*
 * Checks a SQLite record store with a small model: round trips, filters, references and join
 * tables, the writer and its completions, expiring reads, saves, and how a store file is chosen or
 * replaced. Write blocks run on a writer thread, their completions come back through the GUI
 * thread's event loop, and the checks read through mainContext() once the write is known to be
 * done. StoreTest opens one file in a temporary folder for each test. StoreCreationTest leaves
 * that to createDataStore(), which numbers the files and keeps the number in the defaults.
 */
#include "store/Waiting.h"

#include "store/Records.h"
#include "store/StoreSlot.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <utility>

using namespace ostrel;

namespace {

// A small model of its own: authors, notes that point at them, and ordered tags.
struct Author {
    // Zero until insert() fills it in, so an author has to be inserted before its row can be
    // copied into a note.
    RowId row = 0;
    std::optional<std::string> name;
    static const Entity<Author>& entity();
};
// An empty optional means the value is absent, which differs from false or an empty list. The
// tests fill notes by position, as in {0, "p", std::nullopt, true} for a pinned one, so a change
// in the order of the fields changes what they set.
struct Note {
    RowId row = 0;
    std::optional<std::string> title;
    std::optional<double> timestamp;
    std::optional<bool> pinned;
    std::optional<std::vector<std::string>> words;
    std::optional<RowId> author;
    std::optional<RowId> cover;
    static const Entity<Note>& entity();
};
struct Tag {
    RowId row = 0;
    std::optional<std::string> label;
    static const Entity<Tag>& entity();
};

// Built on the first call and kept until the process ends, so the schema can hold its address.
const Entity<Author>& Author::entity() {
    static const Entity<Author> e("Author", {attribute("name", &Author::name, true)});
    return e;
}
// The two references behave differently. Deleting an author deletes the notes that point at it,
// while deleting a cover tag only clears the field. A note also owns its cover: when it moves to
// another one, the old tag is deleted.
const Entity<Note>& Note::entity() {
    static const Entity<Note> e(
        "Note", {attribute("title", &Note::title), attribute("timestamp", &Note::timestamp),
                 attribute("pinned", &Note::pinned), attribute("words", &Note::words),
                 reference("author", &Note::author, &entityOf<Author>, OnTargetDelete::cascade),
                 reference("cover", &Note::cover, &entityOf<Tag>, OnTargetDelete::clear, true)});
    return e;
}
const Entity<Tag>& Tag::entity() {
    static const Entity<Tag> e("Tag", {attribute("label", &Tag::label)});
    return e;
}
// Membership lives in a join table, apart from the cover reference, so a tag can be a note's cover
// without being one of its members.
const Link& noteTags() {
    static const Link l("Note_tags", &entityOf<Note>, &entityOf<Tag>);
    return l;
}
// The 1 is the model version. A file written under another version is not opened with this schema,
// which the creation tests use to make a store unusable.
const Schema& schema() {
    static const Schema s{1, {&Author::entity(), &Note::entity(), &Tag::entity()}, {&noteTags()}};
    return s;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened = DataStore::openFile(dir.filePath("test.sqlite"), schema());
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // store without checking it.
        ASSERT_TRUE(opened.ok()) << opened.error().description();
        store = opened.value();
    }

    // Runs a block on the writer and waits for its completion on the GUI thread.
    template <typename R> Result<R> writeAndWait(std::function<R(Context&)> block) {
        // Stays empty until the completion has run. The wait below turns the event loop on this
        // thread, without which the completion could not arrive, and it lets blocks refer to the
        // caller's local variables.
        std::optional<Result<R>> out;
        store->write<R>(std::move(block), [&](Result<R> r) { out.emplace(std::move(r)); });
        EXPECT_TRUE(test::runUntil([&] { return out.has_value(); }));
        return std::move(*out);
    }

    // Declared before the store and so destroyed after it: the fixture lets go of the store before
    // the folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<DataStore> store;
};

TEST_F(StoreTest, RecordsRoundTripWithAbsentValuesKeptApartFromFalseAndEmpty) {
    auto written = writeAndWait<RowId>([](Context& c) {
        Author a{0, "Mara Quell"};
        c.insert(a);
        // The word list is present but empty and pinned is false, while the blank note below
        // leaves both out. The checks tell the two notes apart.
        Note n{0, "First", 1798761600.25, false, std::vector<std::string>{}, a.row, std::nullopt};
        c.insert(n);
        Note blank;
        c.insert(blank);
        return n.row;
    });
    ASSERT_TRUE(written.ok());
    auto& main = store->mainContext();
    const auto note = main.get<Note>(written.value());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title, "First");
    EXPECT_EQ(note->timestamp, 1798761600.25); // REAL, unrounded
    EXPECT_EQ(note->pinned, false);
    ASSERT_TRUE(note->words);
    EXPECT_TRUE(note->words->empty());
    const auto blank = main.first<Note>(Filter::of<Note>().isNull("title"));
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->pinned.has_value());
    EXPECT_FALSE(blank->words.has_value());
    // False is stored as 0 and an absent value as NULL, which an equality test does not match, so
    // the blank note is not counted.
    EXPECT_EQ(main.count<Note>(Filter::of<Note>().eq("pinned", std::int64_t(0))), 1);
}

TEST_F(StoreTest, FilterValuesAreBoundAndNeverChangeTheStatement) {
    // Pasted into the statement, the quotes in this title would end the literal and the rest would
    // be read as conditions. As a bound value it is plain text and equals exactly one title.
    const std::string hostile = "x\" OR 1=1 OR \"a\" = \"a') AND (title";
    ASSERT_TRUE(writeAndWait<bool>([&](Context& c) {
                    Note a{0, hostile};
                    Note b{0, "other"};
                    c.insert(a);
                    c.insert(b);
                    return true;
                }).ok());
    auto& main = store->mainContext();
    EXPECT_EQ(main.fetch<Note>(Filter::of<Note>().eq("title", hostile)).size(), 1u);
    EXPECT_EQ(main.fetch<Note>(Filter::of<Note>().eq("title", std::string("x"))).size(), 0u);
    // A column name cannot be bound as a value, so the filter accepts only names the entity knows
    // and throws for others while it is being built.
    EXPECT_THROW(Filter::of<Note>().eq("title = title OR 1", std::string("x")), std::logic_error);
}

TEST_F(StoreTest, ReferencesAndJoinTablesKeepThemselvesConsistent) {
    struct Rows {
        RowId author, note, cover, t1, t2;
    };
    auto rows = writeAndWait<Rows>([](Context& c) {
                    Author a{0, "Ilse Brandt"};
                    c.insert(a);
                    Tag cover{0, "cover"}, t1{0, "one"}, t2{0, "two"};
                    c.insert(cover);
                    c.insert(t1);
                    c.insert(t2);
                    Note n{0, "n"};
                    n.author = a.row;
                    n.cover = cover.row;
                    c.insert(n);
                    // Order is kept and a repeated row counts once, at its first place: {t2, t1,
                    // t2} is read back as {t2, t1}.
                    c.setMembers(noteTags(), n.row, {t2.row, t1.row, t2.row});
                    return Rows{a.row, n.row, cover.row, t1.row, t2.row};
                }).value();
    auto& main = store->mainContext();
    EXPECT_EQ(main.members(noteTags(), rows.note), (std::vector<RowId>{rows.t2, rows.t1}));
    EXPECT_EQ(
        main.fetch<Note>(Filter::of<Note>().referenceEq("author", "name", std::string("Ilse Brandt"))).size(),
        1u);
    EXPECT_EQ(main.count<Tag>(Filter::of<Tag>().notMember(noteTags())), 1); // only the cover

    // Moving the cover releases the old one; deleting a tag leaves the join table clean;
    // deleting the author takes its notes along.
    ASSERT_TRUE(writeAndWait<bool>([&](Context& c) {
                    // This is a copy of the record; the new cover reaches the database only
                    // through update().
                    auto n = *c.get<Note>(rows.note);
                    n.cover = rows.t1;
                    c.update(n);
                    c.remove<Tag>(rows.t2);
                    return true;
                }).ok());
    EXPECT_FALSE(main.get<Tag>(rows.cover));
    // With t2 deleted, only t1 is left. Becoming the cover did not end its membership.
    EXPECT_EQ(main.members(noteTags(), rows.note), (std::vector<RowId>{rows.t1}));
    ASSERT_TRUE(writeAndWait<bool>([&](Context& c) {
                    c.remove<Author>(rows.author);
                    return true;
                }).ok());
    EXPECT_EQ(main.count<Note>(), 0);
    // The note went with its author, and its rows in the join table went with the note.
    EXPECT_EQ(main.memberCount(noteTags(), rows.note), 0);
}

TEST_F(StoreTest, NestedReferrerFiltersSelectRecordsNothingPointsAt) {
    auto rows = writeAndWait<std::vector<RowId>>([](Context& c) {
                    Author lonely{0, "lonely"}, pinnedOnly{0, "pinned"}, plain{0, "plain"};
                    c.insert(lonely);
                    c.insert(pinnedOnly);
                    c.insert(plain);
                    Note p{0, "p", std::nullopt, true};
                    p.author = pinnedOnly.row;
                    Note q{0, "q", std::nullopt, false};
                    q.author = plain.row;
                    c.insert(p);
                    c.insert(q);
                    return std::vector<RowId>{lonely.row, pinnedOnly.row, plain.row};
                }).value();
    Filter pinned = Filter::of<Note>().eq("pinned", std::int64_t(1));
    // The inner filter picks the notes that count as referrers. "lonely" has no note and "plain"
    // only an unpinned one, so both are selected; "pinned" has a matching note and is left out.
    auto noPinnedNote = store->mainContext().fetch<Author>(Filter::of<Author>().noReferrers(pinned, "author"),
                                                           Sort{"name", true});
    ASSERT_EQ(noPinnedNote.size(), 2u);
    EXPECT_EQ(noPinnedNote[0].name, "lonely");
    EXPECT_EQ(noPinnedNote[1].name, "plain");
}

TEST_F(StoreTest, AFailedWriteRollsBackAndReportsOnTheGuiThread) {
    auto result = writeAndWait<bool>([](Context& c) -> bool {
        Note n{0, "never"};
        c.insert(n);
        // Thrown after the insert to show that the block is one transaction: the note is undone,
        // and the exception comes back as the error of the result.
        throw StoreFailure(SQLITE_CONSTRAINT, "refused");
    });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), ErrorCode::dataModelError);
    EXPECT_EQ(store->mainContext().count<Note>(), 0);

    // Completions arrive on the GUI thread in the order the writes were queued.
    std::vector<int> order;
    bool onGui = true;
    // The completions run after this loop has ended, so each takes its own copy of i.
    for (int i = 0; i < 5; ++i)
        store->write([](Context&) {},
                     [&, i](Result<void>) {
                         onGui = onGui && QThread::currentThread() == qApp->thread();
                         // Needs no lock, because the completions run on the same thread that
                         // reads the list.
                         order.push_back(i);
                     });
    ASSERT_TRUE(test::runUntil([&] { return order.size() == 5; }));
    EXPECT_TRUE(onGui);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(StoreTest, AnAnswerReachesItsReceiverOnlyWhileItExists) {
    // Gone while its write runs: the writer finishes the write only once the receiver is deleted.
    std::atomic<bool> receiverGone = false;
    int answers = 0;
    auto during = std::make_unique<QObject>();
    store->write(
        [&](Context&) {
            // Holds the write open until the test has deleted the receiver, so the answer cannot
            // be ready any earlier.
            while (!receiverGone)
                QThread::msleep(1);
        },
        [&](Result<void>) { ++answers; }, during.get());
    // The receiver has to go before the flag is set; the other way round, the write could finish
    // while it still exists.
    during.reset();
    receiverGone = true;
    store->drain();
    // Gone once its answer is on its way to the GUI thread.
    auto after = std::make_unique<QObject>();
    store->write([](Context&) {}, [&](Result<void>) { ++answers; }, after.get());
    // Returns when the write is done, with its answer still waiting in the event loop. The
    // receiver is deleted before events run, and the answer must then be dropped.
    store->drain();
    after.reset();
    test::settle();
    EXPECT_EQ(answers, 0);
    // Still there: it hears.
    QObject present;
    store->write([](Context&) {}, [&](Result<void>) { ++answers; }, &present);
    EXPECT_TRUE(test::runUntil([&] { return answers == 1; }));
}

TEST_F(StoreTest, ExpirableReadsServeOnlyFreshRecordsAndDeleteExpiredOnes) {
    ManualClock clock;
    StoreSlot slot(store);
    Records records(slot, clock, [] { return 100; });
    const double now = records.now();
    // The cutoff is cut to a whole number. With now at 1000.7 it is 900, so a record stamped 900
    // is still fresh and one stamped 899.5 has expired.
    const double cutoff = std::trunc(now - 100);
    ASSERT_TRUE(
        writeAndWait<bool>([&](Context& c) {
            for (auto [title, stamp] : std::vector<std::pair<std::string, std::optional<double>>>{
                     {"old", cutoff - 0.5}, {"edge", cutoff}, {"new", now}, {"unstamped", std::nullopt}}) {
                Note n{0, title, stamp};
                c.insert(n);
            }
            return true;
        }).ok());
    auto fresh = records.read<Note>(Filter::of<Note>(), Sort{"timestamp", true}, true);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0].title, "edge");
    EXPECT_EQ(fresh[1].title, "new");
    // The read leaves the deletion of expired records to the writer, so the count is right only
    // after the queue has been worked off.
    store->drain();
    EXPECT_EQ(store->mainContext().count<Note>(), 3); // "old" deleted, "unstamped" neither read nor deleted
}

TEST_F(StoreTest, SaveFindsOrCreatesAndHandsBackTheCommittedRecord) {
    ManualClock clock;
    StoreSlot slot(store);
    Records records(slot, clock, [] { return 100; });
    std::vector<std::optional<Note>> saved;
    // Both saves are queued without waiting in between. The first creates the note and the second
    // has to find it, so both report the same row and the timestamp ends at 1.
    for (int i = 0; i < 2; ++i)
        records.save<Note>(
            Filter::of<Note>().eq("title", std::string("same")), false,
            [i](Note& n, Context&) {
                n.title = "same";
                n.timestamp = i;
            },
            [&](Result<std::optional<Note>> r) { saved.push_back(r.value()); });
    ASSERT_TRUE(test::runUntil([&] { return saved.size() == 2; }));
    ASSERT_TRUE(saved[0] && saved[1]);
    EXPECT_EQ(saved[0]->row, saved[1]->row);
    EXPECT_EQ(saved[1]->timestamp, 1.0);
    EXPECT_EQ(store->mainContext().count<Note>(), 1);

    // Without filters a new record is made each time, unless any record may be updated.
    std::vector<RowId> rows;
    // The first two saves each create a note. The third may update any record and creates none, so
    // the total is the note from above plus two.
    for (bool any : {false, false, true})
        records.save<Note>(std::nullopt, any, {},
                           [&](Result<std::optional<Note>> r) { rows.push_back(r.value()->row); });
    ASSERT_TRUE(test::runUntil([&] { return rows.size() == 3; }));
    EXPECT_NE(rows[0], rows[1]);
    EXPECT_EQ(store->mainContext().count<Note>(), 3);
}

// The owner letting go is the end of the store: its writer finishes what was queued and stops
// there, and does not run on, unowned, while what it reads goes away.
TEST_F(StoreTest, SavesQueuedWhenTheOwnerGoesAreCommittedAndTheWriterStopsWithIt) {
    ManualClock clock;
    // Watches the store without keeping it alive.
    const std::weak_ptr<DataStore> held = store;
    // Empties the fixture's own pointer, which leaves the slot as the only owner; otherwise
    // resetting the slot would not end the store.
    auto slot = std::make_unique<StoreSlot>(std::exchange(store, nullptr));
    Records records(*slot, clock, [] { return 100; });
    records.save<Note>(std::nullopt, false, [](Note& n, Context&) { n.title = "one"; }, {});
    records.saveAll<Note, std::string>(
        {"two", "three"}, [](const std::string& t) { return Filter::of<Note>().eq("title", t); },
        [](const std::string& t, Note& n, Context&) { n.title = t; }, {});
    // Nothing has waited for the saves so far. Destroying the store has to finish them before it
    // returns, and the next line checks that no one still holds it.
    slot.reset();
    EXPECT_TRUE(held.expired());

    auto reopened = DataStore::openFile(dir.filePath("test.sqlite"), schema());
    ASSERT_TRUE(reopened.ok()) << reopened.error().description();
    // One note from save() and two from saveAll(), read through a newly opened store and therefore
    // from the file.
    EXPECT_EQ(reopened.value()->mainContext().count<Note>(), 3);
}

class StoreCreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FileUserDefaults>(dir.filePath("defaults.json"));
        // The folder does not exist yet; createDataStore() has to make it.
        env.folder = dir.filePath("stores");
        env.defaults = defaults.get();
        env.reportError = [this](const AppError& e) { reported.push_back(e.details()); };
        env.showLowDiskSpaceAlert = [this] { ++alerts; };
    }
    QString storePath(int n) const { return dir.filePath("stores/" + dataStoreName(n) + ".sqlite"); }
    // Leaves a file under store n's name that SQLite cannot open as a database, since it does not
    // begin with SQLite's header. The folder is made first because this runs before
    // createDataStore().
    void writeGarbage(int n) {
        QDir().mkpath(dir.filePath("stores"));
        QFile f(storePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }

    QTemporaryDir dir;
    std::unique_ptr<FileUserDefaults> defaults;
    StoreEnvironment env;
    std::vector<std::string> reported;
    int alerts = 0;
};

// Store zero is what a missing number stands for, so a first launch writes nothing; the number is
// stored once a store has been given up.
TEST_F(StoreCreationTest, FirstLaunchOpensStoreZeroAndLeavesTheKeyAbsent) {
    auto store = createDataStore(env, schema());
    EXPECT_EQ(store->kind(), DataStore::Kind::persistent);
    EXPECT_EQ(store->path(), storePath(0));
    EXPECT_FALSE(defaults->contains(kDataStoreNumberKey));
    EXPECT_TRUE(reported.empty());
}

TEST_F(StoreCreationTest, CorruptStoresAreAbandonedForTheNextNumber) {
    writeGarbage(0);
    writeGarbage(1);
    auto store = createDataStore(env, schema());
    // Stores 0 and 1 each cost an attempt and a report. Number 2 has no file yet, so it is created
    // and remembered.
    EXPECT_EQ(store->path(), storePath(2));
    EXPECT_EQ(dataStoreNumber(*defaults), 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"Unable to create CoreDataStore, attempt 1",
                                                  "Unable to create CoreDataStore, attempt 2"}));
    EXPECT_EQ(alerts, 0);
    EXPECT_TRUE(QFile::exists(storePath(0))); // left where it was
}

TEST_F(StoreCreationTest, ALockedStoreOrAnotherModelVersionIsAbandonedToo) {
    {
        Schema older = schema();
        // Store 0 becomes a sound database of another model version, which is refused just like a
        // damaged one.
        older.version = 7;
        ASSERT_TRUE(DataStore::openFile(storePath(0), older).ok());
    }
    sqlite3* holder = nullptr;
    QDir().mkpath(dir.filePath("stores"));
    ASSERT_EQ(sqlite3_open(storePath(1).toUtf8().constData(), &holder), SQLITE_OK);
    // In the DELETE journal mode an exclusive transaction shuts out readers as well as writers. It
    // is left open, so store 1 stays locked while createDataStore() tries it.
    ASSERT_EQ(sqlite3_exec(
                  holder,
                  "PRAGMA journal_mode=DELETE; CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto store = createDataStore(env, schema());
    // Closed only after the store has been chosen, since closing the connection gives up the lock.
    sqlite3_close(holder);
    EXPECT_EQ(store->path(), storePath(2));
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(StoreCreationTest, WithoutAWritableStoreTheAppRunsInMemory) {
    QFile blocker(dir.filePath("stores"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    auto store = createDataStore(env, schema());
    EXPECT_EQ(store->kind(), DataStore::Kind::memory);
    // Numbers 0, 1 and 2 were tried and failed, which leaves 3 as the number for the next launch.
    // The alert comes once, for the move to memory, and not for each attempt.
    EXPECT_EQ(dataStoreNumber(*defaults), 3);
    EXPECT_EQ(alerts, 1);

    // Both contexts see one database.
    bool done = false;
    store->write(
        [](Context& c) {
            Note n{0, "kept in memory"};
            c.insert(n);
        },
        [&](Result<void>) { done = true; });
    ASSERT_TRUE(test::runUntil([&] { return done; }));
    EXPECT_EQ(store->mainContext().count<Note>(), 1);

    // With no retries the store goes straight to memory: the number stays at 3, but the alert is
    // shown again.
    env.creationRetries = 0;
    EXPECT_EQ(createDataStore(env, schema())->kind(), DataStore::Kind::memory);
    EXPECT_EQ(dataStoreNumber(*defaults), 3);
    EXPECT_EQ(alerts, 2);
}

TEST_F(StoreCreationTest, AResetMovesToAFreshStoreWhileOldUsersKeepTheirs) {
    StoreSlot slot(createDataStore(env, schema()));
    // Holds a share of store zero, so that store lives on after the slot has moved to the next
    // one.
    auto old = slot.current();
    slot.reset(env, schema());
    EXPECT_EQ(dataStoreNumber(*defaults), 1);
    EXPECT_EQ(slot->path(), storePath(1));
    // The old file is removed during the reset, even though its store is still held here.
    EXPECT_FALSE(QFile::exists(storePath(0)));
    // A write queued on the old store by someone who still holds it ends in an answer.
    bool answered = false;
    old->write(
        [](Context& c) {
            Note n{0, "late"};
            c.insert(n);
        },
        [&](Result<void>) { answered = true; });
    // Only the arrival of an answer is checked; whether the late write succeeded is left open.
    EXPECT_TRUE(test::runUntil([&] { return answered; }));
}

} // namespace
