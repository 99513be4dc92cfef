#include "config/ForcedUpdateCheck.h"

#include "config/AppConfiguration.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"

namespace ostrel {

ForcedUpdateCheck::ForcedUpdateCheck(const AppConfiguration& current)
    : m_current(current) {}

ForcedUpdateDTO ForcedUpdateCheck::recordOf(const AppConfigurationDTO& document) const {
    ForcedUpdateDTO record;
    auto minimum = document.value<QString>(CoreConfigId::MinimumVersionNumber);
    if (!minimum) {
        LOG_ERROR("Remote app config did not contain expected " +
                  std::string(rawKey(CoreConfigId::MinimumVersionNumber)));
    } else {
        const QString appVersion = QString::fromStdString(Bundle::main().shortVersion());
        record.shouldDisplayForcedUpdateView = compareVersions(*minimum, appVersion) > 0;
    }
    // A fetched document need hold only its stamp: the alert's texts come from the current
    // configuration where it lacks them.
    auto text = [&](CoreConfigId key, QString (AppConfiguration::*current)() const) {
        if (auto value = document.value<QString>(key))
            return *value;
        return (m_current.*current)();
    };
    record.minimumVersionNumber = minimum.value_or(QString());
    record.forcedUpdateHeader = text(CoreConfigId::ForcedUpdateHeader, &AppConfiguration::forcedUpdateHeader);
    record.forcedUpdateDescription =
        text(CoreConfigId::ForcedUpdateDescription, &AppConfiguration::forcedUpdateDescription);
    record.forcedUpdateButtonText =
        text(CoreConfigId::ForcedUpdateButtonText, &AppConfiguration::forcedUpdateButtonText);
    record.forcedUpdateButtonDestination = document.value<QUrl>(CoreConfigId::ForcedUpdateButtonDestination)
                                               .value_or(m_current.forcedUpdateButtonDestination());
    return record;
}

ForcedUpdateDTO ForcedUpdateCheck::currentRecord() const {
    ForcedUpdateDTO record = recordOf(*m_current.combinedConfig());
    if (record.minimumVersionNumber.isEmpty()) {
        // The combined configuration holds it with another type: the packaged value answers.
        record.minimumVersionNumber = m_current.minimumVersionNumber();
        record.shouldDisplayForcedUpdateView =
            compareVersions(record.minimumVersionNumber,
                            QString::fromStdString(Bundle::main().shortVersion())) > 0;
    }
    return record;
}

int compareVersions(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit() && a[i].unicode() < 128 && b[j].unicode() < 128) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit() && a[ei].unicode() < 128)
                ++ei;
            while (ej < b.size() && b[ej].isDigit() && b[ej].unicode() < 128)
                ++ej;
            QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (int c = x.compare(y); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool shouldPresentForcedUpdate(const std::optional<ForcedUpdateDTO>& record) {
    return record && record->shouldDisplayForcedUpdateView;
}

} // namespace ostrel
