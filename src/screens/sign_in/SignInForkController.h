#pragma once

#include "SignInActions.h"
#include "foundation/LifetimeGuard.h"
#include "ui/tiles/VideoTileListModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

namespace analytics {
class ProviderSignInEvents;
}

/// The fork between signing in with a TV provider and the preview pass. It decides nothing but
/// its texts: every choice goes back to whoever presented it through the callbacks, and that
/// presenter starts the chosen flow and dismisses the fork.
class SignInForkController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sign-in fork destination")
    Q_PROPERTY(Mode mode READ mode CONSTANT FINAL)
    Q_PROPERTY(int sizeClass READ sizeClass WRITE setSizeClass NOTIFY sizeClassChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY sizeClassChanged FINAL)
    Q_PROPERTY(QString description READ description CONSTANT FINAL)
    Q_PROPERTY(QString videoDescription READ videoDescription CONSTANT FINAL)
    Q_PROPERTY(bool showsVideoDescription READ showsVideoDescription NOTIFY sizeClassChanged FINAL)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl CONSTANT FINAL)
    /// The content-driven fork's one video tile; empty in the generic fork.
    Q_PROPERTY(ostrel::VideoTileListModel* videoTile READ videoTile CONSTANT FINAL)
    Q_PROPERTY(bool offersTrial READ offersTrial CONSTANT FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
public:
    enum class Mode { Generic, ContentDriven };
    Q_ENUM(Mode)

    struct Callbacks {
        std::function<void()> mvpdAuthSelected;
        std::function<void()> episodeTrialAuthSelected;
        std::function<void()> userCancelledAuth;
        std::function<void()> ssoAuthCompleted;
    };

    /// Generic: the fixed title and the configured picture (none when not configured).
    SignInForkController(SignInForkActions actions, std::optional<QUrl> genericPicture, Callbacks callbacks,
                         QObject* parent = nullptr);
    /// Content-driven: the video the viewer asked for, in the tile every screen shows videos
    /// with, titled by its show and drawn as for a viewer who is not signed in.
    SignInForkController(SignInForkActions actions, VideoItem video,
                         std::shared_ptr<const TileEnvironment> tiles, Callbacks callbacks,
                         QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    int sizeClass() const { return m_sizeClass; }
    void setSizeClass(int sizeClass);
    QString title() const;
    QString description() const;
    QString videoDescription() const;
    bool showsVideoDescription() const;
    QUrl pictureUrl() const { return m_picture.value_or(QUrl()); }
    VideoTileListModel* videoTile() { return &m_videoTile; }
    /// The preview-pass choice, with its heading and the "Or" between the two.
    bool offersTrial() const;
    bool busy() const { return m_busy; }
    /// The local station's DMA code for analytics; empty when there is no station.
    void setDmaSource(std::function<QString()> dma) { m_dma = std::move(dma); }
    /// Where the screen's steps and answers are reported; none reports nothing.
    void setEvents(analytics::ProviderSignInEvents* events) { m_events = events; }

    /// The provider button, or the video tile: the single sign-on check first.
    Q_INVOKABLE void chooseProvider();
    Q_INVOKABLE void chooseTrial();
    Q_INVOKABLE void close();

signals:
    void sizeClassChanged();
    void busyChanged();

private:
    analytics::ProviderSignInEvents* m_events = nullptr;
    SignInForkActions m_actions;
    Mode m_mode;
    std::optional<QUrl> m_picture;
    VideoTileListModel m_videoTile;
    Callbacks m_callbacks;
    int m_sizeClass = 0;
    bool m_busy = false;
    std::function<QString()> m_dma;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
