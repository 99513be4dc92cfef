#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string_view>

namespace ostrel {

/// The short confirmations of a finished action, one table: raw name, string key, icon.
enum class BannerMessage { LoggedIn, LoggedOut, Linked, Unlinked, Sent, FeedbackSent };
std::string_view bannerMessageName(BannerMessage message);
std::optional<BannerMessage> bannerMessageFromName(std::string_view name);

/// A confirmation banner over the whole window: it fades in, stays two seconds and fades
/// out, or goes at once when tapped. With a completion, the completion runs in place of the
/// fade-out, exactly once, and the banner stays until its owner dismisses it. The root
/// container draws it.
class MessageBanner : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MessageBanners)
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)
    Q_PROPERTY(QString textKey READ textKey NOTIFY changed FINAL)
    Q_PROPERTY(QString iconName READ iconName NOTIFY changed FINAL)

public:
    static constexpr int kStayMsec = 2000;
    static constexpr int kFadeMsec = 750;

    // Not default-constructible, so that QML takes its engine's banners from `create`.
    explicit MessageBanner(QObject* parent);
    /// The engine's own banners (`UiServices`).
    static MessageBanner* create(QQmlEngine* engine, QJSEngine*);

    void present(BannerMessage message, std::function<void()> completion = {});
    /// Takes the banner away (the owner of a completion calls this).
    Q_INVOKABLE void dismiss();
    /// The viewer tapped the banner.
    Q_INVOKABLE void tapped();

    bool shown() const { return m_message.has_value() && !m_dismissing; }
    QString textKey() const;
    /// The icon base name; the view appends "Large" or "Small".
    QString iconName() const;

signals:
    void changed();

private:
    void timeUp();

    std::optional<BannerMessage> m_message;
    std::function<void()> m_completion;
    QTimer m_timer;
    bool m_dismissing = false;
};

} // namespace ostrel
