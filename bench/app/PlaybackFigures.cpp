// Playback and casting against the bare player, printed beside the peer players on the same stream.
#include "Scenarios.h"

#include "BaselineMarks.h"
#include "Figures.h"
#include "Peers.h"
#include "Programs.h"
#include "ScreenWatch.h"
#include "support/SandboxProcess.h"

#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace bench {

namespace {

constexpr int kPlayRuns = 5;
// Processor time while playing varies by a tenth from one run to the next, with the machine's
// other work, and seven runs of each still left the median moving by about its margin; the median
// of more runs, app and bare player alternating, holds steadier.
constexpr int kPlayingRuns = 9;
// A stream position (ads included) both players seek to: past the episode's pre-roll and before its
// first mid-roll, so the same point of the same stream for both.
constexpr double kSeekToStream = 20;

QStringList playerChild(const Paths& paths, bool seek) {
    return {QStringLiteral("--player-child"), paths.origin, paths.warmData,
            QString::number(seek ? kSeekToStream : -1)};
}

/// The whole media token, of those the sandbox issued, for that stream ("vod/<guid>") that the
/// journal shows as `shown`; empty when there is none.
std::string wholeToken(const std::vector<std::string>& issued, const std::string& stream,
                       const std::string& shown) {
    for (const std::string& token : issued)
        if (token.starts_with(stream + "~") && ostrel::testing::journalShown(token) == shown)
            return token;
    return {};
}

/// The entitled streams asked for in those entries of the sandbox's journal and given, in order:
/// each address with the media token it carried (whole, from the sandbox's state: the journal shows
/// only its last characters). The bare player plays the app's last one, authorised before it starts.
std::vector<QString> entitledStreams(const ostrel::testing::SandboxProcess& sandbox,
                                     const std::vector<ostrel::testing::JournalEntry>& journal) {
    std::vector<QString> streams;
    const std::vector<std::string> issued = sandbox.mediaTokens();
    for (const ostrel::testing::JournalEntry& entry : journal) {
        const QString path = QString::fromStdString(entry.path);
        const std::optional<std::string> shown = entry.queryItem("token");
        if (!path.startsWith(QLatin1String("/media/vod/")) || !path.endsWith(QLatin1String("/master.m3u8")) ||
            !shown || entry.status != 200)
            continue;
        const QString token = QString::fromStdString(
            wholeToken(issued, "vod/" + path.section(QLatin1Char('/'), 3, 3).toStdString(), *shown));
        if (token.isEmpty())
            continue;
        streams.push_back(QString::fromStdString(sandbox.origin()) + path + QStringLiteral("?token=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(token)));
    }
    return streams;
}

QString lastEntitledStream(const ostrel::testing::SandboxProcess& sandbox) {
    const std::vector<QString> streams = entitledStreams(sandbox, sandbox.journal());
    return streams.empty() ? QString() : streams.back();
}

/// Signs the bench's data folder in with a TV provider, in a process of its own, before playback is
/// measured.
bool signIn(const Paths& paths) {
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(binary("bench_app"), {QStringLiteral("--sign-in-child"), paths.origin, paths.warmData});
    const bool done =
        child.waitForFinished(120'000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // The app's log goes to the error output too; only the bench's own words are passed on.
    for (const QByteArray& line : child.readAllStandardError().split('\n'))
        if (line.startsWith("bench:"))
            std::printf("  (%s)\n", line.constData());
    return done;
}

struct PlayTimes {
    std::vector<double> start, seek;
    /// How far the program's own mark of its first picture lies before the screen's.
    std::vector<double> ownMarkLead;
};

/// Tap to the first picture on the screen and, where the run seeks, the seek: a seek counts once
/// the program has found its picture at the point sought (`seek-landed`), not merely a picture
/// after it.
void timePlayback(Program& program, ScreenWatch& screen, PlayTimes& times) {
    const auto tap = program.waitForMark(QStringLiteral("tap"), 60'000);
    const auto first = screen.waitForPicture(60'000);
    const auto own = program.waitForMark(QStringLiteral("first-video-frame"), 5'000);
    if (tap && first && *first > *tap)
        times.start.push_back(msBetween(*tap, *first));
    if (own && first)
        times.ownMarkLead.push_back(msBetween(*own, *first));
    const auto seek = program.waitForMark(QStringLiteral("seek"), 20'000);
    const auto drawn = program.waitForMark(QStringLiteral("seek-drawn"), 20'000);
    if (seek && drawn && program.waitForMark(QStringLiteral("seek-landed"), 10'000))
        times.seek.push_back(msBetween(*seek, *drawn));
}

/// A stream's pictures come 25 a second: ten seconds of playing show four in five of them at least.
constexpr int kPlayingPictures = 10 * 25 * 4 / 5;

/// Ten seconds of playing, two seconds after the first picture on the screen: the processor share
/// of one core, the pictures the screen showed a second, and the memory eight seconds in (ten
/// after the first picture).
struct Playing {
    double share = 0;
    double pictures = 0;
    Memory memory;
};

/// They count only when the screen showed four in five of the ten seconds' pictures in a window of
/// the app's size, at the first picture and at the end, and the program is still running: a
/// stalled or failed stream would read as cheap, and a larger window as dearer. A run that does not
/// count says why in `why`.
std::optional<Playing> measurePlaying(Program& program, ScreenWatch& screen, QString& why) {
    const auto first = screen.waitForPicture(60'000);
    if (!first) {
        why = program.running() ? QStringLiteral("no picture") : QStringLiteral("ended before its picture");
        return std::nullopt;
    }
    idle(2000);
    const qint64 from = nowNanoseconds();
    const double before = program.processorSeconds();
    idle(8000);
    const std::optional<Memory> memory = program.memory();
    idle(2000);
    const double after = program.processorSeconds();
    const qint64 to = nowNanoseconds();
    const int pictures = screen.picturesBetween(from, to);
    if (!memory || !program.running()) {
        why = QStringLiteral("ended while playing");
        return std::nullopt;
    }
    if (pictures < kPlayingPictures) {
        why = QStringLiteral("%1 pictures").arg(pictures);
        return std::nullopt;
    }
    const ScreenWatch::Size window{kWindowWidth, kWindowHeight};
    for (const ScreenWatch::Size seen : {screen.windowSize(), screen.lastWindowSize()}) {
        if (!(seen == window)) {
            why = QStringLiteral("played in a window of %1 by %2").arg(seen.width).arg(seen.height);
            return std::nullopt;
        }
    }
    return Playing{(after - before) / 10.0 * 100.0, pictures / (static_cast<double>(to - from) / 1e9),
                   *memory};
}

/// One player's runs of ten seconds of playing.
struct PlayingRuns {
    QString name;
    std::vector<double> share, pictures, resident, anonymous, privately, proportional;
    /// Why the runs that did not count did not.
    QStringList stalled;

    void add(Program& program, ScreenWatch& screen) {
        QString why;
        add(measurePlaying(program, screen, why), why);
    }
    void add(const std::optional<Playing>& playing, const QString& why) {
        if (!playing) {
            stalled << why;
            return;
        }
        share.push_back(playing->share);
        pictures.push_back(playing->pictures);
        resident.push_back(playing->memory.residentMB);
        anonymous.push_back(playing->memory.anonymousMB);
        privately.push_back(playing->memory.privateMB);
        proportional.push_back(playing->memory.proportionalMB);
    }
    /// "mpv 17.2 % (16.1-18.0), 24.9 pictures a second": what the line of shares prints.
    QString shareLine(int asked) const {
        return QStringLiteral("%1 %2 % (%3%4), %5 pictures a second")
            .arg(name)
            .arg(medianOfRuns(share, asked), 0, 'f', 1)
            .arg(spread(share), runsShort(share, asked))
            .arg(median(pictures), 0, 'f', 1);
    }
    QString memoryLine(int asked) const {
        return QStringLiteral("%1 %2, %3, %4 and %5 MB%6")
            .arg(name)
            .arg(medianOfRuns(resident, asked), 0, 'f', 1)
            .arg(medianOfRuns(anonymous, asked), 0, 'f', 1)
            .arg(medianOfRuns(privately, asked), 0, 'f', 1)
            .arg(medianOfRuns(proportional, asked), 0, 'f', 1)
            .arg(runsShort(anonymous, asked));
    }
};

/// The name of the receiver the cast runs start beside the sandbox's services.
constexpr const char* kCastReceiver = "Bench Screen";
constexpr int kCastRuns = 5;

/// What a receiver of the sandbox says of itself; null when it does not answer.
nlohmann::json receiverState(const ostrel::testing::SandboxProcess& sandbox, const std::string& id) {
    static QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(QString::fromStdString(sandbox.url("/cast/receivers/" + id)))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    nlohmann::json state = reply->isFinished()
                               ? nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false)
                               : nlohmann::json();
    reply->deleteLater();
    return state.is_discarded() ? nlohmann::json() : state;
}

/// gst-play-1.0 and vlc open their windows at the stream's size, whatever they are told: the
/// screen watch gives them the app's as it finds them.
std::optional<ScreenWatch::Size> peerWindow(Peer peer) {
    if (peer == Peer::mpv)
        return std::nullopt;
    return ScreenWatch::Size{kWindowWidth, kWindowHeight};
}

/// The guid of an entitled stream's address ("/media/vod/<guid>/master.m3u8?token=...").
QString streamGuid(const QString& stream) {
    return QUrl(stream).path().section(QLatin1Char('/'), 3, 3);
}

/// Records the episode as watched to its end, in a process of its own (nothing of it is left in the
/// app's own program that plays it next).
void recordWatched(const Paths& paths, const QString& guid) {
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(binary("bench_app"), {QStringLiteral("--watched-child"), paths.origin, paths.warmData, guid});
    child.waitForFinished(60'000);
}

/// The peers' starts on the stream the app played: from each one's exec to its first picture on
/// the screen, with its own log's figure beside it and how far that lies from the screen.
QString measurePeerStarts(const QString& stream) {
    QStringList starts;
    for (const Peer peer : {Peer::mpv, Peer::gstPlay, Peer::vlc}) {
        if (!peerInstalled(peer)) {
            starts << QStringLiteral("%1 not installed").arg(QLatin1String(peerName(peer)));
            continue;
        }
        std::vector<double> screenMsec, logMsec, logLead;
        for (int i = 0; i < kPlayRuns; ++i) {
            ScreenWatch screen(ScreenWatch::Placement::centred, peerWindow(peer));
            PeerRun run(peer, stream);
            std::optional<double> log;
            std::optional<qint64> first;
            const qint64 until = nowNanoseconds() + 60'000'000'000LL;
            while (run.started() && run.program().running() && (!first || !log) && nowNanoseconds() < until) {
                idle(2);
                log = run.logMsec();
                first = screen.firstPictureAt();
            }
            if (!first)
                continue;
            const double fromExec = msBetween(run.program().startedAt(), *first);
            screenMsec.push_back(fromExec);
            if (log) {
                logMsec.push_back(*log);
                logLead.push_back(fromExec - *log);
            }
        }
        starts << QStringLiteral("%1 %2 ms (runs %3%4; its log %5 ms, %6 ms before the screen)")
                      .arg(QLatin1String(peerName(peer)))
                      .arg(medianOfRuns(screenMsec, kPlayRuns), 0, 'f', 1)
                      .arg(spread(screenMsec), runsShort(screenMsec, kPlayRuns))
                      .arg(median(logMsec), 0, 'f', 1)
                      .arg(median(logLead), 0, 'f', 1);
    }
    return starts.join(QStringLiteral("; "));
}

/// The rows of ten seconds of playing: processor time against the bare player and mpv, and memory
/// against mpv, with every player's figures printed beside them.
void reportPlaying(const PlayingRuns& appPlaying, const PlayingRuns& barePlaying,
                   const std::vector<std::pair<Peer, PlayingRuns>>& peers, int unauthorised) {
    QStringList shares{appPlaying.shareLine(kPlayingRuns), barePlaying.shareLine(kPlayingRuns)};
    QStringList memories{appPlaying.memoryLine(kPlayingRuns), barePlaying.memoryLine(kPlayingRuns)};
    QStringList stalled;
    for (const PlayingRuns* runs : {&appPlaying, &barePlaying})
        if (!runs->stalled.isEmpty())
            stalled << QStringLiteral("%1 (%2)").arg(runs->name, runs->stalled.join(QStringLiteral(", ")));
    const PlayingRuns* mpv = nullptr;
    for (const auto& [peer, runs] : peers) {
        shares << runs.shareLine(kPlayingRuns);
        memories << runs.memoryLine(kPlayingRuns);
        if (!runs.stalled.isEmpty())
            stalled << QStringLiteral("%1 (%2)").arg(runs.name, runs.stalled.join(QStringLiteral(", ")));
        if (peer == Peer::mpv)
            mpv = &runs;
    }
    const QString stalls = stalled.isEmpty()
                               ? QString()
                               : QStringLiteral("; runs that stalled, ended or were not seen playing: %1")
                                     .arg(stalled.join(QStringLiteral(", ")));
    std::printf("  (ten seconds of playing in windows of %dx%d, processor time as a share of one core, the "
                "medians of %d: %s%s)\n",
                kWindowWidth, kWindowHeight, kPlayingRuns, qPrintable(shares.join(QStringLiteral("; "))),
                qPrintable(stalls));
    // Resident memory counts the pages of every library and file mapped, shared with every other
    // process that maps them, and proportional memory depends on what else runs: both are printed,
    // not held. What a process holds of its own is its anonymous and its private memory.
    std::printf(
        "  (memory ten seconds after the first picture, resident, anonymous, private and proportional, "
        "medians: %s; resident and proportional are not held: they count library pages shared with "
        "other processes)\n",
        qPrintable(memories.join(QStringLiteral("; "))));
    std::fflush(stdout);
    const double appShare = medianOfRuns(appPlaying.share, kPlayingRuns);
    const double bareShare = medianOfRuns(barePlaying.share, kPlayingRuns);
    report(
        {kPlayingRow, appShare, 1.15 * bareShare, "%",
         QStringLiteral("1.15 x bare player, %1% of a core; runs: app %2, bare %3%4%5")
             .arg(bareShare, 0, 'f', 1)
             .arg(spread(appPlaying.share), spread(barePlaying.share),
                  runsShort(appPlaying.share, kPlayingRuns) + runsShort(barePlaying.share, kPlayingRuns),
                  unauthorised
                      ? QStringLiteral("; %1 of the app's runs played no authorised stream").arg(unauthorised)
                      : QString())});
    const QString noMpv = QStringLiteral("mpv is not installed");
    if (!mpv) {
        reportNotMeasured(kPlayingPeerRow, "%", noMpv);
        reportNotMeasured(kEpisodeAnonymousRow, "MB", noMpv);
        reportNotMeasured(kEpisodePrivateRow, "MB", noMpv);
        return;
    }
    const double mpvShare = medianOfRuns(mpv->share, kPlayingRuns);
    report({kPlayingPeerRow, appShare, mpvShare, "%",
            QStringLiteral("1.0 x mpv in the same window, %1% of a core; runs: mpv %2%3")
                .arg(mpvShare, 0, 'f', 1)
                .arg(spread(mpv->share), runsShort(mpv->share, kPlayingRuns))});
    // The app's memory of one kind against mpv's.
    const auto againstMpv = [&](const char* row, std::vector<double> PlayingRuns::*kind) {
        const std::vector<double>& app = appPlaying.*kind;
        const std::vector<double>& peer = (*mpv).*kind;
        const double mpvMB = medianOfRuns(peer, kPlayingRuns);
        report({row, medianOfRuns(app, kPlayingRuns), mpvMB, "MB",
                QStringLiteral("mpv's on the same stream, %1 MB; runs: app %2, mpv %3%4")
                    .arg(mpvMB, 0, 'f', 1)
                    .arg(spread(app), spread(peer),
                         runsShort(app, kPlayingRuns) + runsShort(peer, kPlayingRuns))});
    };
    againstMpv(kEpisodeAnonymousRow, &PlayingRuns::anonymous);
    againstMpv(kEpisodePrivateRow, &PlayingRuns::privately);
}

/// Ten seconds of playing, each player in turn in each round: the app's own program opened on the
/// episode's link, the bare player, and the peers, in windows of the same size.
void measurePlayingRounds(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox,
                          const QString& stream) {
    const QString episode = QStringLiteral("ostreltve://video/") + streamGuid(stream);
    PlayingRuns appPlaying{QStringLiteral("app")}, barePlaying{QStringLiteral("bare player")};
    std::vector<std::pair<Peer, PlayingRuns>> peers;
    for (const Peer peer : {Peer::mpv, Peer::vlc, Peer::gstPlay})
        if (peerInstalled(peer))
            peers.emplace_back(peer, PlayingRuns{QLatin1String(peerName(peer))});
    qint64 journalRead = 0;
    sandbox.journalSince(journalRead);
    int unauthorised = 0;
    for (int i = 0; i < kPlayingRuns; ++i) {
        {
            ScreenWatch screen(ScreenWatch::Placement::centred);
            Program player(binary("bench_bare_player"), {lastEntitledStream(sandbox)}, paths.marks);
            barePlaying.add(player, screen);
        }
        {
            // From the beginning, as the other players start: the run before left its progress.
            recordWatched(paths, streamGuid(stream));
            sandbox.journalSince(journalRead); // the other players' own requests
            ScreenWatch screen(ScreenWatch::Placement::top);
            Program own(binary("ostrel"), appArguments(paths, episode), paths.marks);
            QString why;
            const std::optional<Playing> playing = measurePlaying(own, screen, why);
            // Counted only when it was authorised for the stream it played.
            if (entitledStreams(sandbox, sandbox.journalSince(journalRead)).empty())
                ++unauthorised;
            else
                appPlaying.add(playing, why);
        }
        for (auto& [peer, runs] : peers) {
            ScreenWatch screen(ScreenWatch::Placement::centred, peerWindow(peer));
            PeerRun run(peer, lastEntitledStream(sandbox));
            if (run.started())
                runs.add(run.program(), screen);
            else
                runs.add(std::nullopt, QStringLiteral("did not start"));
        }
    }
    reportPlaying(appPlaying, barePlaying, peers, unauthorised);
}

} // namespace

/// An episode cast to a receiver of the sandbox, from the tap to the receiver's first picture,
/// against the app's own tap to picture of the same episode in the same run, alternating. Each
/// cast run connects afresh; the receiver's owner then stops it, so that no session outlives it.
void measureCast(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox) {
    auto notMeasured = [](const QString& why) {
        std::printf("  (%s)\n", qPrintable(why));
        reportNotMeasured(kCastRow, "ms", why);
    };
    if (!signIn(paths))
        return notMeasured(QStringLiteral("the provider sign-in did not finish"));
    {
        // Makes the sandbox's media and warms the app's caches; not timed.
        Program warm(binary("bench_app"), playerChild(paths, false), paths.marks);
        warm.waitForMark(QStringLiteral("first-video-frame"), 180'000);
    }
    if (!sandbox.control("POST", "/cast/receivers",
                         std::string(R"({"name": ")") + kCastReceiver + R"(", "model": "Ostrel Screen 55"})"))
        return notMeasured(QStringLiteral("the sandbox started no receiver"));
    const std::string receiver = "added-1";
    PlayTimes local;
    std::vector<double> cast;
    for (int i = 0; i < kCastRuns; ++i) {
        {
            ScreenWatch screen(ScreenWatch::Placement::top);
            Program child(binary("bench_app"), playerChild(paths, false), paths.marks);
            timePlayback(child, screen, local);
        }
        {
            Program child(binary("bench_app"),
                          {QStringLiteral("--cast-child"), paths.origin, paths.warmData,
                           QString::fromLatin1(kCastReceiver)},
                          paths.marks);
            const auto tap = child.waitForMark(QStringLiteral("tap"), 60'000);
            const qint64 until = nowNanoseconds() + 60'000'000'000LL;
            while (tap && nowNanoseconds() < until) {
                const nlohmann::json state = receiverState(sandbox, receiver);
                if (state.is_object() && state["firstFrameAt"].is_number_integer() &&
                    state["firstFrameAt"].get<qint64>() > *tap) {
                    cast.push_back(msBetween(*tap, state["firstFrameAt"].get<qint64>()));
                    break;
                }
                idle(20);
            }
        }
        sandbox.control("POST", "/cast/receivers/" + receiver + "/stop");
    }
    sandbox.control("DELETE", "/cast/receivers/" + receiver);
    const double localStart = medianOfRuns(local.start, kCastRuns);
    report({kCastRow, medianOfRuns(cast, kCastRuns), 1.5 * localStart, "ms",
            QStringLiteral("1.5 x the app's own tap to picture, %1 ms%2")
                .arg(localStart, 0, 'f', 1)
                .arg(runsShort(cast, kCastRuns) + runsShort(local.start, kCastRuns))});
}

/// Tap to the first picture on the screen and a seek, against the bare player; then ten seconds of
/// playing for the app's own program, the bare player and each peer in turn, in windows of the
/// same size: processor time against the bare player and mpv, and memory against mpv. Each of the
/// app's runs counts only when it played an entitled stream with a media token the sandbox
/// accepted, asked for in that run.
void measurePlayback(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox) {
    auto notMeasured = [](const QString& why) {
        std::printf("  (%s)\n", qPrintable(why));
        for (const char* row : {kStartRow, kSeekRow, kPlayingRow, kPlayingPeerRow})
            reportNotMeasured(row, row == kStartRow || row == kSeekRow ? "ms" : "%", why);
        reportNotMeasured(kEpisodeAnonymousRow, "MB", why);
        reportNotMeasured(kEpisodePrivateRow, "MB", why);
    };
    if (!signIn(paths))
        return notMeasured(QStringLiteral("the provider sign-in did not finish"));
    {
        // Makes the sandbox's media and warms the app's caches; not timed.
        Program warm(binary("bench_app"), playerChild(paths, false), paths.marks);
        warm.waitForMark(QStringLiteral("first-video-frame"), 180'000);
    }
    if (lastEntitledStream(sandbox).isEmpty())
        return notMeasured(QStringLiteral("no entitled stream was played: the player did not start"));
    qint64 journalRead = 0;
    sandbox.journalSince(journalRead);
    int unauthorised = 0;
    // An app's run: its figures are kept only when it was authorised for the stream it played.
    auto appRun = [&](Program& child, auto&& measure) {
        sandbox.journalSince(journalRead); // the other players' own requests
        measure(child);
        if (entitledStreams(sandbox, sandbox.journalSince(journalRead)).empty()) {
            ++unauthorised;
            return false;
        }
        return true;
    };
    PlayTimes bare, app;
    for (int i = 0; i < kPlayRuns; ++i) {
        {
            // The address the app played last, its token fresh (a media token lasts two hours).
            ScreenWatch screen(ScreenWatch::Placement::centred);
            Program player(binary("bench_bare_player"),
                           {lastEntitledStream(sandbox), QString::number(kSeekToStream)}, paths.marks);
            timePlayback(player, screen, bare);
        }
        PlayTimes run;
        ScreenWatch screen(ScreenWatch::Placement::top);
        Program child(binary("bench_app"), playerChild(paths, true), paths.marks);
        if (appRun(child, [&](Program& program) { timePlayback(program, screen, run); })) {
            app.start.insert(app.start.end(), run.start.begin(), run.start.end());
            app.seek.insert(app.seek.end(), run.seek.begin(), run.seek.end());
            app.ownMarkLead.insert(app.ownMarkLead.end(), run.ownMarkLead.begin(), run.ownMarkLead.end());
        }
    }
    auto refused = [&] {
        return unauthorised
                   ? QStringLiteral("; %1 of the app's runs played no authorised stream").arg(unauthorised)
                   : QString();
    };
    const double bareStart = medianOfRuns(bare.start, kPlayRuns),
                 bareSeek = medianOfRuns(bare.seek, kPlayRuns);
    report({kStartRow, medianOfRuns(app.start, kPlayRuns), bareStart, "ms",
            QStringLiteral("1.0 x bare playbin3, %1 ms, both from the tap to the screen; their own marks "
                           "%2 and %3 ms before the screen%4%5")
                .arg(bareStart, 0, 'f', 1)
                .arg(median(app.ownMarkLead), 0, 'f', 1)
                .arg(median(bare.ownMarkLead), 0, 'f', 1)
                .arg(runsShort(app.start, kPlayRuns) + runsShort(bare.start, kPlayRuns), refused())});
    report({kSeekRow, medianOfRuns(app.seek, kPlayRuns), 1.2 * bareSeek, "ms",
            QStringLiteral("1.2 x bare playbin3, %1 ms%2")
                .arg(bareSeek, 0, 'f', 1)
                .arg(runsShort(app.seek, kPlayRuns) + runsShort(bare.seek, kPlayRuns))});
    const QString stream = lastEntitledStream(sandbox);
    std::printf(
        "  (the same stream, each peer from its exec to its first picture on the screen, medians of %d, "
        "printed beside the app's tap, not held against it: %s)\n",
        kPlayRuns, qPrintable(measurePeerStarts(stream)));
    std::fflush(stdout);
    measurePlayingRounds(paths, sandbox, stream);
}

} // namespace bench
