#pragma once

#include <QObject>

#include <memory>

namespace ostrel {

class AppContext;
class GlobalNavigation;
class ScreenRegistry;

/// The schedule screen, the schedule over the live player and the one under its picture. Answers
/// what they share for the run (the schedule model, its source and the station's zone).
std::unique_ptr<QObject> registerScheduleScreens(ScreenRegistry& registry, AppContext& context,
                                                 GlobalNavigation& navigation);

} // namespace ostrel
