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
    traits.stillsOnly = traits.stillsOnly || (stillVariants && !variants);
    return traits;
}

} // namespace ostrel
