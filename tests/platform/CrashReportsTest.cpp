/*
 * Checks the two kinds of report that CrashReports leaves on disk: a JSON record for a reported
 * error and a plain text file for a fatal signal. Both tests write log lines first, trigger the
 * report, then read the single file back from a temporary folder.
 */
#include "platform/CrashReports.h"

#include "foundation/ErrorDefinitions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace ostrel;

TEST(CrashReports, NonFatalRecordCarriesThePlatformFormAndRecentLines) {
    QTemporaryDir dir;
    CrashReports reports(dir.filePath("crash-reports"), 2);
    // The 2 limits the log lines kept: of "one", "two" and "three" the record holds the last two.
    reports.setSessionId("S-1");
    for (const char* line : {"one", "two", "three"})
        reports.write(LogLevel::info, line);
    AppError cause = AllErrorDefinitions::serviceAPIError.makeError();
    AppError error = AllErrorDefinitions::appConfigurationError.makeError(std::nullopt, "remote", cause);
    error.setUserInfo("URL", "https://h/config.json?token=tk-771&brand=ostrel");
    error.setUserInfo("password", "hunter-22");
    reports.report(error);
    const auto files = reports.reportFiles();
    ASSERT_EQ(files.size(), 1u);
    QFile file(files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither group nor others may read the file.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(record["domain"].toString(), "appConfigurationError");
    EXPECT_EQ(record["code"].toInt(), 400);
    EXPECT_EQ(record["sessionId"].toString(), "S-1");
    const QJsonObject info = record["userInfo"].toObject();
    EXPECT_EQ(info["Root Cause Domain"].toString(), "serviceAPIError");
    // Only the token's value is masked; the rest of the address, brand included, stays readable.
    EXPECT_EQ(info["URL"].toString(), "https://h/config.json?token=***&brand=ostrel")
        << "masked as in the log";
    EXPECT_EQ(info["password"].toString(), "***");
    EXPECT_EQ(info["NSLocalizedDescription"].toString(), "App Configuration error remote");
    EXPECT_EQ(record["log"].toArray(), (QJsonArray{"two", "three"}));
}

TEST(CrashReports, FatalSignalLeavesAReportWithTheLastLines) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("crash-reports");
    // The signal kills the process that raises it, so a forked child crashes while the parent
    // lives on to check the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CrashReports reports(folder);
        reports.write(LogLevel::info, "before the handler");
        reports.installCrashHandler();
        reports.write(LogLevel::error, "last words");
        std::raise(SIGSEGV);
        // Reached only if the signal did not end the child. It then exits normally, which fails
        // the WIFSIGNALED check, and skips destructors, so the child's copy of the temporary
        // folder object does not delete the folder.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    // A fresh instance on the same folder, so the report is found from disk and not from the
    // child's memory.
    CrashReports reader(folder);
    const auto files = reader.reportFiles();
    ASSERT_EQ(files.size(), 1u);
    QFile file(files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("Fatal signal SIGSEGV\n"));
    EXPECT_LT(text.indexOf("before the handler"), text.indexOf("last words"));
}
