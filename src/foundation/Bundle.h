#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace ostrel {

/// What the app knows about its own package: the information keys ("CFBundleVersion",
/// "VarnholmBrandName", ...) and the directory of its packaged resources (a folder or a
/// ":/" resource path).
class Bundle {
public:
    static constexpr const char* kDisplayNameKey = "VarnholmDisplayName";
    static constexpr const char* kBrandNameKey = "VarnholmBrandName";
    static constexpr const char* kShortVersionKey = "CFBundleShortVersionString";
    static constexpr const char* kBuildNumberKey = "CFBundleVersion";
    static constexpr const char* kIdentifierKey = "CFBundleIdentifier";

    Bundle();
    /// `info` is a JSON object; anything else counts as no information.
    Bundle(const nlohmann::json& info, QString resourceDirectory);

    /// The text under `key`, or none when it is absent or not a text.
    std::optional<std::string> infoString(const std::string& key) const;
    /// The same bundle with one more (or a replaced) information value.
    Bundle withInfo(const std::string& key, const std::string& value) const;

    // "" when absent or not a text.
    std::string displayName() const;
    std::string shortVersion() const;
    std::string buildNumber() const;
    std::string brandName() const;
    std::optional<std::string> identifier() const;

    const QString& resourceDirectory() const { return m_resourceDirectory; }
    /// The path of "<name>.<type>" among the resources, or none when there is no such file.
    std::optional<QString> pathForResource(const QString& name, const QString& type) const;
    /// The packaged JSON document "<name>.json"; a missing or unreadable one is logged as an
    /// appConfigurationError and gives none.
    std::optional<nlohmann::json> jsonResource(const QString& name) const;

    /// The running app's bundle. Tests and the launch replace it.
    static Bundle main();
    static void setMain(Bundle bundle);

private:
    std::shared_ptr<const nlohmann::json> m_info;
    QString m_resourceDirectory;
};

} // namespace ostrel
