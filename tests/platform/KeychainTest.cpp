/*
 * Runs SystemKeychain on its file alone, chosen with useFileOnly before the first read or write,
 * so the secrets land in a folder the test can inspect. The keychain answers through completions,
 * which await turns into plain results for the helpers and tests. A second keychain on the same
 * folder shows what really reached the disk.
 */
#include "platform/Keychain.h"

#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ostrel;

namespace {

// Starts one call and waits until its completion has answered. T is the type of the answer, void
// for a write or a removal; start must pass the completion on to a single keychain call.
template <typename T> Result<T> await(const std::function<void(Completion<T>)>& start) {
    std::optional<Result<T>> answer;
    int calls = 0;
    start([&](Result<T> r) {
        // Counted separately, since emplace would silently replace a first answer with a second.
        ++calls;
        answer.emplace(std::move(r));
    });
    EXPECT_FALSE(answer.has_value()); // never answered from inside the call
    EXPECT_TRUE(ostrel::testing::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(calls, 1);
    return std::move(*answer);
}

// Keeps failure and absence apart: a failed read fails the test, while a missing key is a
// successful result holding nullopt.
std::optional<QByteArray> readSecret(Keychain& keychain, const QString& key) {
    auto r = await<std::optional<QByteArray>>([&](auto done) { keychain.read(key, std::move(done)); });
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : std::nullopt;
}

void writeSecret(Keychain& keychain, const QString& key, const QByteArray& value) {
    EXPECT_TRUE((await<void>([&](auto done) { keychain.write(key, value, std::move(done)); })).ok());
}

// The mask drops the file type and leaves the permission bits. A failed stat gives 0, which
// matches no mode expected here.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

} // namespace

TEST(Keychain, FileFallbackKeepsSecretsEncryptedAndOwnerOnly) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("keychain");
    {
        SystemKeychain keychain("tv.ostrel.app", folder);
        keychain.useFileOnly();
        EXPECT_FALSE(readSecret(keychain, "profile.token").has_value());
        writeSecret(keychain, "profile.token", "tok-123456");
        writeSecret(keychain, "empty", "");
        EXPECT_EQ(readSecret(keychain, "empty"), QByteArray(""));
    }
    // The first keychain is gone by now, so this one can know the token only from the folder.
    SystemKeychain reopened("tv.ostrel.app", folder);
    reopened.useFileOnly();
    EXPECT_EQ(readSecret(reopened, "profile.token"), QByteArray("tok-123456"));
    EXPECT_TRUE((await<void>([&](auto done) { reopened.remove("profile.token", std::move(done)); })).ok());
    EXPECT_FALSE(readSecret(reopened, "profile.token").has_value());

    QFile sealed(QDir(folder).filePath("secrets.bin"));
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    const QByteArray bytes = sealed.readAll();
    // Only profile.token was removed, so the key "empty" is still stored; its name must be sealed
    // like the values.
    EXPECT_FALSE(bytes.contains("empty"));
    EXPECT_EQ(modeOf(sealed.fileName()), 0600u);
    EXPECT_EQ(modeOf(QDir(folder).filePath("secrets.key")), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(Keychain, DamagedFileIsAnErrorNotACrash) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("keychain");
    {
        SystemKeychain keychain("tv.ostrel.app", folder);
        keychain.useFileOnly();
        writeSecret(keychain, "k", "v");
    }
    QFile sealed(QDir(folder).filePath("secrets.bin"));
    ASSERT_TRUE(sealed.open(QIODevice::ReadWrite));
    QByteArray bytes = sealed.readAll();
    // XOR with a nonzero value changes the byte whatever it was, and the file keeps its length.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    // Reading left the position at the end; without the seek the bytes would be appended and the
    // original ones left intact.
    sealed.seek(0);
    sealed.write(bytes);
    sealed.close();
    SystemKeychain keychain("tv.ostrel.app", folder);
    keychain.useFileOnly();
    auto r = await<std::optional<QByteArray>>([&](auto done) { keychain.read("k", std::move(done)); });
    // An empty but successful answer would pass the damage off as a key never stored.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code(), ErrorCode::dataModelError);
}
