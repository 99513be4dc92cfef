// The walks read the sandbox's journal again and again while the sandbox writes it: each look reads
// the lines written since the last one, a line still being written waits for the next look, and a
// line that holds no request is passed over.

#include "support/SandboxJournal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace ostrel::testing {
namespace {

TEST(SandboxJournal, ReadsEachWholeLineOnce) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.jsonl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray favourite =
        R"({"service":"content","method":"POST","path":"/api/v4.0.0/users/u-1/favorites",)"
        R"("query":{"page[size]":"40"},"headers":{"sid":"s-1"},"body":"{\"data\":{}}","status":201})";
    file.write(favourite + "\nnot a request\n" + favourite.left(40));
    file.flush();

    qint64 from = 0;
    const std::vector<JournalEntry> first = readJournal(path, from);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].service, "content");
    EXPECT_EQ(first[0].method, "POST");
    EXPECT_EQ(first[0].path, "/api/v4.0.0/users/u-1/favorites");
    EXPECT_EQ(first[0].queryItem("page[size]"), "40");
    EXPECT_EQ(first[0].header("sid"), "s-1");
    EXPECT_EQ(first[0].header("api_key"), std::nullopt);
    EXPECT_EQ(first[0].body, R"({"data":{}})");
    EXPECT_EQ(first[0].status, 201);

    file.write(favourite.mid(40) + "\n");
    file.flush();
    const std::vector<JournalEntry> second = readJournal(path, from);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].path, first[0].path);
    EXPECT_TRUE(readJournal(path, from).empty());
    EXPECT_EQ(from, file.size());
}

} // namespace
} // namespace ostrel::testing
