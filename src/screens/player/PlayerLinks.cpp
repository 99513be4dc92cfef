#include "screens/player/PlayerLinks.h"

namespace ostrel {

std::optional<QUrl> webLink(const QString& text) {
    if (text.isEmpty() || text.trimmed() != text || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    return webLink(QUrl(text, QUrl::StrictMode));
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
    if (auto web = webLink(url))
        return web;
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("itms-apps") || scheme == QLatin1String("itms") ||
                          scheme == QLatin1String("market")))
        return url;
    return std::nullopt;
}

} // namespace ostrel
