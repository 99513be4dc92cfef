#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <csignal>
#include <sys/prctl.h>

namespace ostrel::testing {

SandboxProcess& SandboxProcess::shared() {
    static SandboxProcess process;
    return process;
}

SandboxProcess::SandboxProcess(int shows, int receivers)
    : m_shows(shows)
    , m_receivers(receivers) {
    start();
}

void SandboxProcess::start() {
    m_origin.clear();
    // Tests and the sandbox are built into the same folder.
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel-sandbox");
    m_process.setProgram(binary);
    m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--shows"),
                            QString::number(m_shows), QStringLiteral("--data-dir"), m_dataDir.path(),
                            QStringLiteral("--receivers"), QString::number(m_receivers),
                            QStringLiteral("--journal"),
                            m_dataDir.filePath(QStringLiteral("journal.jsonl"))});
    // Each test's sandbox keeps its own state, but they share the media, which takes far longer to
    // make than a test waits for a picture; it is made once for every run on this machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("OSTREL_MEDIA_CACHE")))
        environment.insert(QStringLiteral("OSTREL_MEDIA_CACHE"),
                           QDir::tempPath() + QStringLiteral("/ostrel-sandbox"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A test program that aborts or is killed takes its sandbox with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start();
    if (!m_process.waitForStarted(10'000))
        return;
    // The first line is the URL, printed once the server answers.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(30'000)) {
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("http://"))
        m_origin = line.toStdString();
}

void SandboxProcess::stop() {
    m_process.terminate();
    if (!m_process.waitForFinished(5'000))
        m_process.kill();
    m_process.waitForFinished(5'000);
}

bool SandboxProcess::restart() {
    stop();
    start();
    return ok();
}

SandboxProcess::~SandboxProcess() {
    stop();
    // The sandbox may leave read-only files behind (its media renditions).
    QDirIterator it(m_dataDir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Media renditions may still be written by the sandbox's helpers; what cannot go now stays.
    m_dataDir.setAutoRemove(false);
    QDir(m_dataDir.path()).removeRecursively();
}

const std::vector<JournalEntry>& SandboxProcess::journal() const {
    for (JournalEntry& entry : journalSince(m_journalRead))
        m_journal.push_back(std::move(entry));
    return m_journal;
}

std::vector<JournalEntry> SandboxProcess::journalSince(qint64& from) const {
    return readJournal(m_dataDir.filePath(QStringLiteral("journal.jsonl")), from);
}

namespace {

/// The names of the members of one object of a state file of the sandbox's.
std::vector<std::string> stateKeys(const QString& file, const QString& member) {
    QFile state(file);
    if (!state.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject object = QJsonDocument::fromJson(state.readAll()).object().value(member).toObject();
    std::vector<std::string> keys;
    for (const QString& key : object.keys())
        keys.push_back(key.toStdString());
    return keys;
}

} // namespace

std::vector<std::string> SandboxProcess::sessionTokens() const {
    return stateKeys(m_dataDir.filePath(QStringLiteral("identity-state.json")), QStringLiteral("sessions"));
}

std::vector<std::string> SandboxProcess::facebookTokens() const {
    return stateKeys(m_dataDir.filePath(QStringLiteral("identity-state.json")),
                     QStringLiteral("facebookTokens"));
}

std::vector<std::string> SandboxProcess::mediaTokens() const {
    return stateKeys(m_dataDir.filePath(QStringLiteral("providers-state.json")), QStringLiteral("tokens"));
}

bool SandboxProcess::control(const std::string& method, const std::string& path,
                             const std::string& body) const {
    httplib::Client client(m_origin);
    httplib::Result result = method == "DELETE"  ? client.Delete(path.c_str())
                             : method == "PATCH" ? client.Patch(path.c_str(), body, "application/json")
                             : method == "PUT"   ? client.Put(path.c_str(), body, "application/json")
                                                 : client.Post(path.c_str(), body, "application/json");
    return result && result->status >= 200 && result->status < 300;
}

} // namespace ostrel::testing
