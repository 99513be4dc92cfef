#include "account/SingleSignOnPermission.h"

#include "foundation/Json.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

std::optional<Json> readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto parsed = json::parse(file.readAll().toStdString());
    if (!parsed.ok() || !parsed->is_object())
        return std::nullopt;
    return *parsed;
}

} // namespace

SingleSignOnPermission::SingleSignOnPermission(QString deviceAccountFile, QString permissionFile,
                                               QString libraryAccountFile, QObject* parent)
    : QObject(parent)
    , m_accountFile(std::move(deviceAccountFile))
    , m_permissionFile(std::move(permissionFile))
    , m_libraryFile(std::move(libraryAccountFile)) {
    syncLibraryCopy();
}

namespace {

/// Granted 0, denied or restricted 1, anything else the caller's answer for an unknown status.
int codeFor(int status, int otherwise) {
    if (status == static_cast<int>(SingleSignOnPermission::Access::granted))
        return 0;
    if (status == static_cast<int>(SingleSignOnPermission::Access::denied) ||
        status == static_cast<int>(SingleSignOnPermission::Access::restricted))
        return 1;
    return otherwise;
}

} // namespace

int SingleSignOnPermission::checkCode(int status) {
    return codeFor(status, 4);
}

int SingleSignOnPermission::quietCode(int status) {
    return codeFor(status, 2);
}

int SingleSignOnPermission::readStatus() const {
    const auto stored = readJson(m_permissionFile);
    auto status = stored ? json::integer(*stored, "access") : std::nullopt;
    return status ? static_cast<int>(*status) : 0;
}

void SingleSignOnPermission::writeStatus(Access access) {
    QDir().mkpath(QFileInfo(m_permissionFile).absolutePath());
    {
        QFile file(m_permissionFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::fromStdString(json::dump(Json{{"access", static_cast<int>(access)}})));
    }
    syncLibraryCopy();
}

void SingleSignOnPermission::syncLibraryCopy() {
    if (m_libraryFile.isEmpty())
        return;
    QFile::remove(m_libraryFile);
    if (readStatus() != static_cast<int>(Access::granted) || !QFile::exists(m_accountFile))
        return;
    QDir().mkpath(QFileInfo(m_libraryFile).absolutePath());
    if (QFile::copy(m_accountFile, m_libraryFile))
        QFile::setPermissions(m_libraryFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<QString> SingleSignOnPermission::deviceProvider() const {
    const auto account = readJson(m_accountFile);
    auto mvpd = account ? json::string(*account, "mvpd") : std::nullopt;
    auto token = account ? json::string(*account, "accountToken") : std::nullopt;
    if (!mvpd || !token || mvpd->empty())
        return std::nullopt;
    return QString::fromStdString(*mvpd);
}

void SingleSignOnPermission::quietCheck(std::function<void(int)> done) {
    const int code = quietCode(readStatus());
    QTimer::singleShot(0, this, [done, code] { done(code); });
}

void SingleSignOnPermission::accountCheck(std::function<void(int)> done) {
    const int code = readStatus() == static_cast<int>(Access::granted) && deviceProvider() ? 0 : 1;
    QTimer::singleShot(0, this, [done, code] { done(code); });
}

void SingleSignOnPermission::check(std::function<void(int, bool)> done) {
    const int status = readStatus();
    if (status != static_cast<int>(Access::notDetermined) || !deviceProvider()) {
        // Without an account on the device there is nothing to ask about: answer as denied.
        const int code = deviceProvider() ? checkCode(status) : 1;
        QTimer::singleShot(0, this, [done, code] { done(code, false); });
        return;
    }
    if (m_pending) {
        auto previous = std::move(m_pending);
        previous(4, false);
    }
    m_pending = std::move(done);
    emit promptRequested(*deviceProvider());
}

void SingleSignOnPermission::answerPrompt(PromptAnswer answer) {
    if (!m_pending)
        return;
    auto done = std::move(m_pending);
    m_pending = nullptr;
    switch (answer) {
    case PromptAnswer::allow:
        writeStatus(Access::granted);
        done(0, true);
        break;
    case PromptAnswer::deny:
        writeStatus(Access::denied);
        done(1, true);
        break;
    case PromptAnswer::cancel:
        done(3, true);
        break;
    }
}

} // namespace ostrel
