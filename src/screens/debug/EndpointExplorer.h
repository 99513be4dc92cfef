#pragma once

#include "screens/debug/DebugTool.h"

#include "content/debug/ServiceDebugData.h"
#include "foundation/LifetimeGuard.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace ostrel {

class ContentEnvironment;
class DebugService;

/// What the endpoint explorer asks: the stored copy at once, then a fresh answer.
using EndpointRequest =
    std::function<std::string(ServiceName, std::function<void(const ServiceDebugData&, bool fresh)> onNewData,
                              std::function<void(ServiceDebugDataError)> onModelError)>;

/// The seven content endpoints; a tap opens the answer of one.
class EndpointList : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    EndpointList(EndpointRequest request, std::function<QDateTime()> now, QObject* parent = nullptr);
    void choose(int row) override;

private:
    EndpointRequest m_request;
    std::function<QDateTime()> m_now;
};

/// One endpoint's answer: the address asked, how long the answer took, whether it failed, whether
/// it is fresh or the stored copy, and its text. It asks once, when it is made; answers that come
/// after it has gone are dropped.
class EndpointResult : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the endpoint list")

public:
    EndpointResult(ServiceName endpoint, const EndpointRequest& request, std::function<QDateTime()> now,
                   QObject* parent = nullptr);

    void handleNewData(const ServiceDebugData& data, bool fresh);
    void handleModelError(ServiceDebugDataError error);

    /// "0.734 seconds", "2.0 seconds": thousandths, rounded half away from zero.
    static QString responseTimeText(double seconds);

private:
    void show();

    std::function<QDateTime()> m_now;
    std::optional<QString> m_url, m_responseData, m_responseTime;
    std::optional<bool> m_isError, m_isFresh;
    std::optional<double> m_requestDate;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
