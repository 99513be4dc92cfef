/*
 * Turns the flat provider list into the two shapes the pickers show: a short row of first-tier
 * tiles and lettered sections. The sections are built on first use and cached until setProviders()
 * replaces the list. The section lookups and the side index share the order of
 * sectionIndexTitles(), which is why "#" sorts after "Z" throughout.
 */
#include "ProviderListViewModel.h"

#include "ui/text/Strings.h"

#include <QCollator>

#include <algorithm>

namespace ostrel {

ProviderListViewModel::ProviderListViewModel() = default;

void ProviderListViewModel::setProviders(std::vector<ProviderRecord> providers) {
    m_providers = std::move(providers);
    // The cached sections hold copies of the old records, so they go with the old list. A
    // reference taken from sections() earlier is invalid from here on.
    m_sections.reset();
}

std::vector<ProviderRecord> ProviderListViewModel::tierOneProviders() const {
    std::vector<ProviderRecord> out;
    for (const ProviderRecord& p : m_providers)
        if (p.tier == 1)
            out.push_back(p);
    return out;
}

// Moves the top providers to the front and keeps the list's order for the others. With twelve
// first-tier providers and the top one fifth, the result is 5, 1, 2, 3, 4, 6, 7, 8, 9. A top
// provider outside the first tier is not added.
std::vector<ProviderRecord> ProviderListViewModel::pickerProviders() const {
    std::vector<ProviderRecord> remaining = tierOneProviders();
    std::vector<ProviderRecord> out;
    for (const std::string& top : m_topProviders) {
        auto found = std::find_if(remaining.begin(), remaining.end(),
                                  [&](const ProviderRecord& p) { return p.id == top; });
        if (found != remaining.end()) {
            out.push_back(*found);
            // Taken out once copied, so the append below does not show the same tile twice.
            remaining.erase(found);
        }
    }
    out.insert(out.end(), remaining.begin(), remaining.end());
    if (out.size() > static_cast<size_t>(kPickerLimit))
        out.resize(kPickerLimit);
    return out;
}

const QStringList& ProviderListViewModel::sectionIndexTitles() {
    static const QStringList titles = [] {
        QStringList list;
        for (char c = 'A'; c <= 'Z'; ++c)
            list << QString(QLatin1Char(c));
        list << QStringLiteral("#");
        return list;
    }();
    return titles;
}

QString ProviderListViewModel::indexTitleFor(const QString& name) {
    // The base letter of the first character: "É" files under "E"; digits and symbols under "#".
    const QString decomposed = name.trimmed().normalized(QString::NormalizationForm_KD);
    if (decomposed.isEmpty())
        return QStringLiteral("#");
    const QChar first = decomposed.at(0).toUpper();
    if (first >= QLatin1Char('A') && first <= QLatin1Char('Z'))
        return QString(first);
    return QStringLiteral("#");
}

const std::vector<ProviderSection>& ProviderListViewModel::sections() const {
    if (m_sections)
        return *m_sections;
    const QStringList& titles = sectionIndexTitles();
    std::vector<ProviderSection> all;
    for (const QString& t : titles)
        all.push_back({t, {}});
    for (const ProviderRecord& p : m_providers) {
        // The titles and the sections in `all` run in the same order, so a title's position is
        // also its section's position.
        const int at =
            static_cast<int>(titles.indexOf(indexTitleFor(QString::fromStdString(p.name.value_or("")))));
        // Anything that cannot be placed goes under "#", the last section.
        all[at >= 0 && at < static_cast<int>(all.size()) ? at : all.size() - 1].providers.push_back(p);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<ProviderSection> kept;
    for (ProviderSection& section : all) {
        if (section.providers.empty())
            continue;
        // Stable, so names that differ only in case stay in the order the list gave them. A
        // provider without a name sorts as an empty string.
        std::stable_sort(section.providers.begin(), section.providers.end(),
                         [&](const auto& a, const auto& b) {
                             return collator.compare(QString::fromStdString(a.name.value_or("")),
                                                     QString::fromStdString(b.name.value_or(""))) < 0;
                         });
        kept.push_back(std::move(section));
    }
    // An empty result is cached too; the optional tells "not built yet" from "built with no
    // sections".
    m_sections = std::move(kept);
    return *m_sections;
}

QStringList ProviderListViewModel::sectionTitles() const {
    QStringList out;
    for (const ProviderSection& s : sections())
        out << s.title;
    return out;
}

// Empty sections are dropped, so positions here differ from those in the index. With sections A, C
// and "#", the title "B" has index position 1; A is at 0 and C at 2, so C is the first match and 1
// is returned.
int ProviderListViewModel::sectionForIndexTitle(const QString& title) const {
    const std::vector<ProviderSection>& list = sections();
    const QStringList& titles = sectionIndexTitles();
    if (list.empty() || !titles.contains(title))
        return 0;
    const int wanted = static_cast<int>(titles.indexOf(title));
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (titles.indexOf(list[i].title) >= wanted)
            return i;
    return static_cast<int>(list.size()) - 1;
}

// Returns a copy of the first record with this id. A record without an id is passed over, even
// when the id asked for is empty.
std::optional<ProviderRecord> ProviderListViewModel::provider(const QString& id) const {
    for (const ProviderRecord& p : m_providers)
        if (p.id && QString::fromStdString(*p.id) == id)
            return p;
    return std::nullopt;
}

QString ProviderListViewModel::errorAlertTitle() {
    return Strings::text(QStringLiteral("Problem Retrieving TV Provider list"));
}
QString ProviderListViewModel::errorAlertMessage() {
    return Strings::text(
        QStringLiteral("We're unable to retrieve a list of supported TV Providers right now. Please "
                       "check your network connection and try again. Thanks."));
}
QString ProviderListViewModel::errorAlertActionTitle() {
    return Strings::text(QStringLiteral("MVPD-Error-Alert-OK"));
}

} // namespace ostrel
