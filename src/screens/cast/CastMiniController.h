#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class CastSession;
class TimerHandle;

/// The bar that stands in for a minimised player while its video plays on a receiver: what is
/// casting, how far it is, and play/pause. Tapping it brings the player back. When the session
/// ends the bar goes, and takes a player that is still hidden with it.
class CastMiniController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the navigation container")
    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeInfo READ episodeInfo NOTIFY changed FINAL)
    Q_PROPERTY(bool live READ live NOTIFY changed FINAL)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(bool showsPause READ showsPause NOTIFY changed FINAL)

public:
    /// What the bar needs of the player screen.
    struct PlayerScreen {
        std::function<bool()> exists;
        std::function<bool()> hidden;
        std::function<QString()> title;
        std::function<QString()> episodeInfo;
        /// Makes the hidden player visible again.
        std::function<void()> show;
        /// Closes the player (with its progress recorded).
        std::function<void()> close;
        /// The video's wide picture; empty when it has none.
        std::function<QUrl()> image;
        /// The player's own play/pause, which plays only where this connection may play video.
        std::function<void()> togglePlayPause;
    };

    /// While shown, the bar reads the receiver's progress once a second on `clock`; without one
    /// it follows the receiver's status changes only.
    CastMiniController(CastSession& session, PlayerScreen player, Clock* clock = nullptr,
                       QObject* parent = nullptr);
    ~CastMiniController() override;

    bool shown() const { return m_shown; }
    QString title() const;
    QString episodeInfo() const;
    bool live() const;
    /// The picture of what casts; empty while live, which shows the live thumbnail instead.
    QUrl imageUrl() const;
    double progress() const;
    bool showsPause() const;

    /// The player was minimised while casting.
    void updateView();
    Q_INVOKABLE void didTapBar();
    Q_INVOKABLE void togglePlayPause();
    /// The library's cast event with its subtype.
    void googleCastStatusDidChange(unsigned subtype);

    /// Hides the bar in the navigation container.
    std::function<void()> hideControls;

signals:
    void changed();

private:
    void closeBar();
    void closePlayerIfHidden();

    CastSession& m_session;
    PlayerScreen m_player;
    Clock* m_clock;
    std::unique_ptr<TimerHandle> m_ticker;
    bool m_shown = false;
};

} // namespace ostrel
