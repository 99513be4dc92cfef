#pragma once

#include "nimbrel/Nimbrel.h"
#include "nimbrel/ReceiverChannel.h"
#include "nimbrel/ReceiverDirectory.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace ostrel {

class Clock;
class NimbrelEventBus;
class NimbrelHttp;
class TimerHandle;
class UserDefaults;

/// Casting to the receivers on the network: discovery through their directory, one session at a
/// time with the receiver application of the library's settings, and the media channel. Its
/// Chromecast events post on the GUI thread after the call that caused them, in this order:
/// 1, 2 then 9 as receivers come and go; 4 when a session starts and 3 when it cannot; 6 when
/// the receiver stops answering (or answers only rubbish), then 7 and 4 when it answers again,
/// and 10 once it reports its media; 8 and 5 when it never does. Media cast in between is the
/// session's from then on: sent once the receiver answers again, handed back if it never does.
/// Play, pause, seek and captions in between are held likewise, the latest of each, and play and
/// pause are reported at once.
/// A load the receiver refuses, or whose stream its player fails on, is reported as a content load
/// failure.
/// How a session ends decides "didOriginateCastSession": ended here (Stop Casting) or lost with
/// the receiver, the media was left without being stopped and comes back to this device; stopped
/// at the receiver, it does not.
///
/// A session outlives the app: kept in the user defaults, it is taken up again when its receiver
/// is found after a restart (7 and 4, then 10 once the receiver reports its media); a receiver that
/// no longer holds it is left alone, with no event.
class ReceiverCastManager final : public QObject, public NimbrelCastManager {
public:
    static constexpr int kResumeAttempts = 2;
    static constexpr int kResumeDelayMsec = 1000;

    /// The user defaults key that keeps the open session across restarts.
    static constexpr const char* kSessionKey = "CastReceiverSession";

    /// Without `defaults` a session ends with the app.
    ReceiverCastManager(NimbrelEventBus& events, NimbrelHttp& http, Clock& clock, std::string directory,
                        UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~ReceiverCastManager() override;

    void configure(const std::string& appId, const std::string& livePosterUrl,
                   const std::string& liveThumbnailUrl, const std::string& captionLanguage) override;
    void startScanning() override { m_directory.start(); }
    void stopScanning() override { m_directory.stop(); }
    unsigned status() const override;
    double receiverVolume() const override { return m_volume; }
    void setReceiverVolume(double volume) override;
    std::vector<NimbrelChromecastDevice> availableDevices() const override;
    void connect(const std::string& friendlyName, std::optional<NimbrelCastMedia> media) override;
    void disconnect() override;
    std::optional<std::string> selectedDeviceName() const override;
    /// The media of the session, or of the one that ended last until another starts.
    std::optional<std::pair<std::string, std::string>> castMedia() const override { return m_media; }
    void cast(const NimbrelCastMedia& media) override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    void setCaptions(bool shown) override;
    std::optional<NimbrelCastPlayback> playback() const override;
    void setContentTime(std::function<std::optional<double>(double)> toContent) override {
        m_toContent = std::move(toContent);
    }

    ReceiverDirectory& directory() { return m_directory; }

private:
    enum class Phase { idle, connecting, connected, suspended, rejoining };

    void post(ZRChromecast subtype, std::optional<NimbrelEventInfo> info = std::nullopt);
    void wireChannel();
    void sessionStarted(bool resumed);
    void sendLoad(const NimbrelCastMedia& media, bool autoplay);
    /// The media the session plays from now on, at its start.
    void holdMedia(const NimbrelCastMedia& media);
    /// While suspended, keeps a control for the resumed session and tells the player; false otherwise.
    bool heldWhileAway(std::optional<bool> playing, std::optional<double> position);
    /// What was cast and pressed while suspended, to the resumed session.
    void sendHeld();
    void sendCaptions(bool shown);
    /// Posts the playback status when it changed from `before`, or the bus carried another last.
    void reportStatus(ZRPlaybackStatus before);
    void loadRefused(const std::string& reason);
    void mediaFailed(const std::string& reason);
    void statusArrived(const ReceiverStatus& status);
    void channelLost();
    void tryResume();
    void endSession(bool leftWithoutStopping, bool withError);
    /// The session of an earlier run, taken up once its receiver is found.
    void rejoinIfFound();
    /// The earlier session could not be taken up: back to no session, with no event.
    void dropEarlierSession();
    void rememberSession();
    void forgetSession();

    NimbrelEventBus& m_events;
    Clock& m_clock;
    UserDefaults* m_defaults;
    std::function<std::optional<double>(double)> m_toContent;
    /// The session an earlier run left open, until it has been tried.
    struct EarlierSession {
        std::string receiverId;
        std::string session;
        std::optional<std::pair<std::string, std::string>> media;
        bool live = false;
        std::string title;
    };
    std::optional<EarlierSession> m_earlier;
    ReceiverDirectory m_directory;
    std::unique_ptr<ReceiverChannel> m_channel;
    std::unique_ptr<TimerHandle> m_resumeTimer;
    std::string m_appId;
    std::string m_captionLanguage = "en";
    Phase m_phase = Phase::idle;
    std::optional<FoundReceiver> m_receiver;
    std::optional<std::string> m_session;
    /// What to load once the session starts, or resumes when cast while suspended.
    std::optional<NimbrelCastMedia> m_pending;
    std::optional<std::pair<std::string, std::string>> m_media;
    bool m_casting = false;
    bool m_awaitingResumedMedia = false;
    /// A load has been sent and the receiver has not yet reported it as its media.
    bool m_loadSent = false;
    /// The session was taken up from the last run and its receiver has not reported since.
    bool m_earlierRunsStatus = false;
    /// Pressed while suspended: the latest play (true) or pause, the latest place sought, and the
    /// latest caption choice.
    std::optional<bool> m_heldPlaying;
    std::optional<double> m_heldPosition;
    std::optional<bool> m_heldCaptions;
    int m_resumeTries = 0;
    std::optional<unsigned> m_lastReported; // the playback status the bus carried last
    NimbrelCastPlayback m_playback;
    double m_volume = 1;
};

} // namespace ostrel
