// Playback and casting against the bare player, printed beside the peer players on the same stream.
#include "Scenarios.h"

#include "BaselineMarks.h"
#include "Figures.h"
#include "Peers.h"
#include "Programs.h"
#include "support/SandboxProcess.h"

#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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
};

/// Tap to first frame and, where the run seeks, the seek: a seek counts once the program has found
/// its picture at the point sought (`seek-landed`), not merely a picture after it.
void timePlayback(Program& program, PlayTimes& times) {
    const auto tap = program.waitForMark(QStringLiteral("tap"), 60'000);
    const auto first = program.waitForMark(QStringLiteral("first-video-frame"), 60'000);
    if (tap && first)
        times.start.push_back(msBetween(*tap, *first));
    const auto seek = program.waitForMark(QStringLiteral("seek"), 20'000);
    const auto drawn = program.waitForMark(QStringLiteral("seek-drawn"), 20'000);
    if (seek && drawn && program.waitForMark(QStringLiteral("seek-landed"), 10'000))
        times.seek.push_back(msBetween(*seek, *drawn));
}

/// Ten seconds of playing: the processor share of one core, and the frames drawn a second, for
/// the app apart while its controls show (or fade) and while they are hidden.
struct Playing {
    double share = 0;
    double frames = 0;
    std::optional<double> residentMB;  ///< ten seconds after the first picture
    std::optional<double> anonymousMB; ///< the anonymous part of it
    std::optional<double> framesShown, framesHidden;
};

/// The frames a second drawn from `from` to `to`, and apart in the stretches where the app's
/// controls showed and where they were hidden (from its `controls-shown` and `controls-hidden`
/// marks).
void countFrames(const Program& program, qint64 from, qint64 to, Playing& playing) {
    const std::vector<qint64> frames = program.marks(QStringLiteral("frame"));
    auto framesIn = [&](qint64 a, qint64 b) {
        return static_cast<double>(
            std::count_if(frames.begin(), frames.end(), [&](qint64 at) { return at >= a && at < b; }));
    };
    playing.frames = framesIn(from, to) / (static_cast<double>(to - from) / 1e9);
    std::vector<std::pair<qint64, bool>> changes; // when, and whether the controls show from then
    for (const qint64 at : program.marks(QStringLiteral("controls-shown")))
        changes.emplace_back(at, true);
    for (const qint64 at : program.marks(QStringLiteral("controls-hidden")))
        changes.emplace_back(at, false);
    if (changes.empty())
        return;
    std::sort(changes.begin(), changes.end());
    double counted[2] = {0, 0}, seconds[2] = {0, 0};
    for (size_t i = 0; i < changes.size(); ++i) {
        const qint64 a = std::max(from, changes[i].first);
        const qint64 b = std::min(to, i + 1 < changes.size() ? changes[i + 1].first : to);
        if (b <= a)
            continue;
        counted[changes[i].second] += framesIn(a, b);
        seconds[changes[i].second] += static_cast<double>(b - a) / 1e9;
    }
    // A stretch under a second says little of a rate.
    if (seconds[1] >= 1)
        playing.framesShown = counted[1] / seconds[1];
    if (seconds[0] >= 1)
        playing.framesHidden = counted[0] / seconds[0];
}

/// Ten seconds of playing, two seconds after the first frame. They count only when the program
/// kept playing through them (`kept-playing`: four in five of twelve seconds' pictures drawn within
/// about that time) and is still running: a stalled or failed stream would read as cheap.
std::optional<Playing> measurePlaying(Program& program) {
    const auto first = program.waitForMark(QStringLiteral("first-video-frame"), 60'000);
    if (!first)
        return std::nullopt;
    idle(2000);
    const qint64 from = nowNanoseconds();
    const double before = program.processorSeconds();
    idle(8000);
    const std::optional<double> resident = residentMB(program);
    const std::optional<double> anonymous = anonymousMB(program);
    idle(2000);
    const double after = program.processorSeconds();
    const qint64 to = nowNanoseconds();
    const auto kept = program.waitForMark(QStringLiteral("kept-playing"), 2000);
    if (!kept || msBetween(*first, *kept) > 13'000 || !program.running())
        return std::nullopt;
    Playing playing;
    playing.share = (after - before) / 10.0 * 100.0;
    playing.residentMB = resident;
    playing.anonymousMB = anonymous;
    countFrames(program, from, to, playing);
    return playing;
}

/// The median of those runs' frames a second, "-" when none had such a stretch.
template <typename Which> QString medianFrames(const std::vector<Playing>& runs, Which which) {
    std::vector<double> values;
    for (const Playing& run : runs)
        if (const std::optional<double> value = which(run))
            values.push_back(*value);
    return values.empty() ? QStringLiteral("-") : QString::number(median(values), 'f', 1);
}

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

/// The peers on the stream the app played: their starts to picture as one line, and mpv's and
/// vlc's resident memory ten seconds into it, the median of runs (mpv's anonymous part beside it).
struct Peers {
    QString starts;
    double mpvMB = kNotMeasured;
    double mpvAnonymousMB = kNotMeasured;
    double vlcMB = kNotMeasured;
};

Peers measurePeers(const QString& stream) {
    Peers peers;
    QStringList starts;
    for (const Peer peer : {Peer::mpv, Peer::gstPlay, Peer::vlc}) {
        if (!peerInstalled(peer)) {
            starts << QStringLiteral("%1 not installed").arg(QLatin1String(peerName(peer)));
            continue;
        }
        std::vector<double> startMsec, resident, anonymous;
        for (int i = 0; i < kPlayRuns; ++i) {
            const PeerRun run = runPeer(peer, stream, peer != Peer::gstPlay);
            if (run.startMsec)
                startMsec.push_back(*run.startMsec);
            if (run.residentMB)
                resident.push_back(*run.residentMB);
            if (run.anonymousMB)
                anonymous.push_back(*run.anonymousMB);
        }
        starts << QStringLiteral("%1 %2 ms (runs %3%4)")
                      .arg(QLatin1String(peerName(peer)))
                      .arg(medianOfRuns(startMsec, kPlayRuns), 0, 'f', 1)
                      .arg(spread(startMsec), runsShort(startMsec, kPlayRuns));
        if (peer == Peer::mpv) {
            peers.mpvMB = medianOfRuns(resident, kPlayRuns);
            peers.mpvAnonymousMB = medianOfRuns(anonymous, kPlayRuns);
        }
        if (peer == Peer::vlc)
            peers.vlcMB = medianOfRuns(resident, kPlayRuns);
    }
    peers.starts = starts.join(QStringLiteral(", "));
    return peers;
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
            Program child(binary("bench_app"), playerChild(paths, false), paths.marks);
            timePlayback(child, local);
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

/// Tap to first frame, a seek and processor time while playing, against the bare player. Each of
/// the app's runs counts only when it played an entitled stream with a media token the sandbox
/// accepted, asked for in that run.
void measurePlayback(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox) {
    auto notMeasured = [](const QString& why) {
        std::printf("  (%s)\n", qPrintable(why));
        reportNotMeasured(kStartRow, "ms", why);
        reportNotMeasured(kSeekRow, "ms", why);
        reportNotMeasured(kPlayingRow, "%", why);
        reportNotMeasured(kEpisodeMemoryRow, "MB", why);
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
    auto appRun = [&](bool seek, auto&& measure) {
        sandbox.journalSince(journalRead); // the bare player's own requests
        Program child(binary("bench_app"), playerChild(paths, seek), paths.marks);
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
            Program player(binary("bench_bare_player"),
                           {lastEntitledStream(sandbox), QString::number(kSeekToStream)}, paths.marks);
            timePlayback(player, bare);
        }
        PlayTimes run;
        if (appRun(true, [&](Program& child) { timePlayback(child, run); })) {
            app.start.insert(app.start.end(), run.start.begin(), run.start.end());
            app.seek.insert(app.seek.end(), run.seek.begin(), run.seek.end());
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
            QStringLiteral("1.0 x bare playbin3, %1 ms%2%3")
                .arg(bareStart, 0, 'f', 1)
                .arg(runsShort(app.start, kPlayRuns) + runsShort(bare.start, kPlayRuns), refused())});
    report({kSeekRow, medianOfRuns(app.seek, kPlayRuns), 1.2 * bareSeek, "ms",
            QStringLiteral("1.2 x bare playbin3, %1 ms%2")
                .arg(bareSeek, 0, 'f', 1)
                .arg(runsShort(app.seek, kPlayRuns) + runsShort(bare.seek, kPlayRuns))});
    const Peers peers = measurePeers(lastEntitledStream(sandbox));
    std::printf("  (the same stream, each peer from its start to its first picture, medians of %d: %s; "
                "the bare player's tap to picture %.1f ms)\n",
                kPlayRuns, qPrintable(peers.starts), bareStart);
    std::vector<double> bareShares, appShares, appResident, appAnonymous, bareResident, bareAnonymous;
    std::vector<Playing> barePlaying, appPlaying;
    unauthorised = 0;
    for (int i = 0; i < kPlayingRuns; ++i) {
        {
            Program player(binary("bench_bare_player"), {lastEntitledStream(sandbox)}, paths.marks);
            if (auto playing = measurePlaying(player)) {
                bareShares.push_back(playing->share);
                barePlaying.push_back(*playing);
                if (playing->residentMB)
                    bareResident.push_back(*playing->residentMB);
                if (playing->anonymousMB)
                    bareAnonymous.push_back(*playing->anonymousMB);
            }
        }
        std::optional<Playing> playing;
        if (appRun(false, [&](Program& child) { playing = measurePlaying(child); }) && playing) {
            appShares.push_back(playing->share);
            appPlaying.push_back(*playing);
            if (playing->residentMB)
                appResident.push_back(*playing->residentMB);
            if (playing->anonymousMB)
                appAnonymous.push_back(*playing->anonymousMB);
        }
    }
    auto all = [](const Playing& p) { return std::optional<double>(p.frames); };
    // The frames drawn say where the processor time goes: the bare player draws one a picture.
    std::printf("  (frames a second while playing, medians: bare player %s; app %s, with the controls "
                "showing or fading %s, hidden %s)\n",
                qPrintable(medianFrames(barePlaying, all)), qPrintable(medianFrames(appPlaying, all)),
                qPrintable(medianFrames(appPlaying, [](const Playing& p) { return p.framesShown; })),
                qPrintable(medianFrames(appPlaying, [](const Playing& p) { return p.framesHidden; })));
    const double bareShare = medianOfRuns(bareShares, kPlayingRuns);
    report({kPlayingRow, medianOfRuns(appShares, kPlayingRuns), 1.15 * bareShare, "%",
            QStringLiteral("1.15 x bare player, %1% of a core; runs: app %2, bare %3%4%5")
                .arg(bareShare, 0, 'f', 1)
                .arg(spread(appShares), spread(bareShares),
                     runsShort(appShares, kPlayingRuns) + runsShort(bareShares, kPlayingRuns), refused())});
    // The anonymous parts say what the processes hold apart from the pages of the libraries and
    // programs they map; the bare player says what the video stack alone holds in such a window.
    report({kEpisodeMemoryRow, medianOfRuns(appResident, kPlayingRuns), peers.mpvMB, "MB",
            QStringLiteral("mpv's on the same stream, %1 MB; vlc's %2 MB; the bare player's %3 MB; "
                           "anonymous: app %4 MB, mpv %5 MB, bare player %6 MB; runs: app %7%8")
                .arg(peers.mpvMB, 0, 'f', 1)
                .arg(peers.vlcMB, 0, 'f', 1)
                .arg(medianOfRuns(bareResident, kPlayingRuns), 0, 'f', 1)
                .arg(medianOfRuns(appAnonymous, kPlayingRuns), 0, 'f', 1)
                .arg(peers.mpvAnonymousMB, 0, 'f', 1)
                .arg(medianOfRuns(bareAnonymous, kPlayingRuns), 0, 'f', 1)
                .arg(spread(appResident), runsShort(appResident, kPlayingRuns))});
}

} // namespace bench
