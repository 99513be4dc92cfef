#pragma once

#include "ProfileScreen.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace ostrel {

/// The Facebook log-in page in the web engine. When the page hands back to the address its
/// `redirect_uri` names, the screen closes and passes that address on; closing it answers none.
class FacebookLoginPageController : public ostrel::ProfileScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
    Q_PROPERTY(QUrl url READ url CONSTANT FINAL)
public:
    FacebookLoginPageController(ProfileScreens& screens, QUrl page,
                                std::function<void(std::optional<QUrl>)> done, QObject* parent = nullptr);
    ~FacebookLoginPageController() override;

    QUrl url() const { return m_page; }

    /// True when the address is the app's: the page goes no further.
    Q_INVOKABLE bool interceptNavigation(const QUrl& url);
    Q_INVOKABLE void close();
    void willDisappear() override;

private:
    void answer(std::optional<QUrl> redirect);

    QUrl m_page;
    QUrl m_redirect;
    std::function<void(std::optional<QUrl>)> m_done;
};

} // namespace ostrel
