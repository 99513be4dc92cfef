// HLS as other packagers make it, played by the pipeline from a small stream made here with ffmpeg:
// parts whose clocks restart at each discontinuity, caption files that place their cues through
// their own timestamp map.
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/VideoPipeline.h"
#include "platform/Clock.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel {
namespace {

using testing::LocalHttpServer;
using testing::waitUntil;

struct Cue {
    std::string text;
    double at = 0;       // stream time the pipeline gave the cue
    double shownAt = -1; // the pipeline's position when it arrived
};

struct Heard final : PipelineListener {
    explicit Heard(VideoPipeline& pipeline)
        : pipeline(pipeline) {}
    void pipelinePrerolled() override { ++prerolled; }
    void pipelinePlaying() override {}
    void pipelinePaused() override {}
    void pipelineBuffering(int) override {}
    void pipelineSeekDone() override {}
    void pipelineEnded() override { ended = true; }
    void pipelineFailed(PipelineFailure, const QString& message) override { failure = message.toStdString(); }
    void pipelineCaption(const QString& text, double at, double) override {
        cues.push_back({text.trimmed().toStdString(), at, pipeline.position().value_or(-1)});
    }
    VideoPipeline& pipeline;
    int prerolled = 0;
    bool ended = false;
    std::string failure;
    std::vector<Cue> cues;
};

std::string be(uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

/// An ISO media box: its size, its type and what it holds; a full box has a version and flags too.
std::string box(const char* type, const std::string& payload) {
    return be(8 + payload.size(), 4) + type + payload;
}
std::string fullBox(const char* type, int version, uint32_t flags, const std::string& payload) {
    return box(type, be((uint32_t(version) << 24) | flags, 4) + payload);
}

/// A TTML document as a caption rendition in MP4 fragments, as IMSC packagers write it: the
/// initialisation section (one "stpp" track) and one fragment holding the document for 12 s.
std::pair<std::string, std::string> ttmlInMp4(const std::string& document) {
    const std::string matrix =
        be(0x10000, 4) + std::string(12, '\0') + be(0x10000, 4) + std::string(12, '\0') + be(0x40000000, 4);
    const std::string mvhd = fullBox("mvhd", 0, 0,
                                     be(0, 8) + be(1000, 4) + be(0, 4) + be(0x10000, 4) + be(0x100, 2) +
                                         std::string(10, '\0') + matrix + std::string(24, '\0') + be(2, 4));
    const std::string tkhd =
        fullBox("tkhd", 0, 3, be(0, 8) + be(1, 4) + std::string(20, '\0') + be(0, 8) + matrix + be(0, 8));
    const std::string stpp =
        box("stpp", std::string(6, '\0') + be(1, 2) + std::string("http://www.w3.org/ns/ttml\0\0\0", 28));
    const std::string stbl =
        box("stbl", fullBox("stsd", 0, 0, be(1, 4) + stpp) + fullBox("stts", 0, 0, be(0, 4)) +
                        fullBox("stsc", 0, 0, be(0, 4)) + fullBox("stsz", 0, 0, be(0, 8)) +
                        fullBox("stco", 0, 0, be(0, 4)));
    const std::string minf =
        box("minf", fullBox("sthd", 0, 0, "") +
                        box("dinf", fullBox("dref", 0, 0, be(1, 4) + fullBox("url ", 0, 1, ""))) + stbl);
    const std::string mdia =
        box("mdia",
            fullBox("mdhd", 0, 0, be(0, 8) + be(1000, 4) + be(0, 4) + be(0x15c7, 2) + be(0, 2)) +
                fullBox("hdlr", 0, 0, be(0, 4) + "subt" + std::string(12, '\0') + std::string("sub\0", 4)) +
                minf);
    const std::string init =
        box("ftyp", std::string("iso6") + be(0, 4) + "iso6dash") +
        box("moov", mvhd + box("trak", tkhd + mdia) +
                        box("mvex", fullBox("trex", 0, 0, be(1, 4) + be(1, 4) + be(0, 12))));
    const auto moof = [&](uint32_t dataOffset) {
        return box("moof",
                   fullBox("mfhd", 0, 0, be(1, 4)) +
                       box("traf", fullBox("tfhd", 0, 0x020000, be(1, 4)) + fullBox("tfdt", 1, 0, be(0, 8)) +
                                       fullBox("trun", 0, 0x000301,
                                               be(1, 4) + be(dataOffset, 4) + be(12000, 4) +
                                                   be(document.size(), 4))));
    };
    const std::string fragment = moof(static_cast<uint32_t>(moof(0).size() + 8));
    return {init, fragment + box("mdat", document)};
}

/// The engine over the GStreamer pipeline, and what it told.
struct EngineRun {
    EngineRun() {
        QObject::connect(&engine, &PlaybackEngine::ended, [this] { ended = true; });
        QObject::connect(&engine, &PlaybackEngine::failed,
                         [this](PlaybackFailure f, const QString&) { failure = f; });
    }
    void load(const QUrl& url) {
        PlaybackRequest request;
        request.url = url;
        engine.load(request);
    }
    bool over(int msecs) {
        return waitUntil([&] { return ended || failure; }, msecs);
    }
    QNetworkAccessManager network;
    SystemClock clock;
    PlaybackEngine engine{makeGstVideoPipeline(), network, clock};
    bool ended = false;
    std::optional<PlaybackFailure> failure;
};

/// A folder of stream files served over loopback. Each part is four seconds of a test picture at
/// ten frames a second whose clock starts at `clockStart` seconds.
class OutsideStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        server.get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::ifstream in(path(request.matches[1]), std::ios::binary);
            if (!in) {
                response.status = 404;
                return;
            }
            std::ostringstream body;
            body << in.rdbuf();
            const std::string name = request.matches[1];
            const char* type = name.ends_with(".m3u8")  ? "application/vnd.apple.mpegurl"
                               : name.ends_with(".vtt") ? "text/vtt"
                                                        : "video/mp2t";
            response.set_content(body.str(), type);
        });
        server.start();
    }
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    bool ffmpeg(const QStringList& arguments) const {
        QProcess process;
        process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    }
    /// ffmpeg's arguments for `seconds` of the test picture at ten frames a second, a key frame a
    /// second, its clock starting at `clockStart` seconds.
    static QStringList testPicture(double seconds, double clockStart) {
        return QStringLiteral("-f lavfi -i testsrc2=size=160x90:rate=10 -c:v libx264 -preset ultrafast -g 10 "
                              "-pix_fmt yuv420p -muxdelay 0 -muxpreload 0")
                   .split(QLatin1Char(' ')) +
               QStringList{"-t", QString::number(seconds), "-output_ts_offset", QString::number(clockStart)};
    }
    /// Four seconds of the test picture as one transport stream.
    bool makePart(const std::string& name, double clockStart) const {
        return ffmpeg(testPicture(4, clockStart) +
                      QStringList{"-f", "mpegts", QString::fromStdString(path(name))});
    }
    /// `seconds` of the test picture cut by ffmpeg's own HLS packager into `name`.m3u8 and its
    /// segments of `segmentSeconds`, with the packager's `flags`.
    bool makeHls(const std::string& name, int seconds, int segmentSeconds, const QString& flags = {}) const {
        QStringList arguments = testPicture(seconds, 10);
        arguments << "-f"
                  << "hls"
                  << "-hls_time" << QString::number(segmentSeconds) << "-hls_playlist_type"
                  << "vod"
                  << "-hls_segment_filename" << QString::fromStdString(path(name + "%d.ts"));
        if (!flags.isEmpty())
            arguments << "-hls_flags" << flags;
        return ffmpeg(arguments << QString::fromStdString(path(name + ".m3u8")));
    }
    /// How often the server was asked for `name`.
    int asked(const std::string& name) const {
        const auto seen = server.requests();
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const auto& r) { return r.target == "/" + name; }));
    }
    /// A media playlist of four-second entries: a file name, or "|" for a discontinuity before
    /// the next entry.
    static std::string playlist(const std::vector<std::string>& entries) {
        std::string out = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-PLAYLIST-TYPE:VOD\n";
        for (const std::string& entry : entries)
            out += entry == "|" ? std::string("#EXT-X-DISCONTINUITY\n") : "#EXTINF:4.0,\n" + entry + "\n";
        return out + "#EXT-X-ENDLIST\n";
    }

    QTemporaryDir dir;
    LocalHttpServer server;
};

// The second part's clock starts 90 s after the first's, and its caption file maps a local time of
// 50 s to that clock: read by the map, each cue shows one second into its part. Packagers that
// write CR LF line ends are read alike.
TEST_F(OutsideStreams, CuesOnBothSidesOfADiscontinuityShowAtTheTimesTheirTimestampMapsGive) {
    ASSERT_TRUE(makePart("a.ts", 10));
    ASSERT_TRUE(makePart("b.ts", 100));
    write("video.m3u8", playlist({"a.ts", "|", "b.ts"}));
    write("subs.m3u8", playlist({"a.vtt", "|", "b.vtt"}));
    write("master.m3u8",
          "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\","
          "DEFAULT=YES,AUTOSELECT=YES,URI=\"subs.m3u8\"\n"
          "#EXT-X-STREAM-INF:BANDWIDTH=300000,CODECS=\"avc1.42c01e\",SUBTITLES=\"subs\"\nvideo.m3u8\n");
    for (const QString lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd.size() == 1 ? "LF" : "CR LF");
        const auto file = [&](const char* text) {
            return QString::fromLatin1(text).replace("\n", lineEnd).toStdString();
        };
        write("a.vtt", file("WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:900000,LOCAL:00:00:00.000\n\n"
                            "00:00:01.000 --> 00:00:02.000\nfirst part\n\n"));
        write("b.vtt", file("WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:9000000,LOCAL:00:00:50.000\n\n"
                            "00:00:51.000 --> 00:00:52.000\nsecond part\n\n"));
        auto pipeline = makeGstVideoPipeline();
        Heard heard(*pipeline);
        pipeline->setListener(&heard);
        pipeline->load(server.url("/master.m3u8"), 0);
        pipeline->play();
        ASSERT_TRUE(waitUntil([&] { return heard.ended || !heard.failure.empty(); }, 20000));
        EXPECT_EQ(heard.failure, "");
        ASSERT_EQ(heard.cues.size(), 2u);
        const struct {
            const char* text;
            double at;
        } expected[] = {{"first part", 1}, {"second part", 5}};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(heard.cues[i].text, expected[i].text);
            EXPECT_NEAR(heard.cues[i].at, expected[i].at, 0.2);
            EXPECT_NEAR(heard.cues[i].shownAt, expected[i].at, 0.5) << "on screen with its picture";
        }
        pipeline->setListener(nullptr);
    }
}

// A playlist of I-frames alone holds the still pictures a player shows while seeking, not a
// video: however it came (a media playlist so marked, a master that lists nothing else), it is
// refused as undecodable at once, never played to an end that would count as watched.
TEST_F(OutsideStreams, APlaylistOfIFramesAloneIsRefusedAtOnceAndNeverEnds) {
    ASSERT_TRUE(makeHls("stills", 4, 2, "iframes_only"));
    write("master.m3u8", "#EXTM3U\n#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=80000,CODECS=\"avc1.42c01e\","
                         "URI=\"stills.m3u8\"\n");
    for (const std::string name : {"stills.m3u8", "master.m3u8"}) {
        SCOPED_TRACE(name);
        const int before = asked(name);
        EngineRun run;
        run.load(server.url("/" + name));
        ASSERT_TRUE(run.over(20000));
        EXPECT_FALSE(run.ended);
        EXPECT_EQ(run.failure, PlaybackFailure::undecodable);
        EXPECT_EQ(asked(name) - before, 1) << "opened again";
        EXPECT_EQ(run.engine.framesShown(), 0u);
    }
}

// Beside the streams to watch, the stills are what a master usually lists them with: it plays.
TEST_F(OutsideStreams, AMasterWithStillsBesideItsVariantsPlays) {
    ASSERT_TRUE(makeHls("video", 4, 2));
    ASSERT_TRUE(makeHls("stills", 4, 2, "iframes_only"));
    write("master.m3u8", "#EXTM3U\n#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=80000,CODECS=\"avc1.42c01e\","
                         "URI=\"stills.m3u8\"\n#EXT-X-STREAM-INF:BANDWIDTH=300000,CODECS=\"avc1.42c01e\"\n"
                         "video.m3u8\n");
    EngineRun run;
    run.load(server.url("/master.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return run.engine.framesShown() > 10 || run.failure; }, 10000));
    EXPECT_FALSE(run.failure);
}

// A caption rendition of 12-second files that stops short of the picture's end cannot go to a
// place past its last file, and the media library refuses the whole seek for it. Captions off,
// the rendition is not fetched at all, and the seek goes where the viewer asked.
TEST_F(OutsideStreams, ASeekPastTheEndOfAnUnusedCaptionRenditionGoesThere) {
    ASSERT_TRUE(makeHls("video", 30, 6));
    for (int i = 0; i < 2; ++i)
        write("s" + std::to_string(i) + ".vtt",
              "WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:900000,LOCAL:00:00:00.000\n\n00:00:" +
                  std::to_string(12 * i + 11) + ".000 --> 00:00:" + std::to_string(12 * i + 12) +
                  ".000\ncue\n\n");
    write("subs.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:12\n#EXT-X-PLAYLIST-TYPE:VOD\n"
                       "#EXTINF:12.0,\ns0.vtt\n#EXTINF:12.0,\ns1.vtt\n#EXT-X-ENDLIST\n");
    write("master.m3u8",
          "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\","
          "DEFAULT=NO,AUTOSELECT=NO,URI=\"subs.m3u8\"\n"
          "#EXT-X-STREAM-INF:BANDWIDTH=300000,CODECS=\"avc1.42c01e\",SUBTITLES=\"subs\"\nvideo.m3u8\n");
    EngineRun run;
    run.load(server.url("/master.m3u8"));
    ASSERT_TRUE(waitUntil(
        [&] { return run.engine.status() == PlaybackEngine::Status::playing || run.failure; }, 10000));
    run.engine.seek(27);
    ASSERT_TRUE(waitUntil([&] { return run.engine.contentPosition() > 27.5 || run.over(0); }, 10000))
        << "at " << run.engine.contentPosition();
    EXPECT_FALSE(run.failure);
    // Now and then the media library tells no end after a seek this close to it; the picture then
    // stands still at the end until the stall's 8 s have passed and the engine ends the video.
    ASSERT_TRUE(run.over(20000)) << "at " << run.engine.contentPosition() << " s";
    EXPECT_TRUE(run.ended);
}

// Captions of TTML in MP4 fragments (IMSC) are none this media library can show: chosen, they
// failed the whole stream ("Internal data stream error"). The episode plays without them, and the
// caption setting turns on and off as it would for a stream without captions, showing none.
TEST_F(OutsideStreams, AnEpisodeWithTtmlCaptionsPlaysWithoutThem) {
    ASSERT_TRUE(makeHls("video", 8, 4));
    const auto [init, fragment] = ttmlInMp4(
        R"(<?xml version="1.0" encoding="UTF-8"?><tt xmlns="http://www.w3.org/ns/ttml" )"
        R"(xml:lang="en"><body><div><p begin="00:00:01.000" end="00:00:03.000">hello</p></div></body></tt>)");
    write("init.mp4", init);
    write("subs0.m4s", fragment);
    write("subs.m3u8", "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:12\n#EXT-X-PLAYLIST-TYPE:VOD\n"
                       "#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:12.0,\nsubs0.m4s\n#EXT-X-ENDLIST\n");
    write("master.m3u8",
          "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\","
          "DEFAULT=YES,AUTOSELECT=YES,URI=\"subs.m3u8\"\n"
          "#EXT-X-STREAM-INF:BANDWIDTH=300000,CODECS=\"avc1.42c01e,stpp.ttml.im1t\",SUBTITLES=\"subs\"\n"
          "video.m3u8\n");
    EngineRun run;
    run.engine.setCaptionsEnabled(true);
    bool shown = false;
    QObject::connect(&run.engine, &PlaybackEngine::captionChanged,
                     [&] { shown = shown || !run.engine.caption().isEmpty(); });
    run.load(server.url("/master.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return run.engine.contentPosition() > 1 || run.failure; }, 10000));
    EXPECT_FALSE(run.failure);
    run.engine.setCaptionsEnabled(false);
    run.engine.setCaptionsEnabled(true);
    EXPECT_TRUE(run.engine.captionsEnabled());
    // The end may come only after the stall's 8 s, as after the seek above.
    ASSERT_TRUE(run.over(25000)) << "at " << run.engine.contentPosition() << " s, "
                                 << run.engine.framesShown() << " pictures";
    EXPECT_TRUE(run.ended);
    EXPECT_FALSE(run.failure);
    EXPECT_FALSE(shown);
}

// A master of many renditions comes in several pieces: the TTML rendition's lines pass in an
// earlier one than the variant that names its codec, and lines fall across the pieces' edges.
TEST_F(OutsideStreams, TtmlCaptionsInALongMasterAreLeftOutWhereverItsPiecesBreak) {
    ASSERT_TRUE(makeHls("video", 4, 4));
    const auto [init, fragment] = ttmlInMp4(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                            R"(<tt xmlns="http://www.w3.org/ns/ttml"><body/></tt>)");
    write("init.mp4", init);
    write("subs0.m4s", fragment);
    write("subs.m3u8", "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:12\n#EXT-X-PLAYLIST-TYPE:VOD\n"
                       "#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:12.0,\nsubs0.m4s\n#EXT-X-ENDLIST\n");
    std::string master = "#EXTM3U\n";
    for (int i = 0; i < 40; ++i)
        master += "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"Language " + std::to_string(i) +
                  "\",LANGUAGE=\"x" + std::to_string(i) + "\",DEFAULT=" + (i == 0 ? "YES" : "NO") +
                  ",AUTOSELECT=YES,URI=\"subs.m3u8\"\n";
    for (int i = 0; i < 60; ++i)
        master += "# a comment a packager left, line " + std::to_string(i) + "\n";
    write("master.m3u8", master + "#EXT-X-STREAM-INF:BANDWIDTH=300000,CODECS=\"avc1.42c01e,stpp.ttml.im1t\","
                                  "SUBTITLES=\"subs\"\nvideo.m3u8\n");
    EngineRun run;
    run.engine.setCaptionsEnabled(true);
    run.load(server.url("/master.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return run.engine.framesShown() > 10 || run.failure; }, 10000));
    EXPECT_FALSE(run.failure);
}

} // namespace
} // namespace ostrel
