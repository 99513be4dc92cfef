/*
 * Keeps the stack of modal screens as a flat list model, with the topmost entry in the last row.
 * Every way of showing something fills an Entry and goes through add(), which queues it in
 * m_incoming; insertIncoming() then moves it into m_entries, the rows the views see. Every removal
 * ends in dismiss(), which looks in both lists and runs the entry's completions last. Callers hold
 * ids rather than rows, because rows shift as entries go.
 */
#include "ui/modal/ModalStack.h"

#include "ui/modal/UiServices.h"

#include <algorithm>

namespace ostrel {

int primaryActionIndex(const Alert& alert) {
    const auto& actions = alert.actions;
    // Cancel, normal, destructive gives 1; normal, cancel gives 0.
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [](const AlertAction& a) { return a.role != AlertAction::Role::cancel; });
    return found == actions.end() ? -1 : static_cast<int>(found - actions.begin());
}

ModalStack::ModalStack(QObject* parent)
    : QAbstractListModel(parent) {}

ModalStack* ModalStack::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::modals);
}

int ModalStack::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QHash<int, QByteArray> ModalStack::roleNames() const {
    return {{IdRole, "modalId"}, {KindRole, "kind"}, {EntryRole, "entry"}};
}

QVariant ModalStack::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_entries.size()))
        return {};
    const Entry& e = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole:
        return e.id;
    case KindRole:
        return e.kind;
    case EntryRole:
        return describe(e);
    default:
        return {};
    }
}

QVariantMap ModalStack::describe(const Entry& e) const {
    {
        QVariantMap map{{QStringLiteral("id"), e.id},
                        {QStringLiteral("kind"), e.kind},
                        {QStringLiteral("properties"), e.properties}};
        if (e.kind == QLatin1String("alert")) {
            QVariantList actions;
            const int primary = primaryActionIndex(e.alert);
            // Each map is built before append() grows the list, so actions.size() is the index of
            // the action being described.
            for (const AlertAction& a : e.alert.actions)
                actions.append(
                    QVariantMap{{QStringLiteral("title"), a.title},
                                {QStringLiteral("cancel"), a.role == AlertAction::Role::cancel},
                                {QStringLiteral("destructive"), a.role == AlertAction::Role::destructive},
                                {QStringLiteral("primary"), actions.size() == primary}});
            map.insert(QStringLiteral("title"), e.alert.title);
            map.insert(QStringLiteral("message"), e.alert.message);
            map.insert(QStringLiteral("actions"), actions);
        } else if (e.component) {
            // The QPointer becomes null if the component is destroyed, and the entry is then
            // described by its source instead.
            map.insert(QStringLiteral("component"), QVariant::fromValue(e.component.data()));
        } else {
            map.insert(QStringLiteral("source"), e.source);
        }
        return map;
    }
}

int ModalStack::add(Entry entry) {
    // Ids count up and are not handed out again, so a stale id finds nothing rather than a newer
    // screen.
    entry.id = m_nextId++;
    // Copied now, because the entry is moved away below and may even be dismissed by view code
    // before this method returns.
    const int id = entry.id;
    // A screen made for a new row may show another at once (the live player asks for the
    // location as it starts). The views are still taking in the first row then, so the second
    // one waits until they have.
    m_incoming.push_back(std::move(entry));
    // In a nested call the loop already running in insertIncoming() picks the entry up, so the
    // caller gets an id whose row does not exist yet.
    if (!m_inserting)
        insertIncoming();
    return id;
}

void ModalStack::insertIncoming() {
    m_inserting = true;
    // endInsertRows() and entriesChanged can run code that calls add() again. Such entries join
    // m_incoming and are taken in a later turn, so one row insertion is finished before the next
    // begins.
    while (!m_incoming.empty()) {
        const int row = static_cast<int>(m_entries.size());
        beginInsertRows({}, row, row);
        m_entries.push_back(std::move(m_incoming.front()));
        // Removed before endInsertRows() tells the views, so that code they run finds the id in
        // one list only.
        m_incoming.erase(m_incoming.begin());
        endInsertRows();
        emit entriesChanged();
    }
    m_inserting = false;
}

int ModalStack::present(const QUrl& source, const QVariantMap& properties) {
    Entry entry;
    entry.kind = QStringLiteral("page");
    entry.source = source;
    entry.properties = properties;
    return add(std::move(entry));
}

int ModalStack::presentForScreen(const QUrl& source, const QVariantMap& properties) {
    Entry entry;
    entry.kind = QStringLiteral("page");
    entry.source = source;
    entry.properties = properties;
    entry.belongsToScreen = true;
    return add(std::move(entry));
}

void ModalStack::dismissScreenSheets() {
    // Ids are collected first because dismiss() changes both lists, and its callbacks may change
    // them further. An id that has gone in the meantime is simply ignored.
    std::vector<int> ids;
    for (const auto* entries : {&m_entries, &m_incoming})
        for (const Entry& e : *entries)
            if (e.belongsToScreen)
                ids.push_back(e.id);
    // Waiting entries were collected last, so going backwards closes the sheets from the top down.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        dismiss(*it);
}

int ModalStack::presentComponent(QQmlComponent* component, const QVariantMap& properties) {
    Entry entry;
    entry.kind = QStringLiteral("page");
    entry.component = component;
    entry.properties = properties;
    return add(std::move(entry));
}

int ModalStack::showAlert(Alert alert) {
    Entry entry;
    entry.kind = QStringLiteral("alert");
    entry.alert = std::move(alert);
    return add(std::move(entry));
}

int ModalStack::alert(const QString& title, const QString& message, const QVariantList& actions,
                      const QJSValue& answered) {
    Alert alert{title, message, {}};
    for (int i = 0; i < actions.size(); ++i) {
        const QVariantMap a = actions[i].toMap();
        const QString role = a.value(QStringLiteral("role")).toString();
        AlertAction action{a.value(QStringLiteral("title")).toString(),
                           role == QLatin1String("cancel")        ? AlertAction::Role::cancel
                           : role == QLatin1String("destructive") ? AlertAction::Role::destructive
                                                                  : AlertAction::Role::normal,
                           {}};
        // Each handler keeps its own copy of the function and of its index. Without a callable the
        // handler stays empty and the button only closes the alert.
        if (answered.isCallable())
            action.handler = [answered, i]() mutable { answered.call({i}); };
        alert.actions.push_back(std::move(action));
    }
    return showAlert(std::move(alert));
}

void ModalStack::answerAlert(int id, int actionIndex) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.end() || it->kind != QLatin1String("alert"))
        return;
    std::function<void()> handler;
    // An index out of range, such as -1, leaves the handler empty: the alert still closes, but
    // nothing runs.
    if (actionIndex >= 0 && actionIndex < static_cast<int>(it->alert.actions.size()))
        handler = it->alert.actions[static_cast<std::size_t>(actionIndex)].handler;
    dismiss(id); // once answered the alert is gone, so a second tap cannot run a handler again
    if (handler)
        handler();
}

void ModalStack::dismiss(int id) {
    const auto matches = [id](const Entry& e) { return e.id == id; };
    // A waiting entry has no row yet, so it goes without any model signals, but its completions
    // still run.
    if (auto waiting = std::find_if(m_incoming.begin(), m_incoming.end(), matches);
        waiting != m_incoming.end()) {
        auto callbacks = std::move(waiting->onDismissed);
        m_incoming.erase(waiting);
        for (auto& callback : callbacks)
            if (callback)
                callback();
        return;
    }
    auto it = std::find_if(m_entries.begin(), m_entries.end(), matches);
    if (it == m_entries.end())
        return;
    // Taken out before the erase destroys the entry. They run after the row is gone and the views
    // know, so a completion can show or dismiss other screens without disturbing this removal.
    auto callbacks = std::move(it->onDismissed);
    const int row = static_cast<int>(it - m_entries.begin());
    beginRemoveRows({}, row, row);
    m_entries.erase(it);
    endRemoveRows();
    emit entriesChanged();
    for (auto& callback : callbacks)
        if (callback)
            callback();
}

void ModalStack::dismissTop() {
    // Waiting entries lie above all shown ones, so the newest of them is the top.
    if (!m_incoming.empty())
        dismiss(m_incoming.back().id);
    else if (!m_entries.empty())
        dismiss(m_entries.back().id);
}

void ModalStack::dismissAll(std::function<void()> completion) {
    // Both lists are checked again on each turn, so a screen shown by a completion along the way
    // is dismissed too before the final completion runs.
    while (!m_incoming.empty() || !m_entries.empty())
        dismissTop();
    if (completion)
        completion();
}

void ModalStack::dismissAllThen(const QJSValue& completion) {
    dismissAll([completion]() mutable {
        if (completion.isCallable())
            completion.call();
    });
}

// Accepts a shown or a waiting entry. Several completions for one id run in the order they were
// added.
void ModalStack::whenDismissed(int id, std::function<void()> completion) {
    if (!completion)
        return;
    const auto matches = [id](const Entry& e) { return e.id == id; };
    auto it = std::find_if(m_entries.begin(), m_entries.end(), matches);
    if (it == m_entries.end()) {
        it = std::find_if(m_incoming.begin(), m_incoming.end(), matches);
        if (it == m_incoming.end()) {
            completion();
            return;
        }
    }
    it->onDismissed.push_back(std::move(completion));
}

} // namespace ostrel
