#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace ostrel {

/// The desktop's notification service (org.freedesktop.Notifications on the session bus), where
/// one runs: a notification with a title and a body, and what a click on it does. The bus is
/// asked without waiting on it.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    /// A session bus is there to ask.
    bool available() const;
    /// Asks the desktop to show the notification. `opened` runs when the viewer clicks it;
    /// `refused` runs instead when no service took it (none runs, it failed, or it did not answer
    /// within two seconds).
    void show(const QString& title, const QString& body, std::function<void()> opened,
              std::function<void()> refused);

private slots:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);

private:
    std::map<uint, std::function<void()>> m_opened;
    bool m_listening = false;
};

} // namespace ostrel
