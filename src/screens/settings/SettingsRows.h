#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace ostrel {

/// The rows of the settings list, one table (SettingsRows.cpp): the raw name that links and the
/// page use, and the title's string key.
#define OSTREL_SETTINGS(X)                                                                                   \
    X(faq, "faq", "Settings-SettingMVPDCollectionViewCell-Label-Faq-Text")                                   \
    X(privacyPolicy, "privacyPolicy", "Settings-SettingMVPDCollectionViewCell-Label-PrivacyPolicy-Text")     \
    X(termsAndConditions, "termsAndConditions",                                                              \
      "Settings-SettingMVPDCollectionViewCell-Label-TermsAndConditions-Text")                                \
    X(videoServices, "videoServices", "Settings-SettingMVPDCollectionViewCell-Label-VideoServices-Text")     \
    X(nielsenOptOut, "nielsenOptOut", "Settings-SettingMVPDCollectionViewCell-Label-NielsenOptOut-Text")     \
    X(contact, "contact", "Settings-SettingMVPDCollectionViewCell-Label-Contact-Text")                       \
    X(signIn, "signIn", "Settings-SettingMVPDCollectionViewCell-Label-SignIn-Text")                          \
    X(signOut, "signOut", "Settings-SettingMVPDCollectionViewCell-Label-SignOut-Text")                       \
    X(allowVideoOverCellular, "allowVideoOverCellular",                                                      \
      "Settings-SettingMVPDCollectionViewCell-Label-AllowVideoOverCellular-Text")                            \
    X(debug, "debug", "Settings-SettingMVPDCollectionViewCell-Label-Debug-Text")                             \
    X(registration, "registration", "Settings-SettingMVPDCollectionViewCell-Label-OpenIDMSignUp-Text")       \
    X(openIDMSignOut, "openIDMSignOut", "Settings-SettingMVPDCollectionViewCell-Label-OpenIDMSignOut-Text")

enum class Setting {
#define OSTREL_SETTING_CASE(name, raw, key) name,
    OSTREL_SETTINGS(OSTREL_SETTING_CASE)
#undef OSTREL_SETTING_CASE
};

std::string_view settingName(Setting setting);
std::optional<Setting> settingFromName(std::string_view name);
/// The row's title from the string table.
QString settingTitle(Setting setting);

/// The two sections of the list: the rows that change the viewer's state, then help and information.
enum class SettingsSection { modifiable = 0, information = 1 };
std::optional<SettingsSection> settingsSectionFromNumber(int number);

/// How a row is drawn.
enum class SettingRowKind { plain, toggle, provider };

/// One row as the list shows it.
struct SettingsCellModel {
    Setting setting = Setting::faq;
    bool isSwitchOn = false;
    bool shouldHideMVPDButton = true;

    bool isHighlightable() const { return setting != Setting::allowVideoOverCellular; }
    SettingRowKind kind() const;
};

/// What decides which rows show.
struct SettingsRowInputs {
    /// The identity service is on, and the profile screens that its rows open exist.
    bool profileRowsOffered = false;
    bool profileSignedIn = false;
    /// A provider is signed in; a pending sign-in counts as not signed in.
    bool providerSignedIn = false;
    bool allowsVideoOverCellular = false;
    bool optedInToVideoServices = false;
    /// Absent counts as on.
    std::optional<bool> nielsenEnabled;
    bool showsDebugMenu = false;
};

/// The rows of each section, in display order.
struct SettingsRows {
    std::vector<SettingsCellModel> modifiable;
    std::vector<SettingsCellModel> information;

    const std::vector<SettingsCellModel>& section(SettingsSection section) const {
        return section == SettingsSection::modifiable ? modifiable : information;
    }
};

SettingsRows buildSettingsRows(const SettingsRowInputs& inputs);

} // namespace ostrel
