#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <vector>

namespace ostrel {

class ModalStack;

/// What the operating system would supply, as one small part of the app: the permission
/// prompts and the app's own settings page that the alerts' Settings buttons open. The app
/// keeps the answers (and the playback-over-cellular switch) where it keeps its other settings;
/// this object asks, shows and tells.
class SystemSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int location READ location NOTIFY changed FINAL)
    Q_PROPERTY(int notifications READ notifications NOTIFY changed FINAL)
    Q_PROPERTY(bool allowsVideoOverCellular READ allowsVideoOverCellular WRITE setAllowsVideoOverCellular
                   NOTIFY changed FINAL)

public:
    enum Permission { Location, Notifications };
    Q_ENUM(Permission)
    enum State { NotDetermined, Allowed, Denied };
    Q_ENUM(State)

    /// Presents its prompts and the settings page on `modals`.
    explicit SystemSettings(ModalStack& modals, QObject* parent = nullptr);
    /// The engine's own (`UiServices`).
    static SystemSettings* create(QQmlEngine* engine, QJSEngine*);

    int location() const { return state(Location); }
    int notifications() const { return state(Notifications); }
    State state(Permission permission) const;
    Q_INVOKABLE void setState(int permission, int state);
    bool allowsVideoOverCellular() const { return m_cellular; }
    void setAllowsVideoOverCellular(bool allowed);

    /// Answers at once when the user has decided; otherwise shows the prompt and answers with
    /// the user's choice.
    void request(Permission permission, std::function<void(bool granted)> answer);
    Q_INVOKABLE void request(int permission, const QJSValue& answer);
    /// Called by the prompt with the user's choice.
    Q_INVOKABLE void answerPrompt(int permission, bool allow);
    /// Shows the app's settings page.
    Q_INVOKABLE void openSettings();

signals:
    void changed();

private:
    ModalStack& m_modals;
    std::map<Permission, State> m_states;
    std::map<Permission, std::vector<std::function<void(bool)>>> m_waiting;
    std::map<Permission, int> m_prompts;
    bool m_cellular = false;
};

} // namespace ostrel
