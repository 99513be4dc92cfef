#include "support/DeviceProviderAccount.h"

#include <QDir>
#include <QFile>

namespace ostrel::testing {

void giveDeviceProviderAccount(const QString& dataDir) {
    QDir(dataDir).mkpath(QStringLiteral("device"));
    QFile file(QDir(dataDir).filePath(QStringLiteral("device/provider-account.json")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})");
}

} // namespace ostrel::testing
