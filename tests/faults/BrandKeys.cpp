/*
 * Gathers the secret strings of one brand from two places. It first reads the packaged JSON
 * document of each build environment, noting the secrets and the pairs of app key and secret. Each
 * distinct pair then asks the sandbox's platform configuration, whose answer is searched for
 * server keys. Whatever cannot be found is described in `missing` instead of stopping the search,
 * so one call reports all the gaps.
 */
#include "faults/BrandKeys.h"

#include "config/Environment.h"
#include "support/SandboxProcess.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ostrel::testing {
namespace {

constexpr Environment kEnvironments[] = {Environment::Development, Environment::Beta, Environment::Enterprise,
                                         Environment::Adhoc, Environment::AppStore};
constexpr const char* kSecretMembers[] = {"vorn_api_key", "algolia_api_key", "wexa_api_key", "wexa_secret",
                                          "nimbrel_app_secret"};

QJsonObject packagedDocument(Brand brand, Environment environment) {
    const QDir resources(
        QDir(qEnvironmentVariable("OSTREL_BINARY_DIR")).filePath(QStringLiteral("share/ostrel")));
    QFile file(resources.filePath(configResourceName(brand, environment) + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not valid JSON gives an empty object, the same result as a file that cannot be
    // opened; the caller skips both.
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// Every "serverKey" member of the platform's answer, at any depth.
void collectServerKeys(const QJsonValue& value, std::set<std::string>& keys) {
    if (value.isArray()) {
        for (const QJsonValue element : value.toArray())
            collectServerKeys(element, keys);
        return;
    }
    // A string, number or null converts to an empty object, so the recursion ends at plain values.
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A "serverKey" that is not a string is not taken as a key but is still searched inside.
        if (it.key() == QLatin1String("serverKey") && it.value().isString())
            keys.insert(it.value().toString().toStdString());
        else
            collectServerKeys(it.value(), keys);
    }
}

} // namespace

BrandKeys brandKeys(Brand brand, const SandboxProcess& sandbox) {
    BrandKeys found;
    const std::string name(brandRawKey(brand));
    // A set, so environments that share the same pair lead to one request, not several.
    std::set<std::pair<std::string, std::string>> appKeys; // key and secret
    for (const Environment environment : kEnvironments) {
        const QJsonObject document = packagedDocument(brand, environment);
        if (document.isEmpty())
            continue;
        for (const char* member : kSecretMembers) {
            const QString value = document.value(QLatin1String(member)).toString();
            if (value.isEmpty())
                found.missing.insert(name + " " + member);
            else
                found.keys.insert(value.toStdString());
        }
        appKeys.emplace(document.value(QStringLiteral("nimbrel_app_key")).toString().toStdString(),
                        document.value(QStringLiteral("nimbrel_app_secret")).toString().toStdString());
    }
    if (appKeys.empty())
        found.missing.insert(name + " packaged configuration");
    httplib::Client client(sandbox.origin());
    for (const auto& [key, secret] : appKeys) {
        const httplib::Headers headers{{"Authorization", "CONFIG-TOKEN token=" + secret},
                                       {"Accept", "application/zrk.config-v3+json"}};
        const auto answer = client.Get("/platform/zrk/ws/services/config?key=" + key, headers);
        std::set<std::string> serverKeys;
        // No connection, another status or an unreadable body all leave `serverKeys` empty, and
        // the check below names the gap.
        if (answer && answer->status == 200)
            collectServerKeys(QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object(),
                              serverKeys);
        if (serverKeys.empty())
            found.missing.insert(name + " serverKey of the platform's configuration for " + key);
        found.keys.insert(serverKeys.begin(), serverKeys.end());
    }
    return found;
}

} // namespace ostrel::testing
