#include "Peers.h"

#include "BaselineMarks.h"
#include "Children.h"
#include "Programs.h"

#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace bench {

namespace {

/// How a peer is started, and the line of its log that says its first picture was shown, with
/// the seconds on its own clock in the first captured group where it has one.
struct PeerLaunch {
    QString program;
    QStringList arguments;
    QStringList environment;
    QRegularExpression firstPicture;
};

QString windowSize(const char* between) {
    return QString::number(kWindowWidth) + QLatin1String(between) + QString::number(kWindowHeight);
}

/// Each peer plays in a window of the app's size (mpv told so, the others sized by the bench's
/// screen watch as their window appears) with its sound going nowhere on a clock, as the app does
/// without a sound card, and draws through OpenGL on Mesa's software rasteriser (where the app, with
/// no graphics card, draws with the scene graph's software renderer), its scaling and dithering pinned
/// where it has a choice, so that another version's defaults do not move the figures.
PeerLaunch launchOf(Peer peer, const QString& stream, const QString& home) {
    switch (peer) {
    case Peer::mpv:
        // It takes Mesa's software rasteriser for a GPU context only when told to.
        return {QStringLiteral("mpv"),
                {QStringLiteral("--no-config"),
                 QStringLiteral("--msg-time"),
                 QStringLiteral("-v"),
                 QStringLiteral("--ao=null"),
                 QStringLiteral("--vo=gpu"),
                 QStringLiteral("--gpu-sw"),
                 QStringLiteral("--gpu-context=x11egl"),
                 QStringLiteral("--hwdec=no"),
                 QStringLiteral("--geometry=") + windowSize("x"),
                 QStringLiteral("--scale=bilinear"),
                 QStringLiteral("--dscale=bilinear"),
                 QStringLiteral("--cscale=bilinear"),
                 QStringLiteral("--dither-depth=no"),
                 QStringLiteral("--correct-downscaling=no"),
                 QStringLiteral("--linear-downscaling=no"),
                 QStringLiteral("--sigmoid-upscaling=no"),
                 QStringLiteral("--deband=no"),
                 QStringLiteral("--osd-level=0"),
                 QStringLiteral("--no-osc"),
                 stream},
                {},
                QRegularExpression(QStringLiteral(
                    R"(^\[\s*([0-9.]+)\] \[cplayer\] first video frame after restart shown)"))};
    case Peer::gstPlay:
        // A video sink shows the picture it prerolls on; it commits PAUSED once that is shown. Its
        // window takes the stream's size: the bench's screen watch gives it the app's.
        return {
            QStringLiteral("gst-play-1.0"),
            {QStringLiteral("--use-playbin3"), QStringLiteral("--videosink=glimagesink"),
             QStringLiteral("--audiosink=fakesink sync=true"), QStringLiteral("--no-interactive"),
             QStringLiteral("-q"), stream},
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
                              QStringLiteral("--vout=gl"),
                              QStringLiteral("--no-video-title-show"),
                              QStringLiteral("--no-osd"),
                              stream};
        const QStringList environment{QStringLiteral("HOME=") + home,
                                      QStringLiteral("XDG_RUNTIME_DIR=") + home};
        const QRegularExpression line(QStringLiteral(R"(using vout display module "gl")"));
        if (geteuid() == 0)
            return {QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups")} +
                        arguments,
                    environment, line};
        return {arguments.takeFirst(), arguments, environment, line};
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

PeerRun::PeerRun(Peer peer, const QString& stream) {
    if (!peerInstalled(peer) || !m_scratch.isValid())
        return;
    // Readable and writable by nobody, where the peer runs as nobody.
    QFile::setPermissions(m_scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther);
    const PeerLaunch launch = launchOf(peer, stream, m_scratch.path());
    m_firstPicture = launch.firstPicture;
    m_log.setFileName(m_scratch.filePath(QStringLiteral("log")));
    m_program = std::make_unique<Program>(QStandardPaths::findExecutable(launch.program), launch.arguments,
                                          m_scratch.filePath(QStringLiteral("marks")), m_log.fileName(),
                                          launch.environment);
}

std::optional<double> PeerRun::logMsec() {
    if (m_logMsec || !m_program || (!m_log.isOpen() && !m_log.open(QIODevice::ReadOnly)))
        return m_logMsec;
    m_pending += m_log.readAll();
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0 && !m_logMsec; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        const QRegularExpressionMatch match = m_firstPicture.match(line);
        if (!match.hasMatch())
            continue;
        // vlc's line carries no time: it counts from the program's start to the line read.
        m_logMsec = match.lastCapturedIndex() >= 1
                        ? logSeconds(match.captured(1)) * 1000.0
                        : static_cast<double>(nowNanoseconds() - m_program->startedAt()) / 1e6;
    }
    return m_logMsec;
}

} // namespace bench
