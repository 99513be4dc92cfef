#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace ostrel {

/// The desktop's notification service (org.freedesktop.Notifications on the session bus), where
/// one runs: a notification with a title and a body, and what a click on it does.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    /// A session bus is there and the service is registered on it.
    bool available() const;
    /// Shows the notification; `opened` runs when the viewer clicks it. False when the service
    /// refused it.
    bool show(const QString& title, const QString& body, std::function<void()> opened);

private slots:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);

private:
    std::map<uint, std::function<void()>> m_opened;
    bool m_listening = false;
};

} // namespace ostrel
