#include "platform/Platform.h"

#include "foundation/ErrorDefinitions.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ostrel;

namespace {

/// A platform that writes only below `data`, opens nothing on the desktop and keeps secrets in its file.
PlatformOptions headlessOptions(const QString& data, bool systemNetwork) {
    PlatformOptions options;
    options.dataDirectory = data;
    options.log = LogServiceConfig::internal();
    options.log.enableASLLogger = false;
    options.useSystemNetworkInformation = systemNetwork;
    options.openUrlsInBrowser = false;
    options.keychainFileOnly = true;
    return options;
}

/// Whether a plugin of Qt's network information is mapped into this process.
bool networkInformationPluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/networkinformation/");
}

} // namespace

TEST(Platform, EverythingItWritesLiesInTheDataFolder) {
    QTemporaryDir dir;
    {
        PlatformOptions options = headlessOptions(dir.filePath("data"), false);
        options.device = DeviceIdiom::tablet;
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

// The system's network information loads plugins of its own; the launch leaves them for after the
// first frame. Run in a process of its own, where nothing else has loaded them yet.
TEST(PlatformDeathTest, LoadsTheSystemsNetworkInformationOnlyOnceReachabilityIsAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    EXPECT_EXIT(
        {
            Platform platform(headlessOptions(dir.filePath("data"), true));
            if (networkInformationPluginLoaded())
                std::exit(1);
            ConnectionMonitor& monitor = platform.connectionMonitor();
            if (&platform.connectionMonitor() != &monitor)
                std::exit(2);
            // Where Qt has such plugins installed, asking loads them.
            const bool installed =
                QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/networkinformation"))
                    .exists();
            std::exit(installed && !networkInformationPluginLoaded() ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
