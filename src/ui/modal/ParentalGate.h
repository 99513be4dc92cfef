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

class ModalStack;
class ScreenStyle;
class Theme;

/// Puts grown-up features behind a question a child is unlikely to answer, for brands whose
/// style asks for it ("uses_parental_gating"). Without a style of its own the screen reads the
/// flag from the common style, and a theme that lacks the flag gates: the gate fails closed.
class ParentalGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// Presents its question on `modals`; `theme` says whether the brand gates at all.
    ParentalGate(ModalStack& modals, std::function<std::shared_ptr<const Theme>()> theme,
                 QObject* parent = nullptr);
    /// The engine's own gate (`UiServices`).
    static ParentalGate* create(QQmlEngine* engine, QJSEngine*);

    static bool isRequired(const ScreenStyle* nearestStyle, const Theme& theme);

    /// Runs `block` at once, or after the gate is passed. With `waitsUntilDismiss` the block runs
    /// once the gate has gone; otherwise as soon as it is passed. A user who does not pass never
    /// reaches it.
    void prompt(const ScreenStyle* nearestStyle, bool waitsUntilDismiss, std::function<void()> block);
    /// From QML: the style is the one `from` inherits.
    Q_INVOKABLE void prompt(QObject* from, bool waitsUntilDismiss, const QJSValue& block);

    /// A new question for an open gate: {first, second}.
    Q_INVOKABLE QVariantMap question(int gate);
    /// Checks an answer; a right one passes the gate.
    Q_INVOKABLE bool answer(int gate, const QString& text);
    /// The gate was closed without passing.
    Q_INVOKABLE void cancel(int gate);

private:
    struct Pending {
        std::function<void()> block;
        bool waitsUntilDismiss = true;
        int expected = -1;
    };
    ModalStack& m_modals;
    std::function<std::shared_ptr<const Theme>()> m_theme;
    std::map<int, Pending> m_pending;
};

} // namespace ostrel
