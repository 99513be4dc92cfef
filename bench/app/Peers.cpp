#include "Peers.h"

#include "BaselineMarks.h"
#include "Children.h"
#include "Programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace bench {

namespace {

/// How a peer is started, and the line of its log that says its first picture was shown, with
/// the seconds since its start in the first captured group.
struct PeerLaunch {
    QString program;
    QStringList arguments;
    QStringList environment;
    QRegularExpression firstPicture;
};

/// Each peer plays with its sound going nowhere on a clock, as the app does without a sound card,
/// and draws through OpenGL as the app does.
PeerLaunch launchOf(Peer peer, const QString& stream, const QString& home) {
    switch (peer) {
    case Peer::mpv:
        // It takes Mesa's software rasteriser for a GPU context only when told to.
        return {QStringLiteral("mpv"),
                {QStringLiteral("--no-config"), QStringLiteral("--msg-time"), QStringLiteral("-v"),
                 QStringLiteral("--ao=null"), QStringLiteral("--vo=gpu"), QStringLiteral("--gpu-sw"),
                 QStringLiteral("--gpu-context=x11egl"), stream},
                {},
                QRegularExpression(QStringLiteral(
                    R"(^\[\s*([0-9.]+)\] \[cplayer\] first video frame after restart shown)"))};
    case Peer::gstPlay:
        // A video sink shows the picture it prerolls on; it commits PAUSED once that is shown.
        return {
            QStringLiteral("gst-play-1.0"),
            {QStringLiteral("--use-playbin3"), QStringLiteral("--audiosink=fakesink sync=true"),
             QStringLiteral("--no-interactive"), QStringLiteral("-q"), stream},
            {QStringLiteral("GST_DEBUG=basesink:5"), QStringLiteral("GST_DEBUG_NO_COLOR=1")},
            QRegularExpression(QStringLiteral(R"(^(\d+:\d+:[0-9.]+) .*<sink> committing state to PAUSED)"))};
    case Peer::vlc: {
        // Its log tells no picture's time: the display made for the stream stands for it. It
        // refuses to run as root, so there it runs as nobody, in a home of its own.
        QStringList arguments{QStringLiteral("vlc"),
                              QStringLiteral("-vv"),
                              QStringLiteral("-I"),
                              QStringLiteral("dummy"),
                              QStringLiteral("--aout=adummy"),
                              QStringLiteral("--avcodec-hw=none"),
                              stream};
        const QStringList environment{QStringLiteral("HOME=") + home,
                                      QStringLiteral("XDG_RUNTIME_DIR=") + home};
        if (geteuid() == 0)
            return {QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups")} +
                        arguments,
                    environment, QRegularExpression(QStringLiteral(R"(using vout display module "gl")"))};
        return {arguments.takeFirst(), arguments, environment,
                QRegularExpression(QStringLiteral(R"(using vout display module "gl")"))};
    }
    }
    return {};
}

/// Seconds in a log's time: mpv's "12.345" or GStreamer's "0:00:12.345678901".
double logSeconds(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    double seconds = 0;
    for (const QString& part : parts)
        seconds = seconds * 60 + part.toDouble();
    return seconds;
}

} // namespace

const char* peerName(Peer peer) {
    switch (peer) {
    case Peer::mpv:
        return "mpv";
    case Peer::gstPlay:
        return "gst-play-1.0";
    case Peer::vlc:
        return "vlc";
    }
    return "";
}

bool peerInstalled(Peer peer) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(peerName(peer))).isEmpty();
}

PeerRun runPeer(Peer peer, const QString& stream, bool readMemory) {
    PeerRun run;
    QTemporaryDir scratch;
    if (!peerInstalled(peer) || !scratch.isValid())
        return run;
    // Readable and writable by nobody, where the peer runs as nobody.
    QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther);
    const PeerLaunch launch = launchOf(peer, stream, scratch.path());
    const QString log = scratch.filePath(QStringLiteral("log"));
    Program program(QStandardPaths::findExecutable(launch.program), launch.arguments,
                    scratch.filePath(QStringLiteral("marks")), log, launch.environment);
    QFile file(log);
    QElapsedTimer timer;
    timer.start();
    QByteArray pending;
    std::optional<qint64> shownAt; // when the line came, for the ten seconds that follow
    while (!shownAt && program.running() && timer.elapsed() < 60'000) {
        idle(5);
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            continue;
        pending += file.readAll();
        for (qsizetype end = pending.indexOf('\n'); end >= 0 && !shownAt; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch match = launch.firstPicture.match(line);
            if (!match.hasMatch())
                continue;
            shownAt = nowNanoseconds();
            // vlc's line carries no time: it counts from the program's start to the line read.
            run.startMsec = match.lastCapturedIndex() >= 1
                                ? logSeconds(match.captured(1)) * 1000.0
                                : static_cast<double>(*shownAt - program.startedAt()) / 1e6;
        }
    }
    if (!shownAt || !readMemory)
        return run;
    idle(10'000);
    run.residentMB = residentMB(program);
    run.anonymousMB = anonymousMB(program);
    return run;
}

} // namespace bench
