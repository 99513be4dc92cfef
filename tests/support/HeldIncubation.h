#pragma once

#include <QQmlIncubationController>

namespace ostrel::testing {

/// Holds back what QML makes asynchronously until the test lets it run (`incubateFor`), where a
/// window's incubation would run it between frames. Set on an engine, it keeps a list's rows
/// past its edge half made for as long as the test needs; it lets the engine go as it goes.
class HeldIncubation final : public QQmlIncubationController {};

} // namespace ostrel::testing
