/*
 * Converts a page request to a parameter map and back. Optional fields that are unset get no key,
 * and a missing key reads back as unset, so "not given" stays distinct from an empty or false
 * value.
 */
#include "ui/kit/WebPageRequest.h"

namespace ostrel {

QVariantMap WebPageRequest::toParameters() const {
    QVariantMap out{{QStringLiteral("title"), title},
                    {QStringLiteral("styling"), styling},
                    {QStringLiteral("hidesNavigationBar"), hidesNavigationBar},
                    {QStringLiteral("background"), background}};
    if (url)
        out.insert(QStringLiteral("url"), *url);
    if (adaptsLayoutForNavigation)
        out.insert(QStringLiteral("adaptsLayoutForNavigation"), *adaptsLayoutForNavigation);
    return out;
}

WebPageRequest WebPageRequest::fromParameters(const QVariantMap& p) {
    WebPageRequest request;
    request.title = p.value(QStringLiteral("title")).toString();
    if (p.contains(QStringLiteral("url"))) {
        // A link's query item arrives as text, a caller's value as an address.
        const QUrl url = p.value(QStringLiteral("url")).toUrl();
        // An empty or malformed address counts as none, just as if the key were missing.
        if (url.isValid() && !url.isEmpty())
            request.url = url;
    }
    request.styling = p.value(QStringLiteral("styling")).toString();
    request.hidesNavigationBar = p.value(QStringLiteral("hidesNavigationBar")).toBool();
    // Presence is tested first, because toBool() on a missing value gives false, which would pass
    // for an explicit choice.
    if (p.contains(QStringLiteral("adaptsLayoutForNavigation")))
        request.adaptsLayoutForNavigation = p.value(QStringLiteral("adaptsLayoutForNavigation")).toBool();
    request.background = p.value(QStringLiteral("background")).toString();
    return request;
}

} // namespace ostrel
