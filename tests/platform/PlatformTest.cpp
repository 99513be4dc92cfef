#include "platform/Platform.h"

#include "foundation/ErrorDefinitions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(Platform, EverythingItWritesLiesInTheDataFolder) {
    QTemporaryDir dir;
    {
        PlatformOptions options;
        options.dataDirectory = dir.filePath("data");
        options.device = DeviceIdiom::tablet;
        options.log = LogServiceConfig::internal();
        options.log.enableASLLogger = false;
        options.useSystemNetworkInformation = false;
        options.openUrlsInBrowser = false;
        options.keychainFileOnly = true;
        Platform platform(options);
        EXPECT_TRUE(platform.device().isTablet());
        EXPECT_FALSE(platform.usesSystemNetworkInformation());
        EXPECT_FALSE(Bundle::main().shortVersion().empty());
        EXPECT_EQ(Bundle::main().brandName(), "ostrel");
        platform.userDefaults().setBoolean("AllowsVideoOverCellular", true);
        LOG_INFO("wexa_secret=abc123 reached the log");
        platform.errorReporter().report(AllErrorDefinitions::appConfigurationError.makeError());
        EXPECT_TRUE(platform.urlOpener().open(QUrl("https://help.example/")).ok());
        platform.logService().flushLogs();
        const auto files = platform.logService().logFiles();
        ASSERT_EQ(files.size(), 1u);
        QFile log(files[0]);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.contains("wexa_secret=*** reached the log"));
        EXPECT_FALSE(text.contains("abc123"));
        EXPECT_TRUE(text.contains("Error=appConfigurationError"));
        ASSERT_EQ(platform.crashReports().reportFiles().size(), 1u);
    }
    const QDir data(dir.filePath("data"));
    EXPECT_TRUE(QFile::exists(data.filePath("settings.json")));
    EXPECT_TRUE(QFile::exists(data.filePath("logs/ostrel.log")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"data"});
}
