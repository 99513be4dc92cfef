#pragma once

#include <QByteArray>

namespace ostrel {

/// What the stream's own playlist (the master, or a media playlist given directly) tells about
/// whether it can play here, before the media library has tried.
struct PlaylistTraits {
    /// The playlist offers only the still pictures a player shows while seeking (a media playlist
    /// of I-frames, or a master listing no stream but such playlists): nothing to watch.
    bool stillsOnly = false;
};

/// Reads a playlist document; one that is no HLS playlist says nothing.
PlaylistTraits readPlaylistTraits(const QByteArray& document);
} // namespace ostrel
