/*
 * Records one decision per permission in memory and collects the callers waiting for it while a
 * single prompt is up. A request is answered from m_states when decided; otherwise it joins
 * m_waiting, and m_prompts tells whether a prompt must be presented. Either answerPrompt() or the
 * dismissal hook empties the queue.
 */
#include "ui/modal/SystemSettings.h"

#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"

namespace ostrel {

SystemSettings::SystemSettings(ModalStack& modals, QObject* parent)
    : QObject(parent)
    , m_modals(modals) {}

SystemSettings* SystemSettings::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::systemSettings);
}

// A permission without an entry reads as NotDetermined, so the map can start empty.
SystemSettings::State SystemSettings::state(Permission permission) const {
    const auto found = m_states.find(permission);
    return found == m_states.end() ? NotDetermined : found->second;
}

void SystemSettings::setState(int permission, int state) {
    const auto p = static_cast<Permission>(permission);
    // changed() is emitted only for a real change, so writing the same state again does not wake
    // the bindings.
    if (this->state(p) == static_cast<State>(state))
        return;
    m_states[p] = static_cast<State>(state);
    emit changed();
}

void SystemSettings::setAllowsVideoOverCellular(bool allowed) {
    if (allowed == m_cellular)
        return;
    m_cellular = allowed;
    emit changed();
}

void SystemSettings::request(Permission permission, std::function<void(bool)> answer) {
    const State current = state(permission);
    if (current != NotDetermined) {
        // A decided permission is answered synchronously, before request() returns; Denied gives
        // false without a new prompt.
        answer(current == Allowed);
        return;
    }
    // Queued before the prompt check, so two requests for Location put up one prompt and both
    // callers get its result.
    m_waiting[permission].push_back(std::move(answer));
    if (m_prompts.count(permission))
        return; // one prompt answers everybody who asked meanwhile
    const int id = m_modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/PermissionPrompt.qml")),
                                    {{QStringLiteral("permission"), int(permission)}});
    m_prompts[permission] = id;
    // Taken away unanswered (the modal stack cleared under it): nothing is decided, and those
    // who asked hear "not granted"; the next request asks again.
    m_modals.whenDismissed(id, [this, permission, id] {
        // An entry that is missing was already settled by answerPrompt(), and one with another id
        // belongs to a newer prompt. Neither may be touched by this hook.
        const auto prompt = m_prompts.find(permission);
        if (prompt == m_prompts.end() || prompt->second != id)
            return;
        m_prompts.erase(prompt);
        auto waiting = std::move(m_waiting[permission]);
        m_waiting.erase(permission);
        for (auto& answer : waiting)
            answer(false);
    });
}

void SystemSettings::request(int permission, const QJSValue& answer) {
    request(static_cast<Permission>(permission), [answer](bool granted) mutable {
        if (answer.isCallable())
            answer.call({granted});
    });
}

void SystemSettings::answerPrompt(int permission, bool allow) {
    const auto p = static_cast<Permission>(permission);
    // The state is stored first, so callbacks and changed() handlers that read it see the new
    // decision, and a request they make is answered at once.
    setState(permission, allow ? Allowed : Denied);
    if (auto prompt = m_prompts.find(p); prompt != m_prompts.end()) {
        const int id = prompt->second;
        // Erased before dismiss() so that the dismissal hook finds no prompt and cannot answer the
        // waiting callers with false.
        m_prompts.erase(prompt);
        m_modals.dismiss(id);
    }
    // The queue is detached before the callbacks run; one that calls request() again cannot alter
    // the vector being walked.
    auto waiting = std::move(m_waiting[p]);
    m_waiting.erase(p);
    for (auto& answer : waiting)
        answer(allow);
}

void SystemSettings::openSettings() {
    m_modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/SystemSettingsSheet.qml")));
}

} // namespace ostrel
