#include "ui/tiles/RowsBeingMade.h"

#include <QQmlEngine>
#include <QQmlIncubationController>

namespace ostrel {
namespace {

/// Long enough for a few rows; a bound, not a wait: it ends as soon as nothing is being made.
constexpr int kFinishRowsMsec = 500;

/// The engine whose views show the model: the one that made it, or, for a model made in C++ and
/// handed to QML, the one that reads it.
QQmlEngine* engineOf(const QObject& model) {
    if (QQmlEngine* engine = qmlEngine(&model))
        return engine;
    return qobject_cast<QQmlEngine*>(qjsEngine(&model));
}

} // namespace

void finishRowsBeingMade(const QObject& model) {
    const QQmlEngine* engine = engineOf(model);
    QQmlIncubationController* incubation = engine ? engine->incubationController() : nullptr;
    if (incubation && incubation->incubatingObjectCount() > 0)
        incubation->incubateFor(kFinishRowsMsec);
}

} // namespace ostrel
