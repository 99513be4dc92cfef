#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace ostrel {

/// What opens the web page screen (destinations `webPage`, pushed, and `modalWebPage`, presented
/// with a Done button): the title its bar shows, the page's address, and which of the network's
/// help pages it is, so that the screen restyles it with the brand's theme.
struct WebPageRequest {
    QString title;
    /// None when the configuration holds no address: the screen says so.
    std::optional<QUrl> url;
    /// "faq", "terms", "privacyPolicy" or "videoServices"; empty for a page shown as it comes.
    QString styling;
    /// The screen shows no bar of its own (a pushed page under the app's header).
    bool hidesNavigationBar = false;
    /// The page keeps clear of the navigation menu; by default the FAQ and terms pages do.
    std::optional<bool> adaptsLayoutForNavigation;
    /// The page's own background colour before it is restyled ("#RRGGBB"); empty for none.
    QString background;

    QVariantMap toParameters() const;
    static WebPageRequest fromParameters(const QVariantMap& parameters);
};

} // namespace ostrel
