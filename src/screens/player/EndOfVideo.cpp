/*
 * Takes the player from the end of a video to the end card, and from the card to the next video or
 * show. Loading a video feeds the model; reaching the end then asks the model whether there is
 * anything to show, and closes the player if not. Leaving the card is measured while it is still
 * up, because the outcome comes from the card and the model together. The card, rack, recorder and
 * measurement are held by reference and must outlive this object.
 */
#include "screens/player/EndOfVideo.h"

#include "foundation/Log.h"
#include "screens/player/ControlRack.h"
#include "screens/player/PlaybackMeasurement.h"
#include "screens/player/ProgressRecorder.h"

namespace ostrel {

EndOfVideo::EndOfVideo(EndCard& card, EndCardSources sources, ControlRack& rack, ProgressRecorder& progress,
                       PlaybackMeasurement& measurement, Actions actions)
    : m_card(card)
    , m_model(std::make_unique<EndCardModel>(std::move(sources)))
    , m_rack(rack)
    , m_progress(progress)
    , m_measurement(measurement)
    , m_actions(std::move(actions)) {}

EndOfVideo::~EndOfVideo() = default;

void EndOfVideo::videoLoaded(const VideoDTO& video, const std::optional<EndCardShow>& show) {
    m_model->cacheNextVideo(video, show);
}

void EndOfVideo::reached() {
    // The card already up keeps its countdown.
    if (m_card.isShown())
        return;
    // Recorded before the branch, so the progress is kept also when the player closes for want of
    // a next video.
    m_progress.record(1.0);
    if (!m_model->hasNextContent()) {
        LOG_DEBUG("Endcard: Cound not create endcard");
        m_actions.close();
        return;
    }
    m_rack.setEndCardShown(true);
    m_card.configure(*m_model);
}

void EndOfVideo::left(const QString& outcome) {
    if (m_card.isShown())
        m_measurement.endCardLeft(m_card.outcome(outcome, *m_model));
}

void EndOfVideo::playNext(bool fromCountdown) {
    // Must come before the card is hidden: left() reports nothing when the card is not shown.
    left(fromCountdown ? QStringLiteral("Auto-Play") : QStringLiteral("Play Now"));
    const auto next = m_model->nextVideoRecord();
    if (!next) {
        // A recommended show: its page opens in the player's place.
        if (const auto show = m_model->nextShow()) {
            m_actions.close();
            if (m_actions.openShow)
                m_actions.openShow(*show);
        }
        return;
    }
    LOG_DEBUG(std::string("Endcard: play next ") + (fromCountdown ? "after the countdown" : "on a tap"));
    // The video just finished counts as watched to the end, credits or not.
    m_progress.record(1.0);
    m_card.hide();
    m_rack.setEndCardShown(false);
    m_measurement.videoEnded();
    const EndCardShow show = m_model->nextVideoShow().value_or(EndCardShow{});
    const QString origin = fromCountdown ? QStringLiteral("AutoPlay") : QStringLiteral("EndCard");
    m_measurement.nextVideoChosen(origin, m_model->nextRecommendationType());
    // A show with an empty id is passed as none, so it and a missing show reach the player alike.
    m_actions.playNext(*next, show.id.empty() ? std::nullopt : std::optional<EndCardShow>(show), origin);
}

} // namespace ostrel
