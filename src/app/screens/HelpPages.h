#pragma once

#include "screens/settings/WebPageKind.h"

#include <QUrl>

#include <optional>

namespace ostrel {

struct ScreenServices;

/// The address of a help page from the configuration; none when it holds none.
std::optional<QUrl> helpPageUrl(ScreenServices& services, WebPageKind page);

/// Settings' way: the FAQ and the terms sit under the header, the two policies come up with a
/// Done button.
void openHelpPage(ScreenServices& services, WebPageKind page);

/// Over a presented screen (the preview pass): the page comes up above it with its own bar, the
/// policies titled, and Done goes back to that screen.
void presentHelpPage(ScreenServices& services, WebPageKind page);

} // namespace ostrel
