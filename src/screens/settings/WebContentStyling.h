#pragma once

#include "WebPageKind.h"

#include "ui/theme/SizeClass.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

class ScreenStyle;
class Theme;

/// The scripts that restyle a help page after it has loaded, in the order they run: a
/// transparent page, the brand's link colour, and for each kind of page its fonts, colours and
/// margins. Every value comes from the packaged theme.
struct WebContentStyling {
    WebPageKind kind = WebPageKind::plain;
    bool shouldStyleWebViewDocument = true;
    /// The page moves beside the navigation menu.
    bool shouldAdaptLayoutForNavigation = true;
    /// The main brand also restyles the FAQ's "container" elements.
    bool mainBrand = false;

    static WebContentStyling forPage(WebPageKind kind, bool mainBrand);

    /// Whether the theme asks for this page to be restyled at all.
    static bool shouldStyle(WebPageKind kind, const ScreenStyle* style);
    /// None to run when the style is absent or does not ask for it.
    QStringList scripts(const ScreenStyle* style, const Theme& theme,
                        std::optional<SizeClass> sizeClass) const;
};

/// A double as the scripts write it: the shortest form that reads back the same, with at least one
/// decimal ("12.8", "12.0", "145.0").
QString cssNumber(double value);
/// The text as a single-quoted script literal, whatever it holds: quotes, backslashes and line
/// breaks are escaped, so that a theme's value cannot end the literal and run as code.
QString jsString(const QString& text);
/// Appends a style element holding the CSS to the document's head.
QString jsInjectCSS(const QString& css);
/// Runs the statement for every element of that class (or tag), the element being `nodes[i]`.
QString jsForEachElementByClassName(const QString& className, const QString& statement);
QString jsForEachElementByTagName(const QString& tagName, const QString& statement);

} // namespace ostrel
