#pragma once

#include "screens/cast/CastDeviceListModel.h"
#include "ui/kit/CastVolumeSlider.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ostrel {

class CastSession;

/// The cast menu: the receivers to choose from, or, with a session open, the receiver's name, what
/// it plays with play/pause and the volume, and Stop Casting. It follows the library's cast events
/// while it is open and closes itself once the viewer has chosen.
class CastMenuController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the cast button")
    Q_PROPERTY(int screen READ screen NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(ostrel::CastDeviceListModel* devices READ devices CONSTANT FINAL)
    Q_PROPERTY(ostrel::CastVolumeSlider* volume READ volume CONSTANT FINAL)
    Q_PROPERTY(QString videoTitle READ videoTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString videoEpisodeInfo READ videoEpisodeInfo NOTIFY changed FINAL)
    Q_PROPERTY(bool live READ live NOTIFY changed FINAL)
    Q_PROPERTY(QUrl videoImage READ videoImage NOTIFY changed FINAL)
    /// A picture to show: the live thumbnail, or the video's own.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed FINAL)
    Q_PROPERTY(bool showsPause READ showsPause NOTIFY changed FINAL)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT FINAL)

public:
    enum Screen { Menu = 0, Connected = 1, Casting = 2 };
    Q_ENUM(Screen)
    static constexpr int kRowHeight = 52;

    /// What the menu needs of the player screen, when one is open.
    struct PlayerScreen {
        std::function<bool()> exists;
        std::function<QString()> title;
        std::function<QString()> episodeInfo;
        std::function<bool()> live;
        /// Brings the hidden player screen back.
        std::function<void()> show;
        /// The video's wide picture; empty when it has none.
        std::function<QUrl()> image;
        /// The player's own play/pause, which plays only where this connection may play video.
        std::function<void()> togglePlayPause;
    };

    CastMenuController(CastSession& session, PlayerScreen player, QObject* parent = nullptr);

    int screen() const { return m_screen; }
    QString title() const;
    CastDeviceListModel* devices() { return &m_devices; }
    CastVolumeSlider* volume() { return &m_volume; }
    QString videoTitle() const;
    QString videoEpisodeInfo() const;
    bool live() const;
    /// The picture of what casts; empty while live, which shows the live thumbnail instead.
    QUrl videoImage() const;
    bool hasPicture() const { return live() || !videoImage().isEmpty(); }
    bool showsPause() const;
    int rowHeight() const { return kRowHeight; }

    /// The viewer chose the receiver of that row.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void stopCasting();
    Q_INVOKABLE void togglePlayPause();
    /// A tap on what is casting brings the player screen back.
    Q_INVOKABLE void showPlayer();
    Q_INVOKABLE void close();

    /// Told when a receiver was chosen, before the menu closes.
    std::function<void()> willConnect;
    /// The library's cast event with its subtype.
    void googleCastStatusDidChange(unsigned subtype);

signals:
    void changed();
    void closeRequested();

private:
    void showScreen(Screen screen);
    Screen connectedScreen() const;

    CastSession& m_session;
    PlayerScreen m_player;
    CastDeviceListModel m_devices;
    CastVolumeSlider m_volume;
    Screen m_screen = Menu;
};

} // namespace ostrel
