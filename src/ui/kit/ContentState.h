#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// The one state a screen's content is in.
namespace ContentState {
Q_NAMESPACE
QML_ELEMENT
enum Value { Loading, Ready, Empty, Failed };
Q_ENUM_NS(Value)
} // namespace ContentState

} // namespace ostrel
