#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ostrel {

class Nimbrel;

/// The bar that stands in for a minimised player while its video plays on a receiver: what is
/// casting, how far it is, and play/pause. Tapping it brings the player back. When the session
/// ends the bar goes, and takes a player that is still hidden with it.
class CastMiniController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the navigation container")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString episodeInfo READ episodeInfo NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool showsPause READ showsPause NOTIFY changed)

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
    };

    CastMiniController(Nimbrel& nimbrel, PlayerScreen player, QObject* parent = nullptr);

    bool shown() const { return m_shown; }
    QString title() const;
    QString episodeInfo() const;
    bool live() const;
    double progress() const;
    bool showsPause() const;

    /// The player was minimised while casting.
    void updateView();
    Q_INVOKABLE void didTapBar();
    Q_INVOKABLE void togglePlayPause();
    /// The library's cast event with its subtype.
    void googleCastStatusDidChange(unsigned subtype);

signals:
    void changed();

private:
    void closeBar();
    void closePlayerIfHidden();

    Nimbrel& m_nimbrel;
    PlayerScreen m_player;
    bool m_shown = false;
};

} // namespace ostrel
