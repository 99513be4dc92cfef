#pragma once

#include <QAbstractListModel>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace ostrel {

/// One button of an alert.
struct AlertAction {
    enum class Role { normal, cancel, destructive };
    QString title;
    Role role = Role::normal;
    std::function<void()> handler;
};

/// A title, a message and its buttons; any button closes the alert, then runs its handler.
struct Alert {
    QString title;
    QString message;
    std::vector<AlertAction> actions;
};

/// The one action an alert draws as its primary button: the first that is not the cancel
/// one; the others are drawn as secondary. -1 when every action is a cancel.
int primaryActionIndex(const Alert& alert);

/// The screens shown over everything else, topmost last: sheets, alerts, the share sheet, the
/// app's settings page, the parental gate. C++ decides what is shown; ModalHost draws it.
/// Dismissing the whole stack always runs its completion, even when nothing was shown.
class ModalStack : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Modals)
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY entriesChanged FINAL)

public:
    enum Role { IdRole = Qt::UserRole + 1, KindRole, EntryRole };

    // Not default-constructible, so that QML takes its engine's stack from `create`.
    explicit ModalStack(QObject* parent);
    /// The engine's own stack (`UiServices`).
    static ModalStack* create(QQmlEngine* engine, QJSEngine*);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int depth() const { return static_cast<int>(m_entries.size()); }

    /// Shows a QML file over the app with initial properties; returns its id.
    Q_INVOKABLE int present(const QUrl& source, const QVariantMap& properties = {});
    /// Shows a component over the app.
    Q_INVOKABLE int presentComponent(QQmlComponent* component, const QVariantMap& properties = {});
    /// Shows a sheet that belongs to the screen beneath it (the share sheet, the parental gate): it
    /// goes when a navigation leaves that screen.
    int presentForScreen(const QUrl& source, const QVariantMap& properties = {});
    /// Dismisses the sheets that belong to the screens beneath them.
    void dismissScreenSheets();
    int showAlert(Alert alert);
    /// From QML: actions are [{title, role: "cancel"|"destructive"|""}]; `answered` gets the index.
    Q_INVOKABLE int alert(const QString& title, const QString& message, const QVariantList& actions,
                          const QJSValue& answered = QJSValue());
    /// Called by the alert's view when one of its buttons is chosen.
    Q_INVOKABLE void answerAlert(int id, int actionIndex);

    Q_INVOKABLE void dismiss(int id);
    Q_INVOKABLE void dismissTop();
    /// Dismisses every modal screen, then runs `completion`.
    void dismissAll(std::function<void()> completion = {});
    Q_INVOKABLE void dismissAllThen(const QJSValue& completion);
    /// Runs `completion` once the entry is gone (at once if it is not shown).
    void whenDismissed(int id, std::function<void()> completion);

signals:
    void entriesChanged();

private:
    struct Entry {
        int id;
        QString kind; // "page" or "alert"
        QUrl source;
        QPointer<QQmlComponent> component;
        QVariantMap properties;
        Alert alert;
        std::vector<std::function<void()>> onDismissed;
        bool belongsToScreen = false;
    };
    QVariantMap describe(const Entry& entry) const;
    int add(Entry entry);
    void insertIncoming();
    std::vector<Entry> m_entries;
    /// Shown while the views were taking in another row; inserted as soon as they have.
    std::vector<Entry> m_incoming;
    bool m_inserting = false;
    int m_nextId = 1;
};

} // namespace ostrel
