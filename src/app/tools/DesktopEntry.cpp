// Writes the desktop entry of a brand's build: its name, the program, and the link scheme it
// opens, so that the desktop hands the brand's links to the app.

#include "config/Brand.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ostrel-desktop-entry BRAND PROGRAM OUTPUT\n");
        return 2;
    }
    const auto brand = ostrel::brandFromRawKey(argv[1]);
    if (!brand) {
        std::fprintf(stderr, "ostrel-desktop-entry: unknown brand %s\n", argv[1]);
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "ostrel-desktop-entry: cannot write %s\n", argv[3]);
        return 1;
    }
    QTextStream text(&out);
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=" << ostrel::brandDisplayName(*brand) << "\n"
         << "Exec=" << QString::fromLocal8Bit(argv[2]) << " %u\n"
         << "Terminal=false\n"
         << "Categories=AudioVideo;Video;\n"
         << "MimeType=x-scheme-handler/" << ostrel::brandUrlScheme(*brand) << ";\n";
    return 0;
}
