#pragma once

#include "foundation/Json.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace ostrel {

class AdTimeline;
class Clock;
class LoadRequests;
class VideoPipeline;

/// The live channel's programme clock: dates the live picture by its playlist's programme dates
/// (or the wall clock where it gives none), follows the channel's programme list as the picture
/// moves through it, and adds the ad breaks the list gives to the timeline.
class LiveProgrammes {
public:
    struct Programme {
        std::string id;
        qint64 start = 0; // Unix seconds
        qint64 end = 0;
        QString rating;
    };
    /// A new programme reached the picture; `first` is the first of the stream.
    using Started = std::function<void(const Programme& programme, bool first)>;

    LiveProgrammes(VideoPipeline& pipeline, QNetworkAccessManager& network, LoadRequests& requests,
                   Clock& clock, AdTimeline& timeline, Started started);

    /// A new live stream, with the channel's programme list, if it has one; the picture is taken
    /// to run `latencySeconds` behind the wall clock where its playlist gives no dates.
    void start(const std::optional<QUrl>& list, double latencySeconds);
    /// The pipeline opened the stream again: its stream time starts over.
    void restartClock();
    /// The Unix second the picture standing at `stream` (stream seconds) of `streamUrl` shows, once
    /// known; the playlist is read now and then to tell, once the picture has `started`.
    std::optional<double> datePicture(double stream, const QUrl& streamUrl, bool started);
    /// Reports the programme the picture shows at `onScreen` (Unix seconds) if it is a new one, and
    /// asks for more of the list as the picture reaches the last one known.
    void followProgrammes(double onScreen);
    std::optional<std::string> currentProgrammeId() const { return m_programmeId; }

private:
    /// The programme list from the one on screen at `onScreen` (Unix seconds), or from the one on air.
    void fetch(std::optional<double> onScreen = std::nullopt);
    void takeList(const Json& doc);
    /// Adds the ad breaks a live programme list gives (in Unix seconds) after those known.
    void takeBreaks(const Json& doc);
    /// Reads the live media playlist beside the demuxer: the date of its first segment, less the
    /// stream time at which the demuxer's own window starts, dates stream time.
    void sampleClock(const QUrl& streamUrl);
    void takeSample(const QByteArray& body, const QUrl& from, double windowStart);
    std::optional<double> onScreenSeconds(double stream) const;

    VideoPipeline& m_pipeline;
    QNetworkAccessManager& m_network;
    LoadRequests& m_requests;
    Clock& m_clock;
    AdTimeline& m_timeline;
    Started m_started;
    std::optional<QUrl> m_list;
    double m_latencySeconds = 6.0;
    std::vector<Programme> m_programmes;
    std::optional<std::string> m_programmeId;
    qint64 m_programmeStart = 0; // the reported programme's
    bool m_listPending = false;
    qint64 m_listFetchedMs = 0;
    struct PictureClock {
        /// The Unix second at stream time 0 of the current pipeline.
        std::optional<double> anchor;
        /// The stream gives no programme dates: the picture is dated by the wall clock.
        bool undated = false;
        std::optional<QUrl> mediaPlaylist;
        int samples = 0;
        qint64 sampledMs = 0;
        bool pending = false;
        int epoch = 0; // bumped by every pipeline start; stream time starts over with it
    };
    PictureClock m_liveClock;
};

} // namespace ostrel
