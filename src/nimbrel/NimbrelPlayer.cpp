// The facade's current player module: making it, loading an event into it, and driving it.
#include "nimbrel/Nimbrel.h"

#include "nimbrel/LiveReauthorisation.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelConfiguration.h"

#include "foundation/Log.h"

#include <algorithm>
#include <cmath>

#include <QQuickItem>

namespace ostrel {

// Makes a short-lived module for the default channel's on-demand player, to write the opt-out
// address when command is given or to read it when not. The module is not put in m_player, so a
// video that is playing keeps its player.
void Nimbrel::preparePlayerModule(const std::optional<std::string>& command) {
    // The opt-out address comes from the module's configuration alone: it is there before any
    // screen has lent the library a view to draw into.
    if (!m_configuration)
        return;
    const auto channel = defaultChannelID();
    const auto name =
        channel ? m_configuration->playerModuleNameForChannel(*channel, "VOD", false) : std::nullopt;
    if (!name)
        return;
    auto module = playerWithModule(*name);
    if (!module)
        return;
    if (m_containerView)
        module->setPlayerView(m_containerView);
    const Json* config = m_configuration->configForModuleName(*name);
    module->prepareOnce(
        config && config->contains("specificConfig") ? (*config)["specificConfig"] : Json::object(), command);
    if (command)
        module->setNielsenOptOutUrl(*command);
    else
        m_state.nielsonOptOutURL = module->nielsenOptOutUrl();
}

// Records what was asked for before the play flow starts, so that loadEvent() can tell this
// request from an older one that finishes late. Clearing the stop flag keeps an earlier stop()
// from swallowing this load.
void Nimbrel::playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                        NimbrelAuthenticationCompletion completion) {
    m_state.selectedAssetID = assetId;
    m_state.selectedChannelID = channelId;
    m_state.stopRequestedDuringPlaySetup = false;
    if (!m_playFlow) {
        fireContentLoadError(nimbrelDomainError(nimbrel_code::kUnsupportedPlayerModule));
        return;
    }
    m_playFlow->playVideo(assetId, channelId, options, std::move(completion));
}

void Nimbrel::playTrialVideo(const std::string& assetId, const std::string& channelId,
                             const std::string& email, const Json& options,
                             NimbrelTrialCompletion completion) {
    m_state.selectedAssetID = assetId;
    m_state.selectedChannelID = channelId;
    m_state.stopRequestedDuringPlaySetup = false;
    if (!m_playFlow) {
        fireContentLoadError(nimbrelDomainError(nimbrel_code::kUnsupportedPlayerModule));
        // The caller still gets an answer, after the error event: false, with the three optional
        // values empty.
        if (completion)
            completion(false, std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    m_playFlow->playTrialVideo(assetId, channelId, email, options, std::move(completion));
}

// Replaces the current player, which is stopped before it is released. Null is accepted and leaves
// the facade without a player. The new one receives the local volume, the renewal hook and the
// view, if one has been assigned.
void Nimbrel::setVideoPlayer(std::unique_ptr<NimbrelVideoPlayer> player) {
    if (m_player)
        m_player->stopAndClose();
    m_player = std::move(player);
    if (m_player) {
        m_player->setVolume(m_volume);
        m_player->setAuthorisationRenewal([this] { m_reauth->renewRefusedStream(); });
    }
    if (m_player && m_containerView)
        m_player->setPlayerView(m_containerView);
}

// An id that was not recorded matches anything. Once asset B has been selected, a late load of
// asset A gives false and is dropped by loadEvent().
bool Nimbrel::isCurrentPlayRequest(const std::string& assetId, const std::string& channelId) const {
    return (!m_state.selectedAssetID || *m_state.selectedAssetID == assetId) &&
           (!m_state.selectedChannelID || *m_state.selectedChannelID == channelId);
}

// Last step of a play request: checks that it is still wanted, finds or makes the player, builds
// the request from the facade's state and loads it. The checks come first, so a stopped or
// outdated load leaves the current player alone.
void Nimbrel::loadEvent(const std::string& assetId, const std::string& channelId, bool isFree) {
    // stop() sets this flag when there is no player yet. It is used up here, so it cancels one
    // load and not the one after.
    if (m_state.stopRequestedDuringPlaySetup) {
        m_state.stopRequestedDuringPlaySetup = false;
        return;
    }
    // The player of the video asked for since must not be handed this one's stream.
    if (!isCurrentPlayRequest(assetId, channelId)) {
        LOG_INFO("a superseded load of " + assetId + " on " + channelId + " plays nothing");
        return;
    }
    if (!m_configuration) {
        fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoConfiguration));
        return;
    }
    // A player already on this channel is reused, and another channel gets a new module. The old
    // player is not closed until the new module exists, so an unsupported channel leaves it
    // running.
    if (!m_player || m_player->currentChannelId() != channelId) {
        const auto name = playerModuleFor(channelId, assetId, m_state.allowUnlistedChannels);
        auto module = name ? playerWithModule(*name) : nullptr;
        if (!module) {
            fireContentLoadError(nimbrelDomainError(nimbrel_code::kUnsupportedPlayerModule));
            return;
        }
        setVideoPlayer(std::move(module));
    }
    NimbrelLoadRequest request;
    request.assetId = assetId;
    request.channelId = channelId;
    request.isFree = isFree;
    request.user = m_state.user.value_or(NimbrelAppUserInfo{});
    request.programMetadata = m_state.programMetadata;
    const bool live = assetId == kLiveAssetId;
    // Set for on-demand assets alone, so that a live load does not carry the rating or title of an
    // asset chosen earlier.
    if (!live) {
        request.assetRating = m_state.videoRating;
        request.assetTitle = m_state.assetTitle;
    }
    request.appKey = live ? m_configuration->liveAnvackByChannelId(channelId)
                          : m_configuration->vodAnvackByChannelId(channelId);
    request.secretKey = live ? m_configuration->liveSecretByChannelId(channelId)
                             : m_configuration->vodSecretByChannelId(channelId);
    request.specificConfig = specificConfigFor(channelId, assetId, m_state.allowUnlistedChannels);
    request.channelSettings =
        m_configuration->settingsForChannel(channelId, assetId).value_or(Json::object());
    // A free asset goes out without token or resource id, even if the state still holds them from
    // an earlier authorisation.
    if (!isFree) {
        request.mediaToken = m_state.mediaToken;
        request.resourceId = m_state.resourceId;
    }
    request.externalAdId = m_state.externalAdId;
    request.resumeFrom = m_state.resumeFrom;
    request.resumeInStreamTime = m_state.resumeInStreamTime;
    // The muteOnStart override replaces the setting, but a mute carried over by stop() wins over
    // both: override false and last status true starts muted.
    request.muted = m_state.muteOnStart.value_or(m_state.settings.muteOnStart) || m_state.lastMuteStatus;
    request.autoPlay = m_state.autoPlay.value_or(m_state.settings.autoPlay);
    request.closedCaptionDisplayEnabled = m_state.closedCaptionDisplayEnabled;
    m_state.currentChannelId = channelId;
    // With a cast session open the receiver plays it; the local player only holds it, paused.
    const bool toReceiver = m_cast->isConnected();
    if (toReceiver)
        request.autoPlay = false;
    // The place belongs to a single load. It is cleared before load() so that this load's events
    // do not find the one left by the last.
    m_state.castAtContent.reset();
    m_player->load(request);
    if (toReceiver)
        castLoad(request);
}

// Ends playback and clears what belonged to that one play, resume place and media token included.
// The selected ids and the user stay.
void Nimbrel::stop() {
    const auto current = currentMVPD();
    // The pass id must be tested for presence, because two empty optionals compare equal and a
    // provider without an id would otherwise be logged out.
    if (m_state.tempPassEnabled && m_state.tempPassMvpdID && current && current->ID == m_state.tempPassMvpdID)
        m_auth->logout(nullptr);
    m_state.lastMuteStatus = m_state.muted;
    if (!m_player)
        m_state.stopRequestedDuringPlaySetup = true;
    if (m_player) {
        // Moved out first, so that code called back during closing already finds no current
        // player.
        auto player = std::move(m_player);
        player->stopAndClose();
    }
    m_state.isAd = false;
    m_state.externalAdId.reset();
    m_state.resumeFrom = 0;
    m_state.resumeInStreamTime = false;
    m_state.castAtContent.reset();
    m_state.entitledStation.reset();
    m_state.programMetadata.reset();
    m_state.externalVOD = false;
    m_state.mediaToken.reset();
    m_state.currentChannelId.reset();
    m_state.researchMetadata = NimbrelResearchMetadata{};
    m_state.researchMetadata.appSessionId = m_state.appSessionId.value_or("NA");
}

// While casting the receiver is the current player.
void Nimbrel::play() {
    if (isCasting()) {
        m_cast->play();
        return;
    }
    if (!m_player)
        return;
    // A session opened while the picture here was paused holds nothing yet: play starts the media
    // there, from where the picture stands, rather than here behind the casting screen.
    if (m_cast->isConnected()) {
        // Without castable media, play falls through to the local player.
        if (auto media = m_player->castMedia()) {
            // The local position counts content seconds, so the stream-time flag has to be cleared
            // with it.
            m_state.resumeFrom = m_player->position();
            m_state.resumeInStreamTime = false;
            m_cast->cast(*media);
            return;
        }
    }
    m_player->play();
}
void Nimbrel::pause() {
    if (isCasting())
        m_cast->pause();
    else if (m_player)
        m_player->pause();
}
void Nimbrel::seek(double seconds) {
    // The receiver plays the whole stream, ads and all.
    if (isCasting())
        m_cast->seek(m_player ? m_player->streamTimeOf(seconds) : seconds);
    else if (m_player)
        m_player->seek(seconds);
}
void Nimbrel::setMuted(bool muted) {
    // Remembered even without a player; stop() copies it to lastMuteStatus, which the next load
    // reads.
    m_state.muted = muted;
    if (m_player)
        m_player->setMuted(muted);
}

namespace {
bool castSessionOpen(const NimbrelCastManager& cast) {
    return cast.status() >= 2; // connected or casting
}
} // namespace

void Nimbrel::setVolume(double volume) {
    // Finiteness is tested first because clamping NaN gives NaN. So 1.7 becomes 1, -0.2 becomes 0
    // and NaN becomes 1.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    if (castSessionOpen(*m_cast)) {
        m_cast->setReceiverVolume(volume);
        return;
    }
    // Reached with no cast session open, so the local volume survives a session unchanged.
    // setVideoPlayer() gives it to the next player.
    m_volume = volume;
    if (m_player)
        m_player->setVolume(volume);
}

double Nimbrel::volume() const {
    return castSessionOpen(*m_cast) ? m_cast->receiverVolume() : m_volume;
}

void Nimbrel::setClosedCaptionDisplayEnabled(bool enabled) {
    m_state.closedCaptionDisplayEnabled = enabled;
    // Unlike play and pause, this goes to both the receiver and the local player, which keeps the
    // two in step.
    if (isCasting())
        m_cast->setCaptions(enabled);
    if (m_player)
        m_player->setClosedCaptionDisplayEnabled(enabled);
}

// Back in the foreground, a caption choice made in the player is applied again; otherwise the
// device's caption setting takes over.
void Nimbrel::appForeground() {
    setClosedCaptionDisplayEnabled(m_state.playerCCTapped ? m_state.closedCaptionDisplayEnabled
                                                          : m_deviceCaptions);
}

void Nimbrel::assignContainerView(QQuickItem* view) {
    m_containerView = view;
    if (m_player)
        m_player->setPlayerView(view);
}

void Nimbrel::assignContainerViewController(QObject* presenter) {
    m_containerPresenter = presenter;
    m_auth->assignContainerViewController(presenter);
}

// Read on demand and then kept. While no configuration or default channel is there, it stays empty
// and the next call tries again.
std::optional<std::string> Nimbrel::nielsonOptOutURL() {
    if (!m_state.nielsonOptOutURL)
        preparePlayerModule(std::nullopt);
    return m_state.nielsonOptOutURL;
}

void Nimbrel::setNielsonOptOutURL(const std::string& url) {
    if (m_player)
        m_player->setNielsenOptOutUrl(url);
    else
        preparePlayerModule(url);
}

std::optional<std::string> Nimbrel::currentEventId() const {
    return m_player ? m_player->currentEventId() : std::nullopt;
}

} // namespace ostrel
