/*
 * Both helpers write JSON files under `device/` in the app's data folder; the second calls the
 * first, then adds the granted account and a permission record.
 */
#include "support/DeviceProviderAccount.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace ostrel::testing {

void giveDeviceProviderAccount(const QString& dataDir) {
    // QFile creates no missing folders: without this the opens below would fail, and a failed open
    // is passed over silently, leaving no account.
    QDir(dataDir).mkpath(QStringLiteral("device"));
    QFile file(QDir(dataDir).filePath(QStringLiteral("device/provider-account.json")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})");
}

void allowDeviceProviderAccount(const QString& dataDir) {
    giveDeviceProviderAccount(dataDir);
    const std::pair<const char*, const char*> files[] = {
        {"device/granted-provider-account.json",
         R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})"},
        {"device/provider-permission.json", R"({"access": 3})"}};
    for (const auto& [name, body] : files) {
        QFile file(QDir(dataDir).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(body);
    }
}

} // namespace ostrel::testing
