/*
 * Checks FileUserDefaults mainly by writing through one object and reading through a new one on
 * the same path, as a later launch would. Stored values keep their types, absence stays distinct
 * from false or an empty string, and registered defaults live only in the object they were given
 * to. Unreadable content is set aside and the settings start afresh.
 */
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ostrel;

TEST(UserDefaults, KeepsAbsentFalseAndTypesApartAcrossLaunches) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    {
        FileUserDefaults defaults(path);
        defaults.registerDefaults({{"AllowsVideoOverCellular", false}});
        EXPECT_EQ(defaults.boolean("AllowsVideoOverCellular"), false);
        EXPECT_FALSE(defaults.boolean("OptedInToVideoServices").has_value());
        EXPECT_FALSE(QFile::exists(path)); // registered defaults are never written
        defaults.setBoolean("OptedInToVideoServices", false);
        defaults.setInteger("count", 3);
        defaults.setNumber("ratio", 3.0);
        defaults.setString("IdentityEmail", "");
        // The explicit length carries the bytes past the leading zero, where a plain C string
        // would end; 0xff is never valid in UTF-8, so the bytes cannot be stored as plain text.
        defaults.setData("bytes", QByteArray("\x00\xff{", 3));
        // "big" is 2^53 + 1, which a double cannot hold: passed through one it would come back as
        // 9007199254740992.
        defaults.setJson("storedConfig",
                         nlohmann::json::parse(R"({"a":[1,2.5,"x"],"big":9007199254740993})"));
    }
    FileUserDefaults reopened(path);
    EXPECT_EQ(reopened.boolean("OptedInToVideoServices"), false);
    EXPECT_EQ(reopened.integer("count"), 3);
    EXPECT_FALSE(reopened.integer("ratio").has_value()); // 3.0 is no integer
    EXPECT_EQ(reopened.number("ratio"), 3.0);
    EXPECT_EQ(reopened.string("IdentityEmail"), "");
    // Getters do not convert: the integer 3 is not offered as the string "3".
    EXPECT_FALSE(reopened.string("count").has_value());
    EXPECT_EQ(reopened.data("bytes"), QByteArray("\x00\xff{", 3));
    EXPECT_FALSE(reopened.json("bytes").has_value());
    EXPECT_EQ(reopened.json("storedConfig")->at("big").get<std::int64_t>(), 9007199254740993LL);
    EXPECT_FALSE(reopened.boolean("AllowsVideoOverCellular").has_value()); // registrations do not persist

    reopened.remove("IdentityEmail");
    // Setting null takes the key away, just as remove does.
    reopened.setJson("storedConfig", nullptr);
    // A new object reads the file while reopened is still alive, so the removal must already be
    // saved.
    EXPECT_FALSE(FileUserDefaults(path).contains("IdentityEmail"));
    EXPECT_FALSE(FileUserDefaults(path).contains("storedConfig"));
}

TEST(UserDefaults, FileIsOwnerOnlyAndLeavesNoTemporaries) {
    QTemporaryDir dir;
    // The folder "nested" does not exist yet; saving has to create it.
    const QString path = dir.filePath("nested/settings.json");
    FileUserDefaults defaults(path);
    defaults.setString("k", "v");
    struct stat info {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.filePath("nested")).entryList(QDir::Files), QStringList{"settings.json"});
}

TEST(UserDefaults, CorruptFileNeverStopsALaunch) {
    // The first is JSON cut off inside a word, the next two parse but have the wrong shape, and
    // the fourth is not UTF-8.
    for (const QByteArray& bad : {QByteArray("{\"values\": {\"a\": tru"), QByteArray("[1,2]"),
                                  QByteArray("{\"values\": 3}"), QByteArray("\xff\xfe"), QByteArray()}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad);
        // Closing flushes the bytes, so the settings object finds them in the file.
        file.close();
        FileUserDefaults defaults(path);
        EXPECT_FALSE(defaults.contains("a"));
        defaults.setBoolean("a", true);
        // Read through a new object, which proves the file was replaced by a readable one.
        EXPECT_EQ(FileUserDefaults(path).boolean("a"), true) << bad.toStdString();
        EXPECT_TRUE(QFile::exists(path + ".corrupt"));
    }
}
