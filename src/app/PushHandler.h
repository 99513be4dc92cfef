#pragma once

#include "app/DesktopNotifications.h"
#include "foundation/Json.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

class Clock;
class ModalStack;
class TimerHandle;

/// The app's one handling of push and local notifications. A payload's "aps" "alert" (its
/// "title" and "body", or a plain text) is shown by the desktop's notification service where one
/// runs, else over the app; its "deeplink", when there is one, is followed when the viewer opens
/// it. A payload without an alert shows nothing.
class PushHandler : public QObject {
public:
    PushHandler(ModalStack& modals, Clock& clock, std::function<bool(const QUrl&)> route,
                QObject* parent = nullptr);
    ~PushHandler() override;

    void handle(const Json& userInfo);
    /// A local notification: its user info reaches `handle` after `msec`.
    void scheduleLocal(Json userInfo, int msec);

private:
    ModalStack& m_modals;
    Clock& m_clock;
    std::function<bool(const QUrl&)> m_route;
    DesktopNotifications m_desktop;
    std::vector<std::unique_ptr<TimerHandle>> m_scheduled;
};

} // namespace ostrel
