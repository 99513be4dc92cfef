/*
 * Forwards playback events to an optional reporter, adding the guid, position and other details
 * read from the shared CurrentPlayback at the moment of each call. It keeps two times of its own:
 * its creation, for measuring how long a viewer waited, and the last live tick, for counting live
 * seconds. streamTimesArrived moves that tick and statusChanged clears it, so both must be called
 * as playback goes on.
 */
#include "screens/player/PlaybackMeasurement.h"

#include "platform/Clock.h"
#include "screens/player/CurrentPlayback.h"
#include "screens/player/PlaybackErrors.h"

namespace ostrel {

// The playback and the clock are held by reference and the reporter by plain pointer, so all of
// them must outlive this object.
PlaybackMeasurement::PlaybackMeasurement(const CurrentPlayback& playback, PlaybackReporter* reporter,
                                         Clock& clock)
    : m_playback(playback)
    , m_reporter(reporter)
    , m_clock(clock)
    , m_createdAt(clock.now()) {}

void PlaybackMeasurement::videoStarted(const QString& title) {
    if (m_reporter)
        m_reporter->videoStarted(QString::fromStdString(m_playback.guid), title, m_playback.resumeTime,
                                 m_playback.live);
}

// Position and duration are read now, so call this before the playback record is refilled for
// another video.
void PlaybackMeasurement::videoEnded() {
    if (m_reporter)
        m_reporter->videoEnded(QString::fromStdString(m_playback.guid), m_playback.position,
                               m_playback.duration);
}

// An absent F-code is sent as "Not Provided" and an absent message as empty text.
void PlaybackMeasurement::failed(const VideoErrorInformation& info) {
    if (m_reporter)
        m_reporter->playbackError(QString::fromStdString(m_playback.guid),
                                  QString::fromStdString(info.fCode.value_or("Not Provided")),
                                  QString::fromStdString(info.errorMessage.value_or("")));
}

void PlaybackMeasurement::ad(bool started, const PlaybackReporter::Ad& ad) {
    if (m_playback.live || !m_reporter)
        return;
    const QString guid = QString::fromStdString(m_playback.guid);
    if (started)
        m_reporter->adStarted(guid, m_playback.position, ad);
    else
        m_reporter->adEnded(guid, m_playback.position, ad);
}

// Without the reset, the first stream times after a one-minute pause would report that minute as
// played.
void PlaybackMeasurement::statusChanged() {
    // Live seconds are counted between stream times while playing.
    if (!m_playback.isPlaying())
        m_liveTickMs.reset();
}

void PlaybackMeasurement::streamTimesArrived() {
    if (!m_playback.live || !m_playback.isPlaying())
        return;
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    // The first arrival after a start or a pause has no earlier tick, so it reports nothing and
    // only sets one. With a tick at 10000 ms and now at 12500 ms, 2.5 seconds are reported.
    if (m_liveTickMs && m_reporter)
        m_reporter->liveSecondsPlayed(double(now - *m_liveTickMs) / 1000);
    // Moves on with each arrival, so successive intervals join up and no time is counted twice.
    m_liveTickMs = now;
}

void PlaybackMeasurement::closedBeforeVideoPlayed(bool errorReported) {
    // A viewer who gave up waiting for a video that never played is worth knowing about; a short
    // wait, or one that ended in an error already reported, is not.
    const double waited = static_cast<double>(m_createdAt.msecsTo(m_clock.now())) / 1000.0;
    // The limit is exclusive: a wait of exactly 5.0 seconds is not reported, 5.001 is.
    if (!m_playback.started && !errorReported && waited > kClosedBeforeVideoPlayedSeconds && m_reporter)
        m_reporter->closedBeforeVideoPlayed(QString::fromStdString(m_playback.guid), waited,
                                            m_playback.resumeTime);
}

void PlaybackMeasurement::programmeChanged(const LocalAffiliateDTO& station) {
    if (m_reporter)
        m_reporter->programmeChanged(station);
}

void PlaybackMeasurement::endCardLeft(const PlaybackReporter::EndCardOutcome& outcome) {
    if (m_reporter)
        m_reporter->endCardLeft(QString::fromStdString(m_playback.guid), outcome);
}

void PlaybackMeasurement::nextVideoChosen(const QString& origin,
                                          const std::optional<std::string>& recommendationType) {
    if (m_reporter)
        m_reporter->nextVideoChosen(origin, recommendationType);
}

// No reporter and a reporter that knows no station look the same to the caller.
std::optional<std::string> PlaybackMeasurement::homeCallSign() const {
    if (!m_reporter)
        return std::nullopt;
    const auto sign = m_reporter->homeCallSign();
    return sign ? std::optional<std::string>(sign->toStdString()) : std::nullopt;
}

} // namespace ostrel
