#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace ostrel {

class AppConfiguration;
class AppConfigurationDTO;

/// Whether the app must be updated before it can be used, and what the alert says.
struct ForcedUpdateDTO {
    bool shouldDisplayForcedUpdateView = false;
    QString minimumVersionNumber;
    QString forcedUpdateHeader;
    QString forcedUpdateDescription;
    QString forcedUpdateButtonText;
    QUrl forcedUpdateButtonDestination;
};

/// Reads a configuration document's forced-update record against the running build's version.
/// A fetched document need hold only its stamp: the alert's texts and destination it lacks come
/// from the current configuration.
class ForcedUpdateCheck {
public:
    explicit ForcedUpdateCheck(const AppConfiguration& current);

    /// The record of a document; without a minimum version the flag is false.
    ForcedUpdateDTO recordOf(const AppConfigurationDTO& document) const;
    /// The record of the current configuration, as its accessors answer.
    ForcedUpdateDTO currentRecord() const;

private:
    const AppConfiguration& m_current;
};

/// Whether a forced-update record asks for the update screen. Every fetch completes with a
/// record, most of them saying no update is needed.
bool shouldPresentForcedUpdate(const std::optional<ForcedUpdateDTO>& record);

/// Compares version texts with runs of digits as numbers and the rest as text, without locale:
/// "2.10" orders after "2.9", and "2.9.0" after "2.9". Negative, zero or positive.
int compareVersions(const QString& a, const QString& b);

} // namespace ostrel
