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

/// Whether a piece of a master playlist names, among a variant's codecs, captions this media
/// library cannot show: IMSC (TTML carried in MP4 fragments, "stpp"), on which it fails the whole
/// stream.
bool namesUnshowableCaptions(const QByteArray& text);

/// Takes the caption renditions out of a master playlist, in place and at the same length: their
/// lines, and the variants' references to them, are given names no player reads. Only lines that
/// lie whole in `text` are changed. Says whether any was.
bool leaveOutCaptions(char* text, qsizetype size);

/// A whole master playlist without its caption renditions: their lines go, and so do the
/// variants' references to them.
QByteArray withoutCaptions(const QByteArray& master);
} // namespace ostrel
