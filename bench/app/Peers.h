#pragma once

#include "Programs.h"

#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace bench {

/// The players the app is printed beside, each given the same stream's address as the bare player.
enum class Peer { mpv, gstPlay, vlc };

const char* peerName(Peer peer);

/// Whether the peer's program is on the path: tools/bench.sh installs them, ./test needs none.
bool peerInstalled(Peer peer);

/// The app's window on an upright phone, which each peer plays in, the picture letterboxed.
constexpr int kWindowWidth = 390;
constexpr int kWindowHeight = 844;

/// One peer playing the stream in a window of the app's size, with its scaling pinned and its
/// sound going nowhere on a clock, as the app's without a sound card; ended when it goes. Its log
/// is read as it comes for the line it prints at its first picture.
class PeerRun {
public:
    PeerRun(Peer peer, const QString& stream);
    bool started() const { return m_program != nullptr; }
    Program& program() { return *m_program; }
    /// Reads what the log has printed so far; the first-picture line's time, from the peer's
    /// start as far as its log tells it, once printed: mpv's and GStreamer's own clocks (which
    /// start inside the process, after its exec), or for vlc, which prints no time, when the bench
    /// read its line from the start.
    std::optional<double> logMsec();

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<Program> m_program;
    QRegularExpression m_firstPicture;
    QFile m_log;
    QByteArray m_pending;
    std::optional<double> m_logMsec;
};

} // namespace bench
