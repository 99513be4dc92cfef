#include "nimbrel/playback/CaptionFile.h"

#include <utility>

namespace ostrel {

QByteArray withSingleLineEnds(const QByteArray& file) {
    // Doubled, every run of line ends has an even length; in a file as written, the header's and
    // each cue's line ends are single.
    bool doubled = false;
    for (qsizetype at = 0; at < file.size();) {
        if (file[at] != '\n') {
            ++at;
            continue;
        }
        qsizetype run = 0;
        while (at < file.size() && file[at] == '\n')
            ++at, ++run;
        if (run % 2 != 0)
            return file;
        doubled = true;
    }
    if (!doubled)
        return file;
    QByteArray out;
    out.reserve(file.size());
    bool skip = false;
    for (const char c : file) {
        if (c == '\n' && std::exchange(skip, !skip))
            continue;
        if (c != '\n')
            skip = false;
        out += c;
    }
    return out;
}

} // namespace ostrel
