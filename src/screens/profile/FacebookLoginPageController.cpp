#include "FacebookLoginPageController.h"

#include <QUrlQuery>

namespace ostrel {

FacebookLoginPageController::FacebookLoginPageController(ProfileScreens& screens, QUrl page,
                                                         std::function<void(std::optional<QUrl>)> done,
                                                         QObject* parent)
    : ProfileScreen(screens, ProfileFlowContext{}, parent)
    , m_page(std::move(page))
    , m_redirect(QUrlQuery(m_page.query()).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded))
    , m_done(std::move(done)) {}

FacebookLoginPageController::~FacebookLoginPageController() {
    if (auto done = std::exchange(m_done, nullptr))
        done(std::nullopt);
}

void FacebookLoginPageController::answer(std::optional<QUrl> redirect) {
    auto done = std::exchange(m_done, nullptr);
    if (!done)
        return;
    // The page goes first, so the log-in's next screen lies over the form, not over the page.
    dismiss([done, redirect] { done(redirect); });
}

bool FacebookLoginPageController::interceptNavigation(const QUrl& url) {
    // The answer's query holds the token: only the address without it is compared.
    if (!m_redirect.isValid() || m_redirect.isEmpty() ||
        url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) != m_redirect)
        return false;
    answer(url);
    return true;
}

void FacebookLoginPageController::close() {
    answer(std::nullopt);
}

void FacebookLoginPageController::willDisappear() {
    // Taken away with its flow: the log-in hears it was closed.
    if (auto done = std::exchange(m_done, nullptr))
        done(std::nullopt);
}

} // namespace ostrel
