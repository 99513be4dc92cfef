#pragma once

#include "api/VideoDTO.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class Clock;
class TimerHandle;
class VideoService;

/// Decides, while a video plays, what the end card offers next: for a full episode the show's next
/// episode aired after it, for a clip the clip listed after it. Answers for an earlier video are
/// dropped.
class EndCardModel : public QObject {
public:
    explicit EndCardModel(VideoService* videos, QObject* parent = nullptr);

    void prepare(const VideoDTO& video, const std::optional<std::string>& showId);
    bool hasNextContent() const { return m_next.has_value(); }
    const std::optional<VideoDTO>& nextVideo() const { return m_next; }
    const std::optional<std::string>& recommendationType() const { return m_recommendation; }

private:
    void nextClip(const std::string& showId, int page, std::string afterGuid, bool seen, int generation);

    VideoService* m_videos;
    std::optional<VideoDTO> m_next;
    std::optional<std::string> m_recommendation;
    int m_generation = 0;
};

/// The card over the picture at the end of a video: the next video and a countdown that plays it.
class EndCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countdownLine READ countdownLine NOTIFY changed)
    Q_PROPERTY(QString episodeLine READ episodeLine NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool clip READ isClip NOTIFY changed)

public:
    static constexpr int kDefaultSeconds = 10;

    EndCard(Clock& clock, QObject* parent = nullptr);
    ~EndCard() override;

    /// The countdown total: the remote tweak when it is not 0, otherwise the configured value.
    std::function<int()> totalSeconds = [] { return kDefaultSeconds; };
    /// Play the offer: true when the countdown ran out, false on a tap.
    std::function<void(bool fromCountdown)> onPlayNext;
    std::function<void()> onClose;

    void show(const VideoDTO& next);
    void stopTimer();
    void hide();

    bool isShown() const { return m_video.has_value(); }
    QString title() const;
    QString countdownLine() const;
    QString episodeLine() const;
    QString description() const;
    bool isClip() const { return m_video && !m_video->isFullEpisode(); }
    int countDownTime() const { return m_countDown; }
    int countDownDuration() const { return m_total - std::max(m_countDown, 0); }
    int countDownTotalTime() const { return m_total; }

    Q_INVOKABLE void playNow();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    void tick();

    Clock& m_clock;
    std::optional<VideoDTO> m_video;
    int m_total = kDefaultSeconds;
    int m_countDown = 0;
    std::unique_ptr<TimerHandle> m_timer;
};

/// "S2 E7", with the blank before the episode kept even when the season is missing.
QString seasonEpisodeLine(const VideoDTO& video);

} // namespace ostrel
