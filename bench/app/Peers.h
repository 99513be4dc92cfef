#pragma once

#include <QString>

#include <optional>

namespace bench {

/// The players the app is printed beside, each given the same stream's address as the bare player.
enum class Peer { mpv, gstPlay, vlc };

const char* peerName(Peer peer);

/// One cold run of a peer: from its start to its first picture as its own log tells it, and its
/// resident memory ten seconds after that picture (when asked for), and the anonymous part of it.
/// A peer that is not installed, did not show a picture or ended early gives none of them.
struct PeerRun {
    std::optional<double> startMsec;
    std::optional<double> residentMB;
    std::optional<double> anonymousMB;
};

/// Whether the peer's program is on the path: tools/bench.sh installs them, ./test needs none.
bool peerInstalled(Peer peer);

PeerRun runPeer(Peer peer, const QString& stream, bool readMemory);

} // namespace bench
