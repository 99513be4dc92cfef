/*
 * Connects the favourites screen to the view model that holds its lists: loads and removals go to
 * the model, while playback, opening a show and tracking go out through the callbacks in the
 * actions struct. Taps and peeks share one lookup that turns a row and a tile into a video, a
 * negative row standing for continue watching. An opened peek is remembered by the video's
 * identity, so its action still finds the video after a reload has moved it. Model signals come
 * back through here to the view, and a list left empty also ends edit mode.
 */
#include "screens/favorites/FavoritesController.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "ui/text/Strings.h"
#include "ui/text/TextHelpers.h"
#include "ui/tiles/VideoPreview.h"

#include <QRectF>

namespace ostrel {

FavoritesController::FavoritesController(FavoritesViewModel& model, FavoritesActions actions, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_actions(std::move(actions)) {
    // Without chrome the fader stays null, so its users here test it first.
    if (m_actions.chrome) {
        FaderConfiguration configuration;
        configuration.fadeHome = false;
        configuration.fadeSecondaryButton = false;
        configuration.fadeNavOnlyOnCxR = true;
        m_fader = std::make_unique<NavigationScrollFader>(*m_actions.chrome);
        m_fader->applyConfiguration(configuration);
    }
    connect(&m_model, &FavoritesViewModel::didUpdateViewModel, this,
            &FavoritesController::didUpdateViewModel);
    connect(&m_model, &FavoritesViewModel::didFailToUpdateViewModel, this,
            &FavoritesController::contentChanged);
    connect(&m_model, &FavoritesViewModel::stateChanged, this, &FavoritesController::stateChanged);
}

// The removal being shown is let go with the screen, so that the next screen may remove again.
FavoritesController::~FavoritesController() = default;

// The localized sentence carries an `add-icon` placeholder, replaced by an object replacement
// character that holds an 18 by 18 image attachment, so the icon sits inside the text when it
// becomes HTML.
QString FavoritesController::emptyFavoritesText() const {
    AttributedText text(Strings::text(QStringLiteral("Favorites-FavoritesSection-Label-Description")));
    const AttributedText icon(QString(QChar::ObjectReplacementCharacter),
                              {{TextAttribute::attachment, QStringLiteral("FavoritesPlusIconSmall")},
                               {TextAttribute::attachmentBounds, QRectF(0, 0, 18, 18)}});
    applyReplacementMap(text, {{QStringLiteral("add-icon"), QVariant::fromValue(icon)}});
    return text.toHtml();
}

qreal FavoritesController::listOffset() const {
    return m_model.listOffset();
}

// The offset is stored in the model, not here, so it outlasts this controller.
void FavoritesController::setListOffset(qreal offset) {
    if (offset == listOffset())
        return;
    m_model.setListOffset(offset);
    emit listOffsetChanged();
}

std::optional<QString> FavoritesController::screenTitle() const {
    return Strings::text(QStringLiteral("Favorites-Header-Label-Title"));
}

// The answers arrive after these calls return, so the tiles refreshed here are the ones already
// held. A user other than the last one empties the lists first; no user leaves them empty.
void FavoritesController::appeared() {
    const auto user = m_actions.currentUser();
    m_model.loadContinueWatchingVideos(user);
    m_model.loadFavoriteShows(user);
    m_model.refreshTiles();
    emit contentChanged();
    if (m_fader)
        m_fader->restoreFullOpacity();
    m_actions.trackPage();
}

void FavoritesController::disappeared() {
    m_entrance.rearm();
}

void FavoritesController::resized() {
    m_entrance.finish();
    if (m_fader)
        m_fader->restoreFullOpacity();
}

void FavoritesController::toggleEditMode() {
    setEditMode(!m_editMode);
}

// Ending the slide-in and restoring the chrome come before the equality test, so a call that
// changes nothing still does both. An update that finds no content therefore stops the entrance
// even outside edit mode.
void FavoritesController::setEditMode(bool editMode) {
    m_entrance.finish();
    if (m_fader)
        m_fader->restoreFullOpacity();
    if (m_editMode == editMode)
        return;
    m_editMode = editMode;
    emit editModeChanged();
}

void FavoritesController::didUpdateViewModel() {
    // With nothing left to edit the screen leaves edit mode, its button with it.
    if (!m_model.hasContent())
        setEditMode(false);
    emit contentChanged();
}

// Gives null for a row that has no show, so callers must test the result.
std::shared_ptr<VideoViewModel> FavoritesController::videoAt(int row, int tile) const {
    if (row < 0)
        return m_model.continueWatchingTiles()->at(tile);
    auto* show = m_model.shows()->at(row);
    return show ? show->video(tile) : nullptr;
}

void FavoritesController::play(int row, int tile) {
    if (m_editMode || !m_actions.play)
        return;
    auto video = videoAt(row, tile);
    // The connection is asked about last, and only for a video that exists, because a refusal
    // already shows the viewer a message.
    if (!video || !m_actions.playbackAllowed())
        return;
    // Continue-watching models are made with the global display type, so the type tells the origin
    // without looking at the row.
    const QString origin = video->displayType() == VideoDisplayType::global
                               ? QStringLiteral("Continue Watching")
                               : QStringLiteral("Favorites");
    m_actions.play(video->video().guid, origin);
}

void FavoritesController::playContinueWatching(int tile) {
    play(-1, tile);
}

void FavoritesController::playEpisode(int row, int tile) {
    play(row, tile);
}

// A show without a URL alias has no page to open, so the tap does nothing.
void FavoritesController::openShow(int row) {
    auto* show = m_model.shows()->at(row);
    if (m_editMode || !show || !show->show().urlAlias || !m_actions.openShow)
        return;
    m_actions.openShow(QString::fromStdString(*show->show().urlAlias));
}

void FavoritesController::removeContinueWatching(int tile) {
    if (auto video = m_model.continueWatchingTiles()->at(tile))
        m_model.removeEpisodeFromContinueWatchingList(video->videoId());
}

void FavoritesController::removeShow(int row) {
    if (auto* show = m_model.shows()->at(row))
        removeShowById(show->showId());
}

// Works by id rather than by row, since a peek may ask after the rows have moved.
void FavoritesController::removeShowById(const std::string& showId) {
    const int index = m_model.shows()->indexOf(showId);
    if (index < 0)
        return;
    // A copy, not a reference: the removal below destroys the row that owns these values, and
    // tracking still needs them.
    const FavoriteShow show = m_model.shows()->at(index)->show();
    ShowRemoval removal = m_model.removeShow(showId);
    // A refused removal and a favourite that was already gone both stop here, so neither is
    // tracked nor holds up the next removal.
    if (removal.outcome != ShowRemoval::Outcome::removed)
        return;
    m_actions.trackUnfavorite(show);
    // The next removal waits for this one's animation; a screen that goes lets it go.
    m_removal = removal.hold;
    // With a clock the hold is released after 500 ms, and until then the model refuses another
    // removal. Without one it is released at once.
    if (m_actions.clock)
        m_removalTimer = m_actions.clock->after(kShowRemovalMsec, this, [this] {
            if (m_removal)
                m_removal->release();
            m_removal.reset();
        });
    else
        removal.hold->release();
}

QVariantMap FavoritesController::peekVideo(int row, int tile) const {
    auto video = videoAt(row, tile);
    return video ? VideoPreview(video).details() : QVariantMap();
}

// The delete action is offered for a continue-watching video too, as long as its show is among the
// favourites.
QStringList FavoritesController::peekActions(int row, int tile) const {
    QStringList titles;
    auto video = videoAt(row, tile);
    if (!video)
        return titles;
    // A video of a favourite show offers to take the show out of the favourites.
    std::vector<VideoPreviewAction> extra;
    if (video->video().showId && m_model.shows()->indexOf(*video->video().showId) >= 0)
        extra.push_back(VideoPreviewAction::deleteShow);
    const auto user = m_actions.currentUser();
    for (auto action :
         VideoPreview(video, extra).previewActions(user ? std::optional(user->currentID) : std::nullopt))
        titles << rawValue(action);
    return titles;
}

void FavoritesController::peekOpened(int row, int tile) {
    // Cleared first, so a position without a video cannot leave the previous peek's target in
    // place.
    m_peek.reset();
    if (auto video = videoAt(row, tile))
        m_peek = PeekedVideo::of(*video, row >= 0 ? m_model.shows()->at(row)->showId() : std::string());
    m_actions.trackPeek();
}

// An empty list id means continue watching; otherwise it is the id of the show whose row was
// peeked in. A show that has gone has a negative index, which must look up as null.
std::shared_ptr<VideoViewModel> FavoritesController::peekedVideo(const PeekedVideo& peek) const {
    if (peek.list.empty()) {
        auto* tiles = m_model.continueWatchingTiles();
        return peek.findIn(tiles->count(), [tiles](int tile) { return tiles->at(tile); });
    }
    auto* show = m_model.shows()->at(m_model.shows()->indexOf(peek.list));
    return show ? peek.findIn(show->tileCount(), [show](int tile) { return show->video(tile); }) : nullptr;
}

void FavoritesController::performPeekAction(const QString& action) {
    const auto chosen = videoPreviewActionFromRaw(action);
    // Taken out before any check, so one opened peek serves one action at most, even when the
    // action is not recognised.
    const auto peek = std::exchange(m_peek, std::nullopt);
    if (!chosen || !peek)
        return;
    // Deletion needs just the show's id, so it works even if the peeked video itself has left its
    // row.
    if (*chosen == VideoPreviewAction::deleteShow) {
        if (!peek->showId || m_model.shows()->indexOf(*peek->showId) < 0) {
            LOG_INFO("The peeked video's show is no longer a favourite; nothing to delete");
            return;
        }
        removeShowById(*peek->showId);
        return;
    }
    auto video = peekedVideo(*peek);
    if (!video) {
        LOG_INFO("The peeked video " + peek->guid + " has left its list; its peek action is dropped");
        return;
    }
    const auto user = m_actions.currentUser();
    VideoPreview(video, {}).perform(*chosen, user ? std::optional(user->currentID) : std::nullopt,
                                    m_actions.peekPlay, {});
}

} // namespace ostrel
