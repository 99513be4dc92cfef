#include "screens/debug/EndpointExplorer.h"

#include "screens/debug/DebugText.h"

#include "foundation/Log.h"

#include <cmath>

namespace ostrel {

namespace {
constexpr ServiceName kEndpoints[] = {
    ServiceName::Collections, ServiceName::Images,           ServiceName::Schedules, ServiceName::Seasons,
    ServiceName::Shows,       ServiceName::ClientProperties, ServiceName::Videos};

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}
} // namespace

EndpointList::EndpointList(EndpointRequest request, std::function<QDateTime()> now, QObject* parent)
    : DebugTool(QStringLiteral("Vorn API"), parent)
    , m_request(std::move(request))
    , m_now(std::move(now)) {
    std::vector<DebugRow> rows;
    for (ServiceName name : kEndpoints) {
        rows.push_back(DebugRow{text(rawValue(name)), {}, DebugRowKind::link, {}});
        if (rows.size() == 1)
            rows.back().section = QStringLiteral("SELECT AN ENDPOINT TO QUERY");
    }
    m_rows.setRows(std::move(rows));
}

void EndpointList::choose(int row) {
    if (row < 0 || row >= static_cast<int>(std::size(kEndpoints)))
        return;
    emit open(new EndpointResult(kEndpoints[row], m_request, m_now));
}

EndpointResult::EndpointResult(ServiceName endpoint, const EndpointRequest& request,
                               std::function<QDateTime()> now, QObject* parent)
    : DebugTool(text(rawValue(endpoint)), parent)
    , m_now(std::move(now)) {
    show();
    LOG_DEBUG("getting data for " + std::string(caseName(endpoint)));
    const std::string url = request(
        endpoint,
        m_lifetime.bind([this](const ServiceDebugData& data, bool fresh) { handleNewData(data, fresh); }),
        m_lifetime.bind([this](ServiceDebugDataError error) { handleModelError(error); }));
    // The stored copy came before this: it is shown without a response time.
    m_requestDate = static_cast<double>(m_now().toMSecsSinceEpoch()) / 1000.0;
    m_url = QString::fromStdString(url);
    show();
}

QString EndpointResult::responseTimeText(double seconds) {
    return decimalText(std::round(seconds * 1000) / 1000) + QStringLiteral(" seconds");
}

void EndpointResult::handleNewData(const ServiceDebugData& data, bool fresh) {
    m_isFresh = fresh;
    m_responseData = data.responseString
                         ? std::optional<QString>(QString::fromStdString(*data.responseString))
                         : std::nullopt;
    m_isError = data.isError;
    if (m_requestDate && data.responseTime) {
        m_responseTime = responseTimeText(*data.responseTime - *m_requestDate);
    } else {
        m_responseTime.reset();
        m_isError.reset();
    }
    show();
}

void EndpointResult::handleModelError(ServiceDebugDataError error) {
    m_responseData =
        QStringLiteral("ERROR: ") + text(error == ServiceDebugDataError::serviceError      ? "serviceError"
                                         : error == ServiceDebugDataError::peristenceError ? "peristenceError"
                                                                                           : "other");
    m_isError = true;
    show();
}

void EndpointResult::show() {
    const QString unknown = QStringLiteral("UNKNOWN");
    const QString status = !m_isError ? unknown : *m_isError ? QStringLiteral("ERROR") : QStringLiteral("OK");
    const QString fresh = !m_isFresh ? unknown : *m_isFresh ? QStringLiteral("YES") : QStringLiteral("NO");
    m_rows.setRows({
        DebugRow{QStringLiteral("URL"), m_url.value_or(QString()), DebugRowKind::value, {}},
        DebugRow{QStringLiteral("Time"), m_responseTime.value_or(unknown), DebugRowKind::value, {}},
        DebugRow{QStringLiteral("Status"), status, DebugRowKind::value, {}},
        DebugRow{QStringLiteral("Fresh"), fresh, DebugRowKind::value, {}},
        DebugRow{QStringLiteral("Response"),
                 m_responseData.value_or(QStringLiteral("Waiting for data...")),
                 DebugRowKind::text,
                 {}},
    });
}

} // namespace ostrel
