/*
 * Guards an action with a sheet on which the named animal must be held. prompt() runs the action
 * at once when no gate is required; otherwise it stores it in m_pending under the sheet's modal
 * id. press() starts a timer, release() drops it, and pass() runs the action when the time is up.
 * Dismissing the sheet erases its pending entry, so an action that has not been passed is dropped.
 */
#include "ui/modal/ParentalGate.h"

#include "platform/Clock.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"
#include "ui/style/Style.h"
#include "ui/theme/Theme.h"

#include <QRandomGenerator>

namespace ostrel {

// bounded(3) yields 0, 1 or 2, matching the Animal values.
ParentalGate::ParentalGate(ModalStack& modals, std::function<std::shared_ptr<const Theme>()> theme,
                           QObject* parent)
    : QObject(parent)
    , m_modals(modals)
    , m_theme(std::move(theme))
    , m_pickAnimal([] { return static_cast<Animal>(QRandomGenerator::global()->bounded(3)); }) {}

ParentalGate* ParentalGate::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::gate);
}

bool ParentalGate::isRequired(const ScreenStyle* nearestStyle, const Theme& theme) {
    const ScreenStyle& style = nearestStyle ? *nearestStyle : theme.commonStyle();
    return style.requiredCustomProperty<bool>(ScreenStyleKey::UsesParentalGating).value_or(true);
}

void ParentalGate::prompt(const ScreenStyle* nearestStyle, bool waitsUntilDismiss,
                          std::function<void()> block) {
    if (!isRequired(nearestStyle, *m_theme())) {
        block();
        return;
    }
    const Animal animal = m_pickAnimal();
    // The gate guards an action of the screen beneath it: a navigation that leaves that screen
    // takes the gate away, and the action with it.
    const int id = m_modals.presentForScreen(QUrl(QStringLiteral("qrc:/Ostrel/Ui/ParentalGateSheet.qml")),
                                             {{QStringLiteral("animal"), static_cast<int>(animal)}});
    // Stored before whenDismissed(), which calls back at once if the sheet has already gone and
    // must then find the entry to erase.
    m_pending[id] = Pending{std::move(block), waitsUntilDismiss, animal, nullptr};
    // Closing the gate, whatever closes it, ends a hold in progress with it.
    m_modals.whenDismissed(id, [this, id] { m_pending.erase(id); });
}

void ParentalGate::prompt(QObject* from, bool waitsUntilDismiss, const QJSValue& block) {
    // Passing false looks up an attached Style without creating one; failing that, the nearest
    // inherited one is used.
    auto* own = qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(from, false));
    StyleAttached* attached = own ? own : StyleAttached::nearest(from);
    const ScreenStyle* style = attached && attached->defined() ? &attached->style()->style() : nullptr;
    prompt(style, waitsUntilDismiss, [block]() mutable {
        if (block.isCallable())
            block.call();
    });
}

int ParentalGate::animal(int gate) const {
    auto found = m_pending.find(gate);
    return found == m_pending.end() ? -1 : static_cast<int>(found->second.animal);
}

void ParentalGate::press(int gate, int animal) {
    auto found = m_pending.find(gate);
    if (found == m_pending.end() || animal != static_cast<int>(found->second.animal))
        return;
    static SystemClock systemClock;
    Clock& clock = m_clock ? *m_clock : systemClock;
    found->second.hold = clock.after(kHoldMsec, this, [this, gate] { pass(gate); });
}

void ParentalGate::release(int gate) {
    if (auto found = m_pending.find(gate); found != m_pending.end())
        found->second.hold.reset();
}

void ParentalGate::cancel(int gate) {
    release(gate);
    m_modals.dismiss(gate);
}

void ParentalGate::pass(int gate) {
    auto found = m_pending.find(gate);
    if (found == m_pending.end())
        return;
    auto pending = std::move(found->second);
    // Erased while the block is held in a local, because dismissing the sheet runs the erase
    // registered in prompt().
    m_pending.erase(found);
    // The hold's timer is the caller: it goes once its callback has returned.
    QMetaObject::invokeMethod(
        this, [hold = std::move(pending.hold)] {}, Qt::QueuedConnection);
    // The block runs once: the entry is gone before it runs.
    if (pending.waitsUntilDismiss) {
        // Registered while the sheet is still open; after the dismissal it would no longer wait
        // for anything.
        m_modals.whenDismissed(gate, std::move(pending.block));
        m_modals.dismiss(gate);
    } else {
        pending.block();
        // Dismissed by id, not as the top: the block may have shown another screen above the gate.
        m_modals.dismiss(gate);
    }
}

} // namespace ostrel
