#pragma once

#include "screens/player/NowPlaying.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace ostrel {

class Clock;
class MediaPlayerPlayerAdaptor;

/// The now-playing information on the desktop's media controls: a media player on the session
/// bus (MPRIS, org.mpris.MediaPlayer2 and its Player interface), there while a video's
/// information is set and gone once it is cleared. It only informs: the desktop can neither play,
/// pause or seek, nor raise or quit the app, and the app's volume is its own. A seek, or any jump in
/// the position, is told as the player's Seeked. Where no session bus runs, nothing is published. The
/// bus is never waited on.
class DesktopNowPlaying final : public QObject, public NowPlayingCentre {
public:
    struct Identity {
        /// The name the desktop shows for the player.
        QString name;
        /// The app's desktop entry, without ".desktop"; empty where it has none.
        QString desktopEntry;
        /// The player's own part of its bus name: letters and digits.
        QString busName;
    };

    /// The position counts on from the last information on `clock` while it plays.
    DesktopNowPlaying(Identity identity, const Clock& clock, QObject* parent = nullptr);
    ~DesktopNowPlaying() override;

    void setNowPlaying(const NowPlayingInfo& info) override;
    void clear() override;

    /// The name this player owns on the bus while it is published.
    QString serviceName() const;
    const Identity& identity() const { return m_identity; }
    /// The Player interface's properties that announce their changes; the position is read when
    /// asked.
    QVariantMap playerProperties() const;
    /// Where the video is, in microseconds.
    qlonglong position() const;

private:
    void publish();
    void withdraw();
    void announce(const QVariantMap& before) const;

    Identity m_identity;
    const Clock& m_clock;
    MediaPlayerPlayerAdaptor* m_playerAdaptor = nullptr;
    std::optional<NowPlayingInfo> m_info;
    QDateTime m_setAt;
    bool m_published = false;
};

} // namespace ostrel
