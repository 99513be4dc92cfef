#pragma once

#include "account/ProviderRecords.h"
#include "nimbrel/NimbrelMVPD.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ostrel {

/// One lettered section of the full provider list.
struct ProviderSection {
    QString title;
    std::vector<ProviderRecord> providers;
};

/// Shapes the provider list for the two pickers: up to nine first-tier providers as tiles (the
/// top provider first when it is one of them), and the whole list in lettered sections with a side
/// index from "A" to "Z" and "#".
class ProviderListViewModel {
public:
    ProviderListViewModel();

    void setProviders(std::vector<ProviderRecord> providers);
    const std::vector<ProviderRecord>& providers() const { return m_providers; }
    std::vector<ProviderRecord> tierOneProviders() const;
    std::vector<ProviderRecord> pickerProviders() const;
    const std::vector<ProviderSection>& sections() const;
    QStringList sectionTitles() const;
    static const QStringList& sectionIndexTitles();
    /// The section for a side-index letter: its own, or the first after it, or the last section
    /// when none follows. 0 without sections or for a title that is not an index title.
    int sectionForIndexTitle(const QString& title) const;
    /// The index title a name files under: its first letter, "#" for anything else.
    static QString indexTitleFor(const QString& name);
    std::optional<ProviderRecord> provider(const QString& id) const;

    static QString errorAlertTitle();
    static QString errorAlertMessage();
    static QString errorAlertActionTitle();

    static constexpr int kPickerLimit = 9;

private:
    std::vector<ProviderRecord> m_providers;
    mutable std::optional<std::vector<ProviderSection>> m_sections;
    std::vector<std::string> m_topProviders{kSingleSignOnProviderId};
};

} // namespace ostrel
