#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>

namespace ostrel {

class Clock;
class ModalStack;
class ScreenStyle;
class Theme;
class TimerHandle;

/// Puts grown-up features behind a gate a child is unlikely to pass, for brands whose style asks
/// for it ("uses_parental_gating"): three animals, one of them named, and the named one held for
/// two seconds. Lifting the finger, sliding off, a cancelled touch or closing the gate before then
/// cancels the hold; nothing else passes. A screen without a style of its own reads the flag from
/// the common style, and a theme that lacks the flag gates: the gate fails closed.
class ParentalGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Animal { Owl = 0, Butterfly = 1, Ladybug = 2 };
    Q_ENUM(Animal)
    static constexpr int kHoldMsec = 2000;

    /// Presents its question on `modals`; `theme` says whether the brand gates at all.
    ParentalGate(ModalStack& modals, std::function<std::shared_ptr<const Theme>()> theme,
                 QObject* parent = nullptr);
    /// The engine's own gate (`UiServices`).
    static ParentalGate* create(QQmlEngine* engine, QJSEngine*);

    static bool isRequired(const ScreenStyle* nearestStyle, const Theme& theme);

    /// The clock that times the hold; the system clock until the app or a test sets one.
    void setClock(Clock* clock) { m_clock = clock; }
    /// Chooses the animal of each new gate; a uniformly random one unless a test sets another.
    void setAnimalPicker(std::function<Animal()> picker) { m_pickAnimal = std::move(picker); }

    /// Runs `block` at once, or after the gate is passed. With `waitsUntilDismiss` the block runs
    /// once the gate has gone; otherwise as soon as it is passed. A user who does not pass never
    /// reaches it.
    void prompt(const ScreenStyle* nearestStyle, bool waitsUntilDismiss, std::function<void()> block);
    /// From QML: the style is the one `from` inherits.
    Q_INVOKABLE void prompt(QObject* from, bool waitsUntilDismiss, const QJSValue& block);

    /// The animal an open gate names; -1 for a gate that is not open.
    Q_INVOKABLE int animal(int gate) const;
    /// A finger (or the space key) came down on an animal: the named one starts the hold.
    Q_INVOKABLE void press(int gate, int animal);
    /// The finger lifted, slid off or was cancelled: a running hold stops.
    Q_INVOKABLE void release(int gate);
    /// The gate was closed without passing.
    Q_INVOKABLE void cancel(int gate);

private:
    struct Pending {
        std::function<void()> block;
        bool waitsUntilDismiss = true;
        Animal animal = Owl;
        std::shared_ptr<TimerHandle> hold;
    };
    void pass(int gate);

    ModalStack& m_modals;
    std::function<std::shared_ptr<const Theme>()> m_theme;
    std::map<int, Pending> m_pending;
    Clock* m_clock = nullptr;
    std::function<Animal()> m_pickAnimal;
};

} // namespace ostrel
