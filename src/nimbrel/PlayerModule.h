#pragma once

#include "nimbrel/NimbrelChannelInfo.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/NimbrelLocation.h"
#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelResearchMetadata.h"

#include "nimbrel/NimbrelJson.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QQuickItem;

namespace ostrel {

/// Everything a player module needs to start one event. The facade fills it when an event is loaded
/// (after the entitlement and authorization steps the channel's security level asks for).
struct NimbrelLoadRequest {
    std::string assetId;
    std::string channelId;
    /// True when the event plays without a TV-provider authorization (the auth kill switch).
    bool isFree = false;
    NimbrelAppUserInfo user;
    std::optional<NimbrelProgramMetaData> programMetadata;
    /// The on-demand asset's own rating. The programme metadata is the live stream's, whose
    /// rating is not the asset's.
    std::string assetRating;
    /// The on-demand asset's own title, which names it in a failure report; the programme
    /// metadata's title is the live programme's.
    std::string assetTitle;
    /// The channel's player keys for the event's kind.
    std::optional<std::string> appKey;
    std::optional<std::string> secretKey;
    /// "specificConfig" of the player module and the channel's merged settings for the event.
    Json specificConfig = Json::object();
    Json channelSettings = Json::object();
    /// The validated short-lived media token and the resource it was issued for; streams that need
    /// an entitlement carry the token, or the media service refuses them.
    std::optional<std::string> mediaToken;
    std::optional<std::string> resourceId;
    std::optional<std::string> externalAdId;
    double resumeFrom = 0;
    /// `resumeFrom` is a place in the stream's own time, ads included (where a receiver stopped).
    bool resumeInStreamTime = false;
    bool muted = false;
    bool autoPlay = true;
    bool closedCaptionDisplayEnabled = false;
};

/// What a receiver needs to play the stream a player module plays: its address and the
/// authorisation that goes with it, apart, so that the address can be shown and the token can not.
struct NimbrelCastMedia {
    std::string channelId;
    std::string eventId;
    std::string address;
    std::optional<std::string> authorization;
    bool live = false;
    double position = 0;
    std::string title;
    /// Captions are shown; the receiver shows them in the library's caption language.
    bool captions = false;
};

/// A player module (NimbrelVideoPlayerProtocol). The playback side implements it; the facade owns the
/// current one and drops it on stop. Modules post their playback, progress and ad events on the
/// facade's event bus.
class NimbrelVideoPlayer {
public:
    virtual ~NimbrelVideoPlayer() = default;

    /// The item the player draws into.
    virtual void setPlayerView(QQuickItem* view) = 0;
    /// Builds the player once without playing (to learn its opt-out address), then disposes of it.
    virtual void prepareOnce(const Json& specificConfig, const std::optional<std::string>& command) = 0;
    virtual std::optional<std::string> nielsenOptOutUrl() const = 0;
    virtual void setNielsenOptOutUrl(const std::string& url) = 0;

    virtual std::optional<std::string> currentChannelId() const = 0;
    virtual std::optional<std::string> currentEventId() const = 0;
    virtual std::string frameworkVersion() const = 0;
    /// The module's own channel list, when it offers one.
    virtual std::optional<std::vector<NimbrelChannelInfo>> availableChannels() const { return std::nullopt; }

    virtual void setVideoTitle(const std::string& title) = 0;
    virtual void updateResearchMetadata(const NimbrelResearchMetadata& metadata) = 0;

    virtual void load(const NimbrelLoadRequest& request) = 0;
    /// Stops and closes; the facade drops the module right after.
    virtual void stopAndClose() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setMuted(bool muted) = 0;
    /// The player's volume, 0 to 1.
    virtual void setVolume(double volume) = 0;
    virtual void setClosedCaptionDisplayEnabled(bool enabled) = 0;
    /// Shows the current programme's TV-rating overlay over the picture, or hides it.
    virtual void setRatingShown(bool shown) = 0;
    virtual ZRPlaybackStatus status() const = 0;
    /// Content seconds played so far (ads not counted).
    virtual double position() const { return 0; }
    /// The stream loaded last, for a receiver to play from where it plays here (in the stream's
    /// own time, ads included); none when the module cannot hand it over.
    virtual std::optional<NimbrelCastMedia> castMedia() const { return std::nullopt; }
    /// The content seconds at a moment of the stream (ads before it taken out).
    virtual double contentTimeOf(double streamSeconds) const { return streamSeconds; }
    /// Whether the module knows where the ads of its stream lie, so that contentTimeOf holds; until
    /// then a moment of the stream is not one of the content.
    virtual bool knowsContentTime() const { return true; }
    /// The moment of the stream at which that many content seconds have played.
    virtual double streamTimeOf(double contentSeconds) const { return contentSeconds; }

    /// Called when the media service refuses the live stream mid-play (the programme on air came to
    /// need a provider, or the token ran out); the library answers with renewMediaToken.
    virtual void setAuthorisationRenewal(std::function<void()> renew) = 0;
    /// A fresh media token for the live stream, or none when no authorisation is coming. A refused
    /// stream reopens with the token, or stops with the refusal; a playing one keeps the token for
    /// its next reopening.
    virtual void renewMediaToken(const std::optional<std::string>& token) = 0;
};

/// playerWithModule: makes the module for a module's "class" ("AnvatoPlayer", "NativePlayer"), or
/// none for a class it does not know.
using NimbrelPlayerFactory = std::function<std::unique_ptr<NimbrelVideoPlayer>(
    const std::string& moduleClass, const std::string& moduleName, const Json& moduleConfig)>;

} // namespace ostrel
