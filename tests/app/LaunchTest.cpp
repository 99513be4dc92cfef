// The launch of the real program: its command line, and its configuration against the sandbox.

#include "support/Wait.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>

namespace ostrel {

namespace {

// Starts the built programs as child processes from the test executable's own folder, and judges
// them by exit code, standard error, log file and data folder. Sandbox runs the local backend and
// lets a test change its documents or inject faults, while runToEnd serves invocations that end by
// themselves and runUntilLogged those that have to be stopped. State passes from one launch to the
// next only through the data folder and the sandbox, so tests of a later launch reuse both. Faults
// and patches go in before the launch that should meet them.
QString binary(const char* name) {
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name);
}

// Qt's offscreen platform plugin lets the programs start on a machine without a display. The rest
// of the environment is passed on unchanged.
QProcessEnvironment headless() {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

struct Outcome {
    int exitCode = -1;
    QString stderrText;
};

Outcome runToEnd(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(headless());
    process.start(binary("ostrel"), arguments);
    // An ASSERT would not compile here, since it returns nothing from a function that has to
    // return an Outcome. After a timeout the test is marked as failed and carries on with what the
    // process has given so far.
    EXPECT_TRUE(process.waitForFinished(testing::waitLimit(10'000)));
    Outcome outcome{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    // The platform plugin may add its own lines; ours start with the program's name.
    QStringList ours;
    for (const QString& line : outcome.stderrText.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u"ostrel:"))
            ours << line;
    outcome.stderrText = ours.join(u'\n');
    return outcome;
}

/// The sandbox program on a free port.
class Sandbox {
public:
    // Port 0 lets the system choose, so the address is known only once the program prints it. The
    // first line of its standard output is taken as the origin for the requests below.
    Sandbox() {
        m_process.setProcessEnvironment(headless());
        m_process.start(binary("ostrel-sandbox"), {"--port", "0"});
        testing::waitUntil([&] { return m_process.canReadLine(); }, 10'000);
        m_origin = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // The sandbox's state ends with the test, so it is killed without a chance to quit. The wait
    // lets the process end before its QProcess is destroyed.
    ~Sandbox() {
        m_process.kill();
        m_process.waitForFinished();
    }
    const QString& origin() const { return m_origin; }
    // Returns the HTTP status, or 0 when no answer came at all, so a lost connection fails the
    // callers' status checks too.
    int post(const std::string& path, const std::string& body) {
        httplib::Client client(m_origin.toStdString());
        auto answer = client.Post(path, body, "application/json");
        return answer ? answer->status : 0;
    }
    nlohmann::json get(const std::string& path) {
        httplib::Client client(m_origin.toStdString());
        auto answer = client.Get(path);
        // Parsing with exceptions off turns a malformed body into a discarded value. Like the null
        // value returned for a failed request, it contains no keys, so the caller's contains()
        // check catches both.
        return answer && answer->status == 200 ? nlohmann::json::parse(answer->body, nullptr, false)
                                               : nlohmann::json();
    }
    int clearFaults() {
        httplib::Client client(m_origin.toStdString());
        auto answer = client.Delete("/sandbox/faults");
        return answer ? answer->status : 0;
    }
    int patchDocument(const std::string& path, const std::string& body) {
        httplib::Client client(m_origin.toStdString());
        auto answer = client.Patch(path, body, "application/json");
        return answer ? answer->status : 0;
    }

private:
    QProcess m_process;
    QString m_origin;
};

/// Runs the app until its log holds `line`, checks it is still running, and stops it.
bool runUntilLogged(const QStringList& arguments, const QString& logFile, const QString& line) {
    QProcess app;
    app.setProcessEnvironment(headless());
    app.start(binary("ostrel"), arguments);
    const bool logged = testing::waitUntil(
        [&] {
            // The file is opened afresh on each poll because it may not exist at first and grows
            // while the app runs. The whole text is searched, so a line left by an earlier launch
            // matches too; callers that wait for the same line again remove the log first.
            QFile file(logFile);
            return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(line);
        },
        15'000);
    // Read before terminate(), because afterwards the app is expected to stop and its state would
    // say nothing about a crash.
    const bool running = app.state() == QProcess::Running;
    app.terminate();
    // The app gets five seconds to quit on the signal before it is killed. The wait that follows
    // covers the killed case.
    if (!app.waitForFinished(5000))
        app.kill();
    app.waitForFinished();
    EXPECT_TRUE(logged) << line.toStdString();
    EXPECT_TRUE(running);
    // The two expectations above name what went wrong; the result lets a caller stop its test with
    // ASSERT_TRUE.
    return logged && running;
}

} // namespace

TEST(Launch, BadCommandLinesGiveOneLineAndFail) {
    const QStringList cases[] = {
        {"--frobnicate"},
        {"--brand", "Mirenda"},
        {"--environment", "prod"},
        {"--device", "watch"},
        {"--services", "ftp://127.0.0.1:1"},
        {"one-link", "two-links"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = runToEnd(arguments);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_FALSE(outcome.stderrText.isEmpty());
        // runToEnd joins the program's own lines without a trailing newline, so a newline here
        // means that a second "ostrel:" line was printed.
        EXPECT_FALSE(outcome.stderrText.contains(u'\n')) << outcome.stderrText.toStdString();
    }
    // Asking for help also ends the program early, but as a success.
    EXPECT_EQ(runToEnd({"--help"}).exitCode, 0);
}

TEST(Launch, IllTypedRemoteDocumentsAndACorruptSettingsFileNeverStopALaunch) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.origin().startsWith("http://127.0.0.1:"));
    // The document now holds a string, a number and an array where the settings call for other
    // types. It is patched before the first launch, so the app never sees the original.
    ASSERT_EQ(sandbox.patchDocument("/config/trelle/stage/app_config.json",
                                    R"({"updated": 1799300000, "video_page_size": "lots", "vorn_api_url": 7,
                                        "show_episodes_type": "episode", "min_version_number": ["2"]})"),
              200);
    QTemporaryDir data;
    const QStringList arguments = {"--brand", "trelle",     "--environment", "Beta",       "--device",
                                   "tablet",  "--data-dir", data.path(),     "--services", sandbox.origin()};
    const QString log = data.path() + "/logs/ostrel.log";
    ASSERT_TRUE(runUntilLogged(arguments, log, "Setting newly retrieved remote config to storedConfig"));
    // The next launch builds its configuration from the stored copy of that document.
    ASSERT_TRUE(runUntilLogged(arguments, log, "No change detected"));

    QFile settings(data.path() + "/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text breaks off right after a key, so the file is not valid JSON. The launch below is
    // then expected to store the remote configuration anew, as the first one did.
    settings.write("{\"values\": {\"storedConfig\": ");
    settings.close();
    // The first launch logged the very line awaited next, so an old log would satisfy the wait at
    // once.
    QFile::remove(log);
    EXPECT_TRUE(runUntilLogged(arguments, log, "Setting newly retrieved remote config to storedConfig"));
}

TEST(Launch, AnAbsentOrCutOffRemoteDocumentNeverStopsALaunch) {
    Sandbox sandbox;
    QTemporaryDir data;
    const QStringList arguments = {"--data-dir", data.path(), "--services", sandbox.origin()};
    const QString log = data.path() + "/logs/ostrel.log";
    // One fault answers with an error status, the other breaks the answer off. Both match only
    // paths under /config/ and must end in the same log line.
    for (const char* fault : {R"({"path": "^/config/", "action": "fail", "status": 404})",
                              R"({"path": "^/config/", "action": "cutoff"})"}) {
        SCOPED_TRACE(fault);
        // Clearing first leaves each pass with its own fault alone. Dividing by 100 accepts any
        // success status: 204 gives 2, while 404 gives 4 and no answer gives 0.
        ASSERT_EQ(sandbox.clearFaults() / 100, 2);
        ASSERT_EQ(sandbox.post("/sandbox/faults", fault) / 100, 2);
        QFile::remove(log);
        EXPECT_TRUE(runUntilLogged(arguments, log, "Unable to fetch config from the backend"));
    }
}

TEST(Launch, SigtermQuitsCleanlyAndKeepsTheLastLogLines) {
    Sandbox sandbox;
    QTemporaryDir data;
    const QString log = data.path() + "/logs/ostrel.log";
    // The process is run by hand because runUntilLogged keeps the exit status and code to itself,
    // and this test is about them.
    QProcess app;
    app.setProcessEnvironment(headless());
    app.start(binary("ostrel"), {"--data-dir", data.path(), "--services", sandbox.origin()});
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("Launching ");
        },
        15'000));
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(testing::waitLimit(10'000)));
    // The reason for any exit code but 0 lands on standard error, and so does UBSan's report
    // (AddressSanitizer's goes to the report file the sanitizer build's options name).
    const std::string errors = app.readAllStandardError().toStdString();
    // A process ended by an unhandled SIGTERM would be reported as CrashExit, so a normal exit
    // shows that the app took the signal and quit by itself.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(app.exitCode(), 0) << errors;
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read only after the process has ended, so that lines written on the way out are included.
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Quitting on SIGTERM"));
    // Written during the quit itself, after the signal: nothing logged was lost.
    EXPECT_TRUE(text.contains("Application will terminate"));
}

TEST(Launch, ASecondInvocationHandsItsLinkToTheRunningAppAndEnds) {
    Sandbox sandbox;
    QTemporaryDir data;
    const QString log = data.path() + "/logs/ostrel.log";
    const QStringList arguments = {"--data-dir", data.path(), "--services", sandbox.origin()};
    QProcess app;
    app.setProcessEnvironment(headless());
    app.start(binary("ostrel"), arguments);
    const auto logged = [&](const char* line) {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
    };
    // The socket's file is the sign that the app can take a link. Without this wait the second
    // invocation could come too early and find no one to hand its link to.
    ASSERT_TRUE(testing::waitUntil([&] { return QFile::exists(data.path() + "/ostrel.socket"); }, 15'000));

    // The second invocation uses the same data folder, which is how it finds the first one's
    // socket. The link goes onto a copy, leaving the shared arguments as they were.
    const Outcome second = runToEnd(QStringList(arguments) << "ostrel://shows");
    EXPECT_EQ(second.exitCode, 0);
    // The running app takes the link: at once, or after its splash.
    EXPECT_TRUE(testing::waitUntil(
        [&] { return logged("Routing URL request now.") || logged("Enqueueing route request."); }, 10'000));
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(testing::waitLimit(10'000)));
}

TEST(Launch, ACrashLeavesAReportThatALaterLaunchSendsThenRemoves) {
    Sandbox sandbox;
    QTemporaryDir data;
    const QString log = data.path() + "/logs/ostrel.log";
    const QStringList arguments = {"--data-dir", data.path(), "--services", sandbox.origin()};
    const QDir reports(data.path() + "/crash-reports");

    // Ended as the debug menu's test crash ends it.
    QProcess app;
    app.setProcessEnvironment(headless());
    app.start(binary("ostrel"), arguments);
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("Launching ");
        },
        15'000));
    ::kill(static_cast<pid_t>(app.processId()), SIGABRT);
    ASSERT_TRUE(app.waitForFinished(testing::waitLimit(10'000)));
    // QProcess reports CrashExit for a process ended by a signal, so writing the report must not
    // turn the abort into an ordinary exit.
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
    const QStringList crashes = reports.entryList({QStringLiteral("*-crash-*.txt")}, QDir::Files);
    // This has to stop the test on failure, since the code below takes the first entry.
    ASSERT_EQ(crashes.size(), 1);
    QFile crash(reports.filePath(crashes[0]));
    ASSERT_TRUE(crash.open(QIODevice::ReadOnly));
    const QByteArray text = crash.readAll();
    EXPECT_TRUE(text.startsWith("Fatal signal SIGABRT")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("Launching ")) << "the last log lines travel with the report";

    // The collector turns it down: it stays for the launch after.
    EXPECT_EQ(sandbox.post("/sandbox/faults", R"({"path": "^/crashes/", "action": "fail", "status": 503})") /
                  100,
              2);
    ASSERT_TRUE(runUntilLogged(arguments, log, "stays for the next launch"));
    EXPECT_TRUE(reports.exists(crashes[0]));

    // With the fault gone the next launch can deliver the report. The awaited line holds the
    // report's file name, so it cannot be mistaken for another one's.
    EXPECT_EQ(sandbox.clearFaults() / 100, 2);
    ASSERT_TRUE(runUntilLogged(arguments, log, "Sent the crash report " + crashes[0]));
    EXPECT_FALSE(reports.exists(crashes[0]));
    const auto received = sandbox.get("/crashes/reports");
    ASSERT_TRUE(received.contains("reports")) << received.dump();
    // Counting by name shows a repeated delivery: had the report been stored twice, this would end
    // at 2.
    int matching = 0;
    for (const auto& report : received["reports"])
        if (report["name"] == crashes[0].toStdString()) {
            ++matching;
            EXPECT_EQ(report["kind"], "crash");
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the text begins with the signal's line.
            EXPECT_EQ(report["report"].get<std::string>().rfind("Fatal signal SIGABRT", 0), 0u);
        }
    EXPECT_EQ(matching, 1) << "sent once, and only once taken";

    // The collector refuses what is not a report.
    for (const char* body :
         {"", "[]", R"({"name": "a", "kind": "crash"})", R"({"name": "", "kind": "crash", "report": "x"})",
          R"({"name": "a", "kind": "fatal", "report": "x"})",
          R"({"name": "a", "kind": "crash", "report": 3})"})
        EXPECT_EQ(sandbox.post("/crashes/reports", body), 400) << body;
}

} // namespace ostrel
