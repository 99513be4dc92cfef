/*
 * Accepts or refuses a URL by one shared check, then hands it to the desktop or adds it to a list,
 * so a recording run refuses the same URLs as a real one.
 */
#include "platform/UrlOpener.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"

#include <QDesktopServices>

namespace ostrel {

Result<void> UrlOpener::check(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The host is tested on its own because "https:page" has an allowed scheme but no host.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return AllErrorDefinitions::unsupportedURLScheme.makeError(
            std::nullopt, "Only web addresses open outside the app: " + mask::url(url));
    return {};
}

Result<void> SystemUrlOpener::open(const QUrl& url) {
    if (auto ok = check(url); !ok)
        return ok;
    LOG_INFO("Opening " + mask::url(url));
    // Success means the desktop took the request, not that the page loaded.
    if (!QDesktopServices::openUrl(url))
        return AllErrorDefinitions::serviceOther.makeError("No application opens web addresses",
                                                           mask::url(url));
    return {};
}

Result<void> RecordingUrlOpener::open(const QUrl& url) {
    if (auto ok = check(url); !ok)
        return ok;
    m_opened.push_back(url);
    return {};
}

} // namespace ostrel
