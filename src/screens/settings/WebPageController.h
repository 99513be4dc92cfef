#pragma once

#include "WebContentStyling.h"

#include "platform/Clock.h"

#include "ui/kit/ContentState.h"
#include "ui/navigation/DestinationRequests.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

class ScreenStyle;
class Theme;

/// Decides what a web page may load inside the app: http and https only. A page that has a close
/// address (the measurement opt-out page) is closed when it navigates there, and every other
/// address it loads is reported first.
class WebNavigationPolicy {
public:
    enum class Decision { allow, reject, close };

    WebNavigationPolicy() = default;
    WebNavigationPolicy(std::optional<QString> closeAddress, std::function<void(const QString&)> reportLoad);

    Decision decide(const QUrl& url) const;

private:
    std::optional<QString> m_closeAddress;
    std::function<void(const QString&)> m_reportLoad;
};

/// One web page in its own screen: the address, the bar's title, and the scripts that restyle
/// the page once it has loaded. A page without an address, or whose load fails, says so; a
/// failed one offers to try again. A load that makes no progress for a minute has failed too:
/// the engine itself would wait for a silent server for as long as the connection lasts.
class WebPageController : public QObject, public NavigationScreenDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the web page screen's factory")
    Q_PROPERTY(QUrl url READ url CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool hidesNavigationBar READ hidesNavigationBar CONSTANT FINAL)
    Q_PROPERTY(bool adaptsLayoutForNavigation READ adaptsLayoutForNavigation CONSTANT FINAL)
    Q_PROPERTY(bool hasAddress READ hasAddress CONSTANT FINAL)
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT FINAL)
    Q_PROPERTY(QString styleKey READ styleName CONSTANT FINAL)

public:
    struct Parts {
        WebPageRequest request;
        bool mainBrand = false;
        /// The screen's style and the theme its fonts come from.
        std::function<const ScreenStyle*()> style;
        std::function<const Theme&()> theme;
        WebNavigationPolicy policy;
        /// Dismisses or pops the page.
        std::function<void()> close = [] {};
        /// The screen's own title for the header (pushed pages).
        std::optional<QString> headerTitle;
        /// Times a load out; without one, a load waits for the engine.
        Clock* clock = nullptr;
        int loadTimeoutMs = 60'000;
    };

    explicit WebPageController(Parts parts, QObject* parent = nullptr);

    QUrl url() const { return m_parts.request.url.value_or(QUrl()); }
    QString title() const { return m_parts.request.title; }
    bool hidesNavigationBar() const { return m_parts.request.hidesNavigationBar; }
    bool adaptsLayoutForNavigation() const { return m_styling.shouldAdaptLayoutForNavigation; }
    bool hasAddress() const { return m_parts.request.url.has_value(); }
    ContentState::Value state() const { return m_state; }
    QColor pageBackground() const;
    const WebContentStyling& styling() const { return m_styling; }

    std::optional<QString> screenTitle() const override { return m_parts.headerTitle; }
    QString styleName() const override { return QStringLiteral("settings"); }

    /// The scripts to run, in order, after a load for the window's size class (-1: none).
    Q_INVOKABLE QStringList stylingScripts(int sizeClass) const;
    /// The page is about to load `url`: 0 allow, 1 refuse, 2 refuse and close the page.
    Q_INVOKABLE int decideNavigation(const QUrl& url);
    Q_INVOKABLE void loadStarted();
    /// The engine reported progress of the load under way: its time-out starts again.
    Q_INVOKABLE void loadProgressed();
    Q_INVOKABLE void loadFinished(bool succeeded);
    Q_INVOKABLE void close();

signals:
    void stateChanged();
    /// The load under way took too long and counts as failed; the engine should stop it.
    void loadTimedOut();

private:
    void setState(ContentState::Value state);
    void armLoadTimeout();

    Parts m_parts;
    WebContentStyling m_styling;
    ContentState::Value m_state;
    bool m_refusing = false;
    std::unique_ptr<TimerHandle> m_loadTimeout;
};

} // namespace ostrel
