#include "FacebookLoginPageController.h"

namespace ostrel {

FacebookLoginPageController::FacebookLoginPageController(ProfileScreens& screens, QUrl page,
                                                         std::function<void(std::optional<QUrl>)> done,
                                                         QObject* parent)
    : ProfileScreen(screens, ProfileFlowContext{}, parent)
    , m_page(std::move(page))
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
    const QUrl redirect(QString::fromLatin1(kRedirectUri));
    if (url.scheme() != redirect.scheme() || url.host() != redirect.host())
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
