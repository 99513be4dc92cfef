/*
 * Keeps a package's information as a read-only JSON object that copies of a bundle share, next to
 * the directory of its resources. The named getters read through infoString, and jsonResource
 * finds its file through pathForResource before reading and parsing it. One process-wide bundle
 * sits behind a mutex; main hands out a copy, so a caller keeps what it got even if setMain
 * replaces the bundle later.
 */
#include "foundation/Bundle.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Json.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <mutex>

namespace ostrel {
namespace {

std::mutex g_mainMutex;
// Reach this through main and setMain, which hold g_mainMutex: the language guards the creation of
// the static, not later assignments to it.
Bundle& mainBundle() {
    static Bundle bundle;
    return bundle;
}

} // namespace

Bundle::Bundle()
    : m_info(std::make_shared<const nlohmann::json>(nlohmann::json::object())) {}

// Storing an empty object in place of other JSON lets withInfo index by key; on an array or a
// number that would throw.
Bundle::Bundle(const nlohmann::json& info, QString resourceDirectory)
    : m_info(std::make_shared<const nlohmann::json>(info.is_object() ? info : nlohmann::json::object()))
    , m_resourceDirectory(std::move(resourceDirectory)) {}

std::optional<std::string> Bundle::infoString(const std::string& key) const {
    return json::string(*m_info, key);
}

Bundle Bundle::withInfo(const std::string& key, const std::string& value) const {
    // The stored object is const and may be shared, so the change is made on a full copy.
    nlohmann::json info = *m_info;
    info[key] = value;
    return Bundle(info, m_resourceDirectory);
}

std::string Bundle::displayName() const {
    return infoString(kDisplayNameKey).value_or("");
}

std::string Bundle::shortVersion() const {
    return infoString(kShortVersionKey).value_or("");
}

std::string Bundle::buildNumber() const {
    return infoString(kBuildNumberKey).value_or("");
}

std::string Bundle::brandName() const {
    return infoString(kBrandNameKey).value_or("");
}

std::optional<std::string> Bundle::identifier() const {
    return infoString(kIdentifierKey);
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& type) const {
    // An empty directory must be refused here, because QDir reads an empty path as the current
    // working directory.
    if (name.isEmpty() || name.contains(u'/') || m_resourceDirectory.isEmpty())
        return std::nullopt;
    const QString path = QDir(m_resourceDirectory).filePath(name + u'.' + type);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<nlohmann::json> Bundle::jsonResource(const QString& name) const {
    const auto path = pathForResource(name, QStringLiteral("json"));
    if (!path) {
        Log::error(AllErrorDefinitions::appConfigurationError.makeError("Invalid resource name: " +
                                                                        name.toStdString()));
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::error(AllErrorDefinitions::appConfigurationError.makeError(
            "Unable to parse resource at " + path->toStdString(), {},
            PlatformError{"QFileDevice", int(file.error()), {}, file.errorString().toStdString()}));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The view borrows from bytes, which must stay alive until the parse is done.
    auto parsed = json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!parsed.ok()) {
        Log::error(AllErrorDefinitions::appConfigurationError.makeError(
            "Unable to parse resource at " + path->toStdString(), {}, parsed.error()));
        return std::nullopt;
    }
    return std::move(parsed).value();
}

Bundle Bundle::main() {
    std::lock_guard lock(g_mainMutex);
    return mainBundle();
}

void Bundle::setMain(Bundle bundle) {
    std::lock_guard lock(g_mainMutex);
    mainBundle() = std::move(bundle);
}

} // namespace ostrel
