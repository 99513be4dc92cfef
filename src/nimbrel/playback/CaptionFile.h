#pragma once

#include <QByteArray>

namespace ostrel {

/// A WebVTT caption file as the media library's HLS demuxer hands it on, after placing its cues
/// in the stream's time. The demuxer breaks the file's lines at carriage returns as well as at line
/// feeds, so a file written with CR LF line ends comes out with every line end doubled: the
/// file's header and each cue's text stand apart from what they belong to, and the caption
/// parser reads no cue of it. Such a file is given its single line ends back; any other is left
/// as it is.
QByteArray withSingleLineEnds(const QByteArray& file);

} // namespace ostrel
