#pragma once

#include "foundation/Json.h"

#include <QObject>
#include <QUrl>

#include <string>

class QNetworkAccessManager;

namespace ostrel {

/// Sends measurement beacons (one JSON object each, with an "event") to a measurement service:
/// `<base>/<client>`. Fire and forget: an answer is read and dropped, a failure only logged.
class MeasurementSender : public QObject {
public:
    MeasurementSender(QNetworkAccessManager& network, QObject* parent = nullptr);

    /// Where beacons go; an address that is not http or https sends nothing.
    void setBaseUrl(const QUrl& base);
    QUrl baseUrl() const { return m_base; }
    void send(const std::string& client, const std::string& event);
    void send(const std::string& client, const std::string& event, Json fields);

private:
    QNetworkAccessManager& m_network;
    QUrl m_base;
};

} // namespace ostrel
