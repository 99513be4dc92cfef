/*
 * Decides which addresses the player may open, giving back an address or nothing; text has to pass
 * its own checks before it meets the same URL checks.
 */
#include "screens/player/PlayerLinks.h"

#include "net/UrlEncoding.h"
#include "station/LocalAffiliate.h"

namespace ostrel {

std::optional<QUrl> webLink(const QString& text) {
    // Text with spaces around or inside it is refused, not repaired.
    if (text.isEmpty() || text.trimmed() != text || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    return webLink(parseUrlOr(text.toStdString()));
}

std::optional<QUrl> webLink(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

std::optional<QUrl> externalLink(const QUrl& url) {
    return storeLink(url);
}

} // namespace ostrel
