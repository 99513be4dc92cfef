#pragma once

#include <QString>

#include <optional>

namespace ostrel {

class UserDefaults;

/// The user's settings and a few remembered values, under fixed keys of the user defaults.
class UserDefaultsManager {
public:
    /// The name of the notification that tells the settings screen the user opted in to video services.
    static constexpr const char* kOptedInToVideoServicesNotification = "OptedInToVideoServicesNotification";

    static constexpr const char* kAllowsVideoOverCellularKey = "AllowsVideoOverCellular";
    static constexpr const char* kThreeEpisodeTrialAuthTypeKey = "ThreeEpisodeTrialAuthTypeKey";
    static constexpr const char* kOptedInToVideoServicesKey = "OptedInToVideoServices";
    static constexpr const char* kIdentityEmailKey = "IdentityEmail";

    /// Registers false for the two switches; nothing is written.
    explicit UserDefaultsManager(UserDefaults& defaults);

    UserDefaults& defaults() const { return m_defaults; }
    void synchronize();

    bool allowsVideoOverCellular() const;
    void setAllowsVideoOverCellular(bool allowed);
    bool optedInToVideoServices() const;
    void setOptedInToVideoServices(bool optedIn);
    /// Where the preview-pass sign-up started; none removes it.
    std::optional<QString> threeEpisodeTrialAuthType() const;
    void setThreeEpisodeTrialAuthType(const std::optional<QString>& type);
    /// The e-mail address last used to sign in or register; none removes it.
    std::optional<QString> identityEmail() const;
    void setIdentityEmail(const std::optional<QString>& email);

private:
    bool readSwitch(const char* key, const char* name) const;
    void writeSwitch(const char* key, const char* name, bool value);
    std::optional<QString> readText(const char* key) const;
    void writeText(const char* key, const std::optional<QString>& value);

    UserDefaults& m_defaults;
};

} // namespace ostrel
