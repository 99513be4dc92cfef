/*
 * Gives typed access to a handful of user defaults entries. The public getters and setters pair a
 * fixed key with one of two helper pairs: switches, which are logged and have a default, and
 * optional texts, which can be absent. No value is cached here, so each read goes to the user
 * defaults, which must outlive this object.
 */
#include "config/UserDefaultsManager.h"

#include "foundation/Log.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

namespace ostrel {

UserDefaultsManager::UserDefaultsManager(UserDefaults& defaults)
    : m_defaults(defaults) {
    m_defaults.registerDefaults({{kAllowsVideoOverCellularKey, false}, {kOptedInToVideoServicesKey, false}});
}

void UserDefaultsManager::synchronize() {
    m_defaults.synchronize();
}

bool UserDefaultsManager::readSwitch(const char* key, const char* name) const {
    // False also covers a key for which the user defaults give no boolean, so callers need not
    // handle a missing value.
    const bool value = m_defaults.boolean(key).value_or(false);
    LOG_DEBUG(std::string("read ") + name + " as " + (value ? "true" : "false"));
    return value;
}

// The name serves the log line only; the key decides what is written.
void UserDefaultsManager::writeSwitch(const char* key, const char* name, bool value) {
    LOG_DEBUG(std::string("setting ") + name + " to " + (value ? "true" : "false"));
    m_defaults.setBoolean(key, value);
}

// Neither text helper logs its value, which for identityEmail is personal data.
std::optional<QString> UserDefaultsManager::readText(const char* key) const {
    if (auto text = m_defaults.string(key))
        return QString::fromStdString(*text);
    return std::nullopt;
}

// No value removes the key, so the next read gives none. An empty string is stored as a value and
// is not the same as none.
void UserDefaultsManager::writeText(const char* key, const std::optional<QString>& value) {
    if (value)
        m_defaults.setString(key, value->toStdString());
    else
        m_defaults.remove(key);
}

bool UserDefaultsManager::allowsVideoOverCellular() const {
    return readSwitch(kAllowsVideoOverCellularKey, "allowsVideoOverCellular");
}
void UserDefaultsManager::setAllowsVideoOverCellular(bool allowed) {
    writeSwitch(kAllowsVideoOverCellularKey, "allowsVideoOverCellular", allowed);
}
bool UserDefaultsManager::optedInToVideoServices() const {
    return readSwitch(kOptedInToVideoServicesKey, "optedInToVideoServices");
}
void UserDefaultsManager::setOptedInToVideoServices(bool optedIn) {
    writeSwitch(kOptedInToVideoServicesKey, "optedInToVideoServices", optedIn);
}
std::optional<QString> UserDefaultsManager::threeEpisodeTrialAuthType() const {
    return readText(kThreeEpisodeTrialAuthTypeKey);
}
void UserDefaultsManager::setThreeEpisodeTrialAuthType(const std::optional<QString>& type) {
    writeText(kThreeEpisodeTrialAuthTypeKey, type);
}
std::optional<QString> UserDefaultsManager::identityEmail() const {
    return readText(kIdentityEmailKey);
}
void UserDefaultsManager::setIdentityEmail(const std::optional<QString>& email) {
    writeText(kIdentityEmailKey, email);
}

} // namespace ostrel
