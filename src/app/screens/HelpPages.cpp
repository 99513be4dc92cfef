/*
 * Turns a help page kind into a web page request and opens it through the navigation, pushed or as
 * a modal. Both entry points build the request with helpPageRequest, which takes the address from
 * helpPageUrl, then set their layout flags and log an error when the navigation reports that
 * nothing opened. A page without an address does not end the call early: the request goes to the
 * navigation with its url empty.
 */
#include "app/screens/HelpPages.h"

#include "app/ScreenServices.h"

#include "config/MobileAppConfiguration.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/text/Strings.h"

namespace ostrel {

namespace {

WebPageRequest helpPageRequest(ScreenServices& s, WebPageKind page) {
    WebPageRequest request;
    request.url = helpPageUrl(s, page);
    request.styling = QString::fromLatin1(webPageKindName(page).data());
    if (page == WebPageKind::privacyPolicy || page == WebPageKind::videoServices)
        request.title = Strings::text(QStringLiteral("Settings-PrivacyPolicy-Header-Label-Title"));
    return request;
}

void logUnopened(bool opened, WebPageKind page) {
    if (!opened)
        LOG_ERROR("Failed to open the help page " + std::string(webPageKindName(page)));
}

} // namespace

std::optional<QUrl> helpPageUrl(ScreenServices& s, WebPageKind page) {
    // Null when the configuration is not a MobileAppConfiguration; the FAQ, terms and privacy
    // policy then have no address. The video services address is on the base configuration and
    // does not depend on this cast.
    auto* mobile = dynamic_cast<MobileAppConfiguration*>(&s.context.configuration());
    QUrl url;
    switch (page) {
    case WebPageKind::faq:
        url = mobile ? mobile->faq() : QUrl();
        break;
    case WebPageKind::terms:
        url = mobile ? mobile->termsConditions() : QUrl();
        break;
    case WebPageKind::privacyPolicy:
        url = mobile ? mobile->privacyPolicy() : QUrl();
        break;
    case WebPageKind::videoServices:
        url = s.context.configuration().videoServices();
        break;
    case WebPageKind::plain:
        break;
    }
    // The plain kind arrives here with a default QUrl, which is not valid, so it gives none.
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

void openHelpPage(ScreenServices& s, WebPageKind page) {
    WebPageRequest request = helpPageRequest(s, page);
    const bool pushed = page == WebPageKind::faq || page == WebPageKind::terms;
    request.hidesNavigationBar = pushed;
    logUnopened(pushed ? s.navigation.open(request) : s.navigation.open(ModalWebPageRequest{request}), page);
}

void presentHelpPage(ScreenServices& s, WebPageKind page) {
    WebPageRequest request = helpPageRequest(s, page);
    // Above a presented screen there is no menu to keep clear of.
    request.adaptsLayoutForNavigation = false;
    logUnopened(s.navigation.open(ModalWebPageRequest{request}), page);
}

} // namespace ostrel
