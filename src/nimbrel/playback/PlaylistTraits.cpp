/*
 * Reads HLS playlists as plain text, line by line, to find streams with nothing but still pictures
 * and captions that cannot be shown, and to strip caption renditions. Stripping comes in two
 * forms: one overwrites single bytes in a buffer whose length must not change, the other builds a
 * new, shorter document.
 */
#include "nimbrel/playback/PlaylistTraits.h"

#include <QList>

namespace ostrel {

PlaylistTraits readPlaylistTraits(const QByteArray& document) {
    PlaylistTraits traits;
    if (!document.trimmed().startsWith("#EXTM3U"))
        return traits;
    bool variants = false;
    bool stillVariants = false;
    for (const QByteArray& raw : document.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "#EXT-X-I-FRAMES-ONLY")
            traits.stillsOnly = true;
        else if (line.startsWith("#EXT-X-I-FRAME-STREAM-INF:"))
            stillVariants = true;
        else if (line.startsWith("#EXT-X-STREAM-INF:"))
            variants = true;
    }
    // A master that lists I-frame streams beside one ordinary variant is watchable; without any
    // such variant it is stills only.
    traits.stillsOnly = traits.stillsOnly || (stillVariants && !variants);
    return traits;
}

bool namesUnshowableCaptions(const QByteArray& text) {
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("#EXT-X-STREAM-INF:"))
            continue;
        const qsizetype at = line.indexOf("CODECS=\"");
        // The 8 is the length of CODECS=" with its quote. A list whose closing quote is not in
        // this piece is skipped. In CODECS="avc1.64001f,stpp.ttml.im1t" the second entry matches.
        const qsizetype end = at < 0 ? -1 : line.indexOf('"', at + 8);
        if (end < 0)
            continue;
        for (const QByteArray& codec : line.mid(at + 8, end - at - 8).split(','))
            if (codec.trimmed().startsWith("stpp"))
                return true;
    }
    return false;
}

bool leaveOutCaptions(char* text, qsizetype size) {
    bool changed = false;
    // Wraps the caller's buffer without copying, so positions found in the view are positions in
    // `text`, where the bytes are changed.
    const QByteArray view = QByteArray::fromRawData(text, size);
    for (qsizetype start = 0; start < size;) {
        const qsizetype end = view.indexOf('\n', start);
        if (end < 0)
            break; // the rest of the line comes with the next piece
        const QByteArray line = view.mid(start, end - start);
        if (line.startsWith("#EXT-X-MEDIA:") && line.contains("TYPE=SUBTITLES")) {
            text[start + 1] = 'X'; // #XXT-X-MEDIA
            changed = true;
        } else if (const qsizetype group = line.indexOf("SUBTITLES=\"");
                   line.startsWith("#EXT-X-STREAM-INF:") && group > 0 &&
                   (line[group - 1] == ',' || line[group - 1] == ':')) {
            text[start + group] = 'X'; // XUBTITLES
            changed = true;
        }
        start = end + 1;
    }
    return changed;
}

QByteArray withoutCaptions(const QByteArray& master) {
    QByteArray out;
    out.reserve(master.size());
    for (const QByteArray& line : master.split('\n')) {
        if (line.startsWith("#EXT-X-MEDIA:") && line.contains("TYPE=SUBTITLES"))
            continue;
        QByteArray kept = line;
        if (const qsizetype at = kept.indexOf("SUBTITLES=\"");
            kept.startsWith("#EXT-X-STREAM-INF:") && at >= 0) {
            // The 11 is the length of SUBTITLES=" with its quote. Without a closing quote the rest
            // of the line goes.
            const qsizetype end = kept.indexOf('"', at + 11);
            qsizetype from = at;
            qsizetype to = end < 0 ? kept.size() : end + 1;
            // Exactly one comma goes with the attribute: A=1,SUBTITLES="s",B=2 becomes A=1,B=2,
            // and SUBTITLES="s",B=2 becomes B=2.
            if (from > 0 && kept[from - 1] == ',')
                --from; // the comma before it
            else if (to < kept.size() && kept[to] == ',')
                ++to; // the first attribute: the comma after it
            kept.remove(from, to - from);
        }
        out += kept;
        out += '\n';
    }
    out.chop(1); // the split gave one line more than the ends
    return out;
}

} // namespace ostrel
