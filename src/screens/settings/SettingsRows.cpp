/*
 * Turns a snapshot of sign-in state and options into the two ordered lists of rows, and maps
 * settings to and from their raw names and titles. The lookup table and the enum expand from the
 * same macro list, so a setting's enum value is also its position in the table, and the name and
 * title lookups rest on that. Nothing here keeps state: a caller builds the rows again when an
 * input changes.
 */
#include "SettingsRows.h"

#include "ui/text/Strings.h"

#include <array>

namespace ostrel {

namespace {

struct SettingEntry {
    Setting setting;
    std::string_view name;
    const char* titleKey;
};

constexpr std::array kSettings = {
#define OSTREL_SETTING_ENTRY(name, raw, key) SettingEntry{Setting::name, raw, key},
    OSTREL_SETTINGS(OSTREL_SETTING_ENTRY)
#undef OSTREL_SETTING_ENTRY
};

// There is no bounds check, so the argument must be one of the enum's own values and not a cast
// from an outside number.
const SettingEntry& entry(Setting setting) {
    return kSettings[static_cast<std::size_t>(setting)];
}

SettingsCellModel row(Setting setting) {
    return SettingsCellModel{setting, false, setting != Setting::signOut};
}

} // namespace

std::string_view settingName(Setting setting) {
    return entry(setting).name;
}

std::optional<Setting> settingFromName(std::string_view name) {
    for (const auto& e : kSettings)
        if (e.name == name)
            return e.setting;
    return std::nullopt;
}

QString settingTitle(Setting setting) {
    return Strings::text(QString::fromLatin1(entry(setting).titleKey));
}

std::optional<SettingsSection> settingsSectionFromNumber(int number) {
    if (number == 0)
        return SettingsSection::modifiable;
    if (number == 1)
        return SettingsSection::information;
    return std::nullopt;
}

SettingRowKind SettingsCellModel::kind() const {
    if (setting == Setting::allowVideoOverCellular)
        return SettingRowKind::toggle;
    if (setting == Setting::signOut)
        return SettingRowKind::provider;
    return SettingRowKind::plain;
}

// Default inputs give signIn, allowVideoOverCellular and contact in the first section, then faq,
// privacyPolicy, termsAndConditions and nielsenOptOut, the last because an absent flag reads as
// true.
SettingsRows buildSettingsRows(const SettingsRowInputs& in) {
    SettingsRows rows;
    if (in.profileRowsOffered)
        rows.modifiable.push_back(row(in.profileSignedIn ? Setting::openIDMSignOut : Setting::registration));
    rows.modifiable.push_back(row(in.providerSignedIn ? Setting::signOut : Setting::signIn));
    SettingsCellModel cellular = row(Setting::allowVideoOverCellular);
    cellular.isSwitchOn = in.allowsVideoOverCellular;
    rows.modifiable.push_back(cellular);
    rows.modifiable.push_back(row(Setting::contact));

    for (Setting always : {Setting::faq, Setting::privacyPolicy, Setting::termsAndConditions})
        rows.information.push_back(row(always));
    // The profile is asked only without the opt-in.
    if (in.optedInToVideoServices || in.profileSignedIn)
        rows.information.push_back(row(Setting::videoServices));
    if (in.nielsenEnabled.value_or(true))
        rows.information.push_back(row(Setting::nielsenOptOut));
    if (in.showsDebugMenu)
        rows.information.push_back(row(Setting::debug));
    return rows;
}

} // namespace ostrel
