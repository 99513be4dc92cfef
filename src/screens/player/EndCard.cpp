#include "screens/player/EndCard.h"

#include "api/ContentServices.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "ui/text/Strings.h"

#include <QPointer>

namespace ostrel {

EndCardModel::EndCardModel(VideoService* videos, QObject* parent)
    : QObject(parent)
    , m_videos(videos) {}

void EndCardModel::prepare(const VideoDTO& video, const std::optional<std::string>& showId) {
    const int generation = ++m_generation;
    m_next.reset();
    m_recommendation.reset();
    if (!m_videos || !showId) {
        LOG_DEBUG("EndCardViewModel: no show or airdate");
        return;
    }
    QPointer<EndCardModel> self(this);
    if (video.isFullEpisode()) {
        if (!video.airdate) {
            LOG_DEBUG("EndCardViewModel: no show or airdate");
            return;
        }
        m_videos->getVideoAfterDate(*showId, *video.airdate,
                                    [self, generation](Result<VideoWithIncludes> found) {
                                        if (!self || generation != self->m_generation)
                                            return;
                                        if (!found) {
                                            LOG_DEBUG("EndCardViewModel: no next episode");
                                            return;
                                        }
                                        self->m_next = found->video;
                                        self->m_recommendation = "Mid-Series";
                                    });
        return;
    }
    nextClip(*showId, 1, video.guid, false, generation);
}

void EndCardModel::nextClip(const std::string& showId, int page, std::string afterGuid, bool seen,
                            int generation) {
    QPointer<EndCardModel> self(this);
    m_videos->getVideos(showId, std::nullopt, false, true, page,
                        [self, showId, page, afterGuid, seen, generation](Result<VideoPage> result) mutable {
                            if (!self || generation != self->m_generation || !result)
                                return;
                            for (const auto& clip : result->videos) {
                                if (seen) {
                                    self->m_next = clip;
                                    self->m_recommendation = "Single Clip";
                                    return;
                                }
                                seen = clip.guid == afterGuid;
                            }
                            if (result->hasMore)
                                self->nextClip(showId, page + 1, afterGuid, seen, generation);
                        });
}

EndCard::EndCard(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}
EndCard::~EndCard() = default;

void EndCard::show(const VideoDTO& next) {
    m_video = next;
    m_total = totalSeconds();
    m_countDown = m_total;
    m_timer = m_clock.every(1000, this, [this] { tick(); });
    emit changed();
}

void EndCard::tick() {
    --m_countDown;
    if (m_countDown <= 0) {
        m_countDown = -1;
        m_timer.reset();
        emit changed();
        if (onPlayNext)
            onPlayNext(true);
        return;
    }
    emit changed();
}

void EndCard::stopTimer() {
    m_timer.reset();
}

void EndCard::hide() {
    stopTimer();
    m_video.reset();
    emit changed();
}

QString EndCard::title() const {
    return m_video ? QString::fromStdString(m_video->title.value_or("")) : QString();
}

QString EndCard::countdownLine() const {
    if (!m_video)
        return {};
    return Strings::text(QStringLiteral("Player-Endcard-Up-Next-Label")) + QLatin1Char(' ') +
           QString::number(std::max(m_countDown, 0)) + QLatin1Char(' ') +
           Strings::text(QStringLiteral("Player-Endcard-Seconds-Label"));
}

QString seasonEpisodeLine(const VideoDTO& video) {
    QString line;
    if (video.seasonNumber)
        line += QStringLiteral("S") + QString::fromStdString(*video.seasonNumber);
    if (video.episodeNumber)
        line += QStringLiteral(" E") + QString::fromStdString(*video.episodeNumber);
    return line;
}

QString EndCard::episodeLine() const {
    return m_video ? seasonEpisodeLine(*m_video) : QString();
}

QString EndCard::description() const {
    return m_video ? QString::fromStdString(m_video->description.value_or("")) : QString();
}

void EndCard::playNow() {
    if (onPlayNext)
        onPlayNext(false);
}

void EndCard::close() {
    if (onClose)
        onClose();
}

} // namespace ostrel
