#pragma once

#include <functional>

namespace ostrel {

class Nimbrel;

/// Shows the cast menu over everything, for as long as the viewer keeps it open; `willConnect`
/// (when given) hears of a receiver chosen there.
void presentCastMenu(Nimbrel& nimbrel, std::function<void()> willConnect);

} // namespace ostrel
