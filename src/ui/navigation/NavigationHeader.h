#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Clock;
class ErrorReporter;
class TimerHandle;
class UrlOpener;
class UserDefaults;

/// The small header strip with the cast button and the local station's logo. The cast button
/// shows only while the video library reports cast devices, and is introduced once per
/// installation by an overlay seven seconds after it first shows over the root screen. The
/// logo leads to the station's app, or else its web page.
class NavigationHeader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its owner")
    Q_PROPERTY(bool castButtonShown READ castButtonShown NOTIFY changed FINAL)
    Q_PROPERTY(bool castIntroShown READ castIntroShown NOTIFY changed FINAL)
    Q_PROPERTY(int castState READ castState NOTIFY changed FINAL)
    Q_PROPERTY(QUrl affiliateLogo READ affiliateLogo NOTIFY changed FINAL)
    Q_PROPERTY(bool affiliateLogoShown READ affiliateLogoShown NOTIFY changed FINAL)
    Q_PROPERTY(bool affiliateLogoEnabled READ affiliateLogoEnabled NOTIFY changed FINAL)

public:
    static constexpr const char* kHasSeenGoogleCastIntroKey = "HasSeenGoogleCastIntro";
    static constexpr int kGoogleCastIntroViewDelayMsec = 7000;

    struct Parts {
        UserDefaults& defaults;
        Clock& clock;
        const ErrorReporter& errorReporter;
        UrlOpener& urlOpener;
        /// Cast is switched on and the devices the library knows, if it knows any.
        std::function<bool()> castEnabled;
        std::function<std::optional<std::vector<std::string>>()> castDeviceNames;
        /// A modal screen covers the root screen.
        std::function<bool()> isOnModal;
        /// Presents the web page screen for the link; false when none can be made.
        std::function<bool(const QUrl&)> presentWebPage;
        /// Subscribes the receiver to the library's cast notification (its subtype), for as long as
        /// the receiver lives; none leaves the button to updateGoogleCastButton().
        std::function<void(QObject* receiver, std::function<void(std::optional<unsigned>)>)> observeCast;
        /// A cast session is open.
        std::function<bool()> castConnected = {};
        /// Opens the cast menu; the header hears of a receiver chosen there through the callback.
        std::function<void(std::function<void()> willConnect)> presentCastMenu = {};
    };
    /// The cast button's look: disconnected, connecting (animated) or connected.
    enum CastState { CastDisconnected = 0, CastConnecting = 1, CastConnected = 2 };
    Q_ENUM(CastState)
    explicit NavigationHeader(Parts parts, QObject* parent = nullptr);
    ~NavigationHeader() override;

    bool castButtonShown() const { return m_castShown; }
    bool castIntroShown() const { return m_introShown; }
    int castState() const;
    QUrl affiliateLogo() const { return m_logo; }
    bool affiliateLogoShown() const { return m_logoShown; }
    bool affiliateLogoEnabled() const { return m_logoEnabled; }

    void updateAffiliateLogoButton(const std::optional<QUrl>& logo);
    void updateLocalAffiliateAppLink(const std::optional<QUrl>& link);
    void updateLocalAffiliateWebLink(const std::optional<QUrl>& link);
    /// From the view: the logo finished loading, or failed.
    Q_INVOKABLE void affiliateLogoLoaded(bool ok);
    Q_INVOKABLE void didTapOnAffiliateLogoButton();
    /// The cast button was tapped: the cast menu opens.
    Q_INVOKABLE void didTapGoogleCastButton();
    /// A receiver was chosen in the cast menu: the button animates until the session answers.
    void willConnectToGoogleCastDevice();
    /// The introduction overlay was closed by the viewer.
    Q_INVOKABLE void didCloseGoogleCastIntroView();

    void updateGoogleCastButton();
    /// The library's cast notification with its subtype.
    void googleCastStatusDidChange(std::optional<unsigned> subtype);

    /// Called just before the header leaves for the station's app or web page.
    std::function<void()> willNavigateToLocalAffiliateLink;

signals:
    void changed();

private:
    void showGoogleCastButton(bool show);
    void presentGoogleCastIntroView();

    Parts m_parts;
    bool m_castShown = false;
    bool m_castConnecting = false;
    std::optional<bool> m_castSession; // as the last session event said
    bool m_introPrepared = false;
    bool m_introShown = false;
    std::unique_ptr<TimerHandle> m_introTimer;
    QUrl m_logo;
    bool m_logoShown = false;
    bool m_logoEnabled = false;
    std::optional<QUrl> m_appLink;
    std::optional<QUrl> m_webLink;
};

} // namespace ostrel
