/*
 * Loads one show by its alias and turns the answer into the page: header texts and key art, a
 * strip of seasons, and two video lists, episodes and clips, for the selected season. Control
 * starts in the constructor, which wires the models' signals and then calls load(); its answer
 * goes through apply(), which sets the show, settles the season and points both lists at it. From
 * there the lists drive the page with their own signals, which decide the visible kind and the
 * failed, empty or loading state. Season, kind, show and the failure mark are shared by nearly all
 * of this, so the show has to be set before the lists are pointed. Taps, peeks and shares leave
 * through the callbacks in `m_actions`.
 */
#include "screens/show/ShowController.h"

#include "analytics/BrowseEvents.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "net/UrlEncoding.h"
#include "screens/show/SmartTile.h"
#include "ui/text/Strings.h"
#include "ui/tiles/ContentItems.h"
#include "ui/tiles/VideoItemAnalytics.h"

#include <utility>

#include <algorithm>

namespace ostrel {

// Five minutes, handed to both lists when they preload, so episodes and clips of a season are held
// to the same limit.
static constexpr int kCacheRefreshSeconds = 300;

// `actions` and `urlAlias` are moved from in the initialisers, so everything after that reads
// `m_actions` and `m_alias` instead. The shelves are built on the tiles of the two lists and
// `m_favorite` on the stored alias, so those members have to be initialised before the ones that
// use them. Member order in the class decides that, not the order written here.
ShowController::ShowController(ShowsService& shows, VideoPageSource& pages, ShowActions actions,
                               QString urlAlias, std::optional<std::int64_t> requestedSeason, QObject* parent)
    : QObject(parent)
    , m_shows(shows)
    , m_actions(std::move(actions))
    , m_alias(std::move(urlAlias))
    , m_requestedSeason(requestedSeason)
    , m_episodes(VideoSegmentType::episodes, VideoDisplayType::showLevel, std::nullopt, pages)
    , m_clips(VideoSegmentType::clips, VideoDisplayType::showLevel, std::nullopt, pages)
    , m_episodeShelf("episodes", *m_episodes.tiles())
    , m_clipShelf("clips", *m_clips.tiles())
    , m_quickPlay([this] { return m_actions.userId(); }, m_actions.showHistory)
    , m_editorials(m_actions.collections, m_actions.tiles)
    , m_favorite(m_actions, m_alias.toStdString()) {
    connect(&m_favorite, &ShowFavorite::changed, this, &ShowController::favoriteChanged);
    connect(&m_favorite, &ShowFavorite::confirmed, this, &ShowController::favoriteConfirmed);
    // The fader needs the chrome it fades and the animator needs a clock. Without them `m_fader`
    // and `m_appearance` stay null.
    if (m_actions.chrome) {
        FaderConfiguration configuration;
        configuration.fadeHomeInCxC = true;
        // Beside the page, the side menu of a regular width stays whole: once the season's first
        // shelf had passed, its icons faded for the rest of the page, its end included, and took
        // no taps there.
        configuration.fadeNavOnlyOnCxR = true;
        m_fader = std::make_unique<NavigationScrollFader>(*m_actions.chrome);
        m_fader->applyConfiguration(configuration);
    }
    if (m_actions.appearanceClock)
        m_appearance = std::make_unique<ViewAnimator>(*m_actions.appearanceClock);
    m_quickPlayTiles.setEnvironment(m_actions.tiles);
    m_quickPlayTiles.setRelabel(relabelSmartTile);
    m_episodeShelf.setTitle(Strings::text(QStringLiteral("VideoCell-Shelf-Episodes")));
    m_clipShelf.setTitle(Strings::text(QStringLiteral("VideoCell-Shelf-Clips")));
    m_quickPlay.observe(m_episodes);
    m_quickPlay.observe(m_clips);
    // The smart tile is a tile list of one video or none: whenever the model changes its mind the
    // list is replaced as a whole, so a withdrawn offer leaves an empty list and not the old tile.
    connect(&m_quickPlay, &ShowQuickPlayModel::didUpdateQuickPlayVideo, this, [this] {
        auto video = m_quickPlay.quickPlayVideo();
        m_quickPlayTiles.setVideos(video ? ShowQuickPlayModel::Videos{video} : ShowQuickPlayModel::Videos{});
        emit listStateChanged();
    });
    connect(&m_quickPlay, &ShowQuickPlayModel::titleChanged, this, &ShowController::listStateChanged);
    // The callback holds a bare `this`, so the handle is kept and disposed of in the destructor.
    if (m_actions.observeWatches)
        m_watchUpdates = m_actions.observeWatches(this, [this] { watchesChanged(); });
    // Both lists get the same wiring, because either may be the visible one and both decide
    // together whether the switch between them shows.
    for (auto* model : {&m_episodes, &m_clips}) {
        model->tiles()->setEnvironment(m_actions.tiles);
        connect(model, &VideoCollectionModel::didUpdateVideoCollection, this,
                &ShowController::listStateChanged);
        connect(model, &VideoCollectionModel::didCompleteFirstPageLoad, this,
                &ShowController::didCompleteFirstPageLoad);
        // A new attempt clears the mark of the last one, so a retried list goes back from failed
        // to loading.
        connect(model, &VideoCollectionModel::didStartPagedServerLoading, this, [this] {
            m_listFailed = false;
            emit listStateChanged();
        });
        // Page number and videos are both checked: a server that answers page 1 with no videos
        // leaves the mark off, and listState() then gives Empty instead of Failed.
        connect(model, &VideoCollectionModel::didEndPagedServerLoading, this, [this, model] {
            // A load that ended before its first page answered has failed.
            m_listFailed = model->lastPageNumberLoaded() == 0 && model->videos().empty();
            emit listStateChanged();
        });
    }
    // Comes last, so that an answer delivered before getShow() returns already finds the signals
    // connected.
    load();
}

// A good answer goes to apply(), a failed one to didFailToUpdate(). More than one answer can be
// handled: apply() keeps the lists in place when the season has not moved, and reports the page
// load once.
void ShowController::load() {
    // A screen gone drops this answer.
    m_shows.getShow(m_alias.toStdString(), [this, alive = m_lifetime.token()](Result<ShowDetail> detail) {
        if (!alive.alive())
            return;
        if (!detail) {
            didFailToUpdate(detail.error());
            // A failed link takes the viewer home, and this page with it. Otherwise the page
            // stops loading and shows nothing but its header.
            if (!alive.alive())
                return;
            // With a show from an earlier answer on the page, a later failure changes nothing the
            // viewer sees.
            if (!m_show) {
                m_state = ContentState::Failed;
                emit stateChanged();
            }
            return;
        }
        apply(*detail);
    });
}

// Tells a show that does not exist from a service that cannot be reached. A parse error at the
// root means the first, and goes to `linkFailed` when there is one; the rest is reported as an
// error.
void ShowController::didFailToUpdate(const AppError& error) {
    // A show the content API has no document for fails to parse.
    if (m_actions.linkFailed && error.hasRootCause(ErrorCode::serviceJSONParseError)) {
        // This call can destroy the controller, so no member may be touched after it, here or in
        // the caller until the token has been checked.
        m_actions.linkFailed(QStringLiteral("Show '") + m_alias + QStringLiteral("' not found"));
        return;
    }
    m_actions.reportError(
        AllErrorDefinitions::serviceNoData.makeError("CMS Unreachable From ShowDetailsViewController",
                                                     "View Model was unable to update itself from the CMS"));
}

/// The seasons of the show's strip, in the order a page opens on them: a classic's first season
/// first, any other show's latest.
static std::vector<std::int64_t> stripSeasons(const ShowDetail& detail, bool classic) {
    const ShowDTO& show = detail.show;
    std::vector<std::int64_t> numbers;
    // The aggregate the show is related to comes first; failing that, one filed under the show's
    // own id is taken. With neither, or with no seasons in it, the strip is empty and the page has
    // no selected season.
    const ShowAggregate* aggregate = relatedRecord(show.relationships, "aggregates", detail.aggregates);
    if (!aggregate)
        if (auto it = detail.aggregates.find(show.id); it != detail.aggregates.end())
            aggregate = &it->second;
    if (aggregate && aggregate->seasons)
        numbers = *aggregate->seasons;
    // Sorting has to come first, since std::unique removes equal neighbours only. Seasons 3, 1, 3,
    // 2 become 1, 2, 3, which a classic keeps; another show gets 3, 2, 1. The front of the result
    // is the season a page opens on by default.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (!classic)
        std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

// The order matters. applyHeader() sets `m_show`, without which pointListsAtSeason() returns at
// once, and applySeasons() sets the selected season that the lists are then pointed at. Quick play
// comes after both, so it receives the videos the cache has just given the lists.
void ShowController::apply(const ShowDetail& detail) {
    // The category is compared without regard to case, and a show without one is not a classic.
    const bool classic = QString::fromStdString(detail.show.category.value_or(""))
                             .compare(QLatin1String("classic"), Qt::CaseInsensitive) == 0;
    applyHeader(detail, classic);
    const bool seasonMoved = applySeasons(stripSeasons(detail, classic));
    m_state = ContentState::Ready;
    emit stateChanged();
    if (seasonMoved)
        pointListsAtSeason();
    // The first view is reported once its season and kind are known; later changes report
    // themselves.
    if (!m_loadReported) {
        // The flag is still false while pointListsAtSeason() runs above, which keeps
        // changeSelectedVideoType() from reporting the page there. Set any earlier, the first view
        // would be counted twice.
        m_loadReported = true;
        if (m_actions.events)
            m_actions.events->trackShowDetailLoad(m_title);
        reportPage();
    }
    m_quickPlay.setVideos(m_episodes.videos(), m_clips.videos());
    m_quickPlay.setShow(m_show);
    m_editorials.load(detail);
}

// The subscription ends while the members its callback uses still exist.
ShowController::~ShowController() {
    m_watchUpdates.dispose();
}

// Gathers a burst of watch changes into one refresh. The first call finds the flag false, sets it
// and queues the work; calls that follow before the event loop gets to it return here. Ten changes
// in a row cost one refresh.
void ShowController::watchesChanged() {
    if (std::exchange(m_watchRefreshQueued, true))
        return;
    // With `this` as the context object, Qt drops the queued call if the controller is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so a change that arrives while it runs queues another
            // one and is not lost.
            m_watchRefreshQueued = false;
            refreshWatches();
        },
        Qt::QueuedConnection);
}

// Both refreshes run before their results are joined. Written as one `||` expression, a change in
// the episodes would skip the clips.
void ShowController::refreshWatches() {
    const bool episodes = m_episodes.refreshWatches();
    const bool clips = m_clips.refreshWatches();
    // The smart tile chooses again from the records as they now stand.
    if (episodes || clips) {
        m_quickPlay.setVideos(m_episodes.videos(), m_clips.videos());
        m_quickPlay.setShow(m_show);
    } else {
        m_quickPlay.refreshQuickPlay();
    }
}

// Fallbacks apply to missing values: the title is the short title, else the alias, else empty. A
// value that is present but empty counts as present and is used as it is.
void ShowController::applyHeader(const ShowDetail& detail, bool classic) {
    const ShowDTO& show = detail.show;
    m_show = ShowRef{show.id, show.shortTitle, classic};
    m_showGenre = show.genre;
    m_title = QString::fromStdString(show.shortTitle.value_or(show.urlAlias.value_or("")));
    m_twitter = show.social && show.social->twitter
                    ? std::optional<QString>(QString::fromStdString(*show.social->twitter))
                    : std::nullopt;
    m_tuneIn = QString::fromStdString(show.appTuneIn.value_or(show.tuneIn.value_or("")));
    m_description = text::plainTextFromHtml(
        QString::fromStdString(show.description.value_or(show.shortDescription.value_or(""))));
    // The 16:9 derivative of the show's key art is preferred; wideImageText() picks from the other
    // images when that is missing. If neither gives an address, `m_keyArt` is an empty URL.
    const auto keyArt = relatedRecord(show.relationships, "showKeyart", detail.images);
    bool hasImage = false;
    auto text = keyArt && keyArt->derivatives && keyArt->derivatives->count(Derivative::SixteenNine1024x1)
                    ? std::optional<std::string>(keyArt->derivatives->at(Derivative::SixteenNine1024x1))
                    : wideImageText(show.relationships, detail.images, &hasImage);
    m_keyArt = text ? parseUrlOr(*text) : QUrl();
    emit showChanged();
    m_favorite.refresh();
}

// Replaces the strip and returns whether the lists must be pointed again. The viewer's own choice
// goes first, then the requested season, then the front of the strip. Say 5, 4, 3 becomes 6, 5, 4,
// 3: a viewer who chose 4 moves from index 1 to 2, the season is the same and the lists stay. One
// who chose nothing and saw 5 gets 6, and the lists move.
bool ShowController::applySeasons(std::vector<std::int64_t> numbers) {
    // The season the lists show now, whatever its place in the new strip.
    std::optional<std::int64_t> shown;
    if (m_selectedSeason >= 0 && m_selectedSeason < static_cast<int>(m_seasonNumbers.size()))
        shown = m_seasonNumbers[m_selectedSeason];
    std::optional<std::int64_t> chosen;
    if (m_seasonChosen && shown)
        chosen = shown;
    else if (m_requestedSeason)
        chosen = m_requestedSeason;
    // Replaced only now, because `m_selectedSeason` is an index into the old strip and `shown` had
    // to be read from it first.
    m_seasonNumbers = numbers;
    int index = -1;
    if (chosen) {
        auto it = std::find(numbers.begin(), numbers.end(), *chosen);
        if (it != numbers.end())
            index = static_cast<int>(it - numbers.begin());
    }
    // A chosen season that the strip does not contain falls back to its front. An empty strip
    // leaves -1, meaning no season.
    if (index < 0 && !numbers.empty())
        index = 0;
    const std::optional<std::int64_t> showing =
        index >= 0 ? std::optional<std::int64_t>(numbers[static_cast<size_t>(index)]) : std::nullopt;
    // Seasons are compared by number, not by place. The second test covers a show without seasons:
    // both sides are then empty and equal, yet the lists still need pointing while they have no
    // show.
    const bool moved = showing != shown || m_episodes.show() == std::nullopt;
    m_selectedSeason = index;
    // The strip is rebuilt whenever its numbers or its choice change.
    emit seasonsChanged();
    return moved;
}

/// Editorial shelves are numbered after the video shelves the season has.
static int editorialShelfPosition(int shelf, const VideoCollectionModel& episodes,
                                  const VideoCollectionModel& clips) {
    // `shelf` counts from 0 and the result from 1. The first editorial shelf is at 3 below both
    // video shelves, at 2 below one, and at 1 when the season has no videos.
    return shelf + 1 + (episodes.videos().empty() ? 0 : 1) + (clips.videos().empty() ? 0 : 1);
}

// A row or tile that is no longer there does nothing. Otherwise the click is reported and the same
// position goes along to the player.
void ShowController::openEditorialVideo(int shelf, int tile) {
    TileShelf* row = m_editorials.shelfAt(shelf);
    auto video = row ? row->videos()->at(tile) : nullptr;
    if (!video)
        return;
    analytics::ContentOrigin where;
    const auto properties =
        shelfProperties(tile, row->title(), editorialShelfPosition(shelf, m_episodes, m_clips), where);
    if (m_actions.events)
        m_actions.events->trackShowHomePageItemClicked(analyticsVideo(video->video()), std::nullopt,
                                                       properties);
    playPicked(*video, where);
}

// The click is reported even for a show with an empty alias, which then opens nothing.
void ShowController::openEditorialShow(int shelf, int tile) {
    TileShelf* row = m_editorials.shelfAt(shelf);
    const ShowTile* show = row ? row->shows()->tileAt(tile) : nullptr;
    if (!show)
        return;
    analytics::ContentOrigin where;
    const auto properties =
        shelfProperties(tile, row->title(), editorialShelfPosition(shelf, m_episodes, m_clips), where);
    if (m_actions.events)
        m_actions.events->trackShowHomePageItemClicked(
            std::nullopt, analytics::AnalyticsShow{show->id, show->name, std::nullopt}, properties);
    // A show without a name has no page to open.
    if (m_actions.openShow && !show->urlAlias.empty())
        m_actions.openShow(QString::fromStdString(show->urlAlias));
}

// Describes one position twice: as the returned properties for the click event, and in `where` for
// the player. Both count from 1, so tile 0 is content position 1. An untitled shelf leaves
// `where.shelfName` unset, while the properties still carry the empty title.
analytics::Properties ShowController::shelfProperties(int item, const QString& shelfTitle, int shelfPosition,
                                                      analytics::ContentOrigin& where) const {
    using analytics::MixpanelProperty;
    where.contentPosition = item + 1;
    where.shelfPosition = shelfPosition;
    if (!shelfTitle.isEmpty())
        where.shelfName = shelfTitle.toStdString();
    return analytics::Properties{{analytics::key(MixpanelProperty::ContentPosition), item + 1},
                                 {analytics::key(MixpanelProperty::CustomShelfTitle), shelfTitle},
                                 {analytics::key(MixpanelProperty::CustomShelfPosition), shelfPosition}};
}

// The callback that takes an origin is preferred. The plain one is a fallback that starts the same
// video without saying where it was picked; with neither set, nothing happens.
void ShowController::playPicked(const VideoViewModel& video, const analytics::ContentOrigin& where) {
    if (m_actions.playPicked)
        m_actions.playPicked(video.video().guid, where);
    else if (m_actions.play)
        m_actions.play(video.video().guid, std::nullopt);
}

// Sends the season's number, not its index: index 1 in the strip 5, 4, 3 is reported as 4. No
// selected season sends none.
void ShowController::reportPage() {
    std::optional<int> season;
    if (m_selectedSeason >= 0 && m_selectedSeason < static_cast<int>(m_seasonNumbers.size()))
        season = static_cast<int>(m_seasonNumbers[m_selectedSeason]);
    if (m_actions.events)
        m_actions.events->trackShowHomePage(
            m_title,
            m_segment == VideoSegmentType::episodes ? QStringLiteral("Episodes") : QStringLiteral("Clips"),
            season);
}

// Moves both lists to the selected season in a fixed order: reset, fill from the cache, choose the
// kind to show, then load from the server. The kind is chosen from what the cache held, so that
// choice has to wait until both lists are filled.
void ShowController::pointListsAtSeason() {
    if (!m_show)
        return;
    const std::optional<std::int64_t> season =
        m_selectedSeason >= 0 ? std::optional<std::int64_t>(m_seasonNumbers[m_selectedSeason]) : std::nullopt;
    for (auto* model : {&m_episodes, &m_clips}) {
        model->reset(*m_show, season, season.has_value());
        model->preloadModelUsingCache(kCacheRefreshSeconds);
    }
    // The switch shows only when both kinds are kept for this season; a season kept with clips
    // alone opens on its clips.
    const bool bothStored =
        m_episodes.numberOfPagesLoadedFromCache() >= 1 && m_clips.numberOfPagesLoadedFromCache() >= 1;
    // A season with episodes in the cache but no clips starts without the switch, on its episodes.
    // didCompleteFirstPageLoad() turns the switch on once clips arrive.
    m_showEpisodeClipControl = bothStored && !m_episodes.videos().empty() && !m_clips.videos().empty();
    const bool clipsFirst = m_episodes.videos().empty() && !m_clips.videos().empty();
    // Loading is not resumed here, because the branches below start it for both lists.
    changeSelectedVideoType(clipsFirst ? VideoSegmentType::clips : VideoSegmentType::episodes, false);
    // Cleared after the switch of kind, so a mark left from the previous season does not show on
    // this one.
    m_listFailed = false;
    // The chosen kind loads every page; the other only its first, for its shelf. Episodes first.
    if (m_segment == VideoSegmentType::episodes) {
        // Lists are asked before they are started; one that declines keeps what the cache gave it.
        if (m_episodes.shouldStartPagedServerLoading())
            m_episodes.startPagedServerLoading();
        if (m_clips.shouldLoadFirstPageFromServer())
            m_clips.loadFirstPageFromServerOnly();
    } else {
        if (m_episodes.shouldLoadFirstPageFromServer())
            m_episodes.loadFirstPageFromServerOnly();
        if (m_clips.shouldStartPagedServerLoading())
            m_clips.startPagedServerLoading();
    }
    emit listStateChanged();
}

// Runs in full even when the kind stays the same: paging stops, the page is reported and the list
// state is announced again. Only segmentChanged depends on a real change. Callers that start the
// loading themselves pass false for `resumeLoading`.
void ShowController::changeSelectedVideoType(VideoSegmentType type, bool resumeLoading) {
    LOG_DEBUG("newVideoType: " + std::string(type == VideoSegmentType::episodes ? "episodes" : "clips") +
              " resumeLoading: " + (resumeLoading ? "true" : "false"));
    // Has to come before `m_segment` changes, since current() follows it and would otherwise stop
    // the list about to be shown.
    current().stopPagedServerLoading();
    const bool changed = type != m_segment;
    m_segment = type;
    if (changed)
        emit segmentChanged();
    // Before the first report apply() is still at work, and it sends that view itself.
    if (m_loadReported)
        reportPage();
    if (resumeLoading && current().shouldStartPagedServerLoading())
        current().startPagedServerLoading();
    emit listStateChanged();
}

// Runs when either list has its first page, and settles which kind to show now that more is known
// than the cache could tell. Both kinds present turns the switch on; one kind alone may move the
// page to it.
void ShowController::didCompleteFirstPageLoad() {
    if (!m_episodes.videos().empty() && !m_clips.videos().empty() && !m_showEpisodeClipControl) {
        m_showEpisodeClipControl = true;
        emit listStateChanged();
    }
    // With the switch on the page the choice is the viewer's, so the kind is no longer changed for
    // them.
    if (m_showEpisodeClipControl)
        return;
    // Waits until the episodes have finished loading. Clips often being first to answer must not
    // move the page while episodes may still come.
    if (m_segment == VideoSegmentType::episodes && !m_episodes.isLoading() && m_episodes.videos().empty() &&
        !m_clips.videos().empty()) {
        LOG_DEBUG("Only clips are present and no episodes are found or will not be loaded due to cache being "
                  "up to date.  Switching view to clips.");
        changeSelectedVideoType(VideoSegmentType::clips, true);
    }
    // Not entered right after the switch above, since that one requires clips to be present. The
    // alert names clips as the missing kind, whether or not there were episodes to move to.
    if (m_segment == VideoSegmentType::clips && !m_clips.isLoading() && m_clips.videos().empty()) {
        if (!m_episodes.videos().empty()) {
            LOG_DEBUG("Only episodes are present and no clips are found or will not be loaded due to cache "
                      "being up to date.  Switching view to episodes.");
            changeSelectedVideoType(VideoSegmentType::episodes, true);
        }
        const QString clips =
            Strings::text(QStringLiteral("ShowDetail-NoVideo-ErrorCellText-Clips")).toLower();
        m_actions.alert(text::applyingReplacementMap(
            Strings::text(QStringLiteral("ShowDetail-NoVideo-Error-Alert-Message")),
            std::vector<std::pair<QString, QString>>{{QStringLiteral("video-type"), clips}}));
    }
}

// The text does not depend on whether the list has videos, so it fits only while listState() is
// Failed or Empty. A failure takes precedence over the message that there are none of this kind.
QString ShowController::listMessage() const {
    if (m_listFailed)
        return Strings::text(QStringLiteral("Show-Videos-Failed"));
    const QString type = Strings::text(m_segment == VideoSegmentType::episodes
                                           ? QStringLiteral("ShowDetail-NoVideo-ErrorCellText-Episodes")
                                           : QStringLiteral("ShowDetail-NoVideo-ErrorCellText-Clips"));
    return text::applyingReplacementMap(
        Strings::text(QStringLiteral("ShowDetail-NoVideo-Error-Message")),
        std::vector<std::pair<QString, QString>>{{QStringLiteral("video-type"), type}});
}

// Same order as `m_seasonNumbers`, so a place in this list is the index didUpdateSeason() expects.
QStringList ShowController::seasons() const {
    QStringList names;
    for (auto number : m_seasonNumbers)
        names << QString::number(number);
    return names;
}

// Choosing the season already shown loads nothing, but still counts as a choice: a later answer
// with a newer season then leaves the viewer where they are. The requested season is dropped, as
// the choice replaces it.
void ShowController::didUpdateSeason(int index) {
    if (index < 0 || index >= static_cast<int>(m_seasonNumbers.size()))
        return;
    m_seasonChosen = true;
    m_requestedSeason.reset();
    if (index == m_selectedSeason)
        return;
    m_selectedSeason = index;
    emit seasonsChanged();
    pointListsAtSeason();
}

// `index` is the raw value of the kind. An unknown value or the kind already shown is ignored, so
// a repeated tap does not restart loading or report another view.
void ShowController::selectSegment(int index) {
    auto type = videoSegmentTypeFromRaw(index);
    if (!type || *type == m_segment)
        return;
    changeSelectedVideoType(*type, true);
}

// Videos come before loading, so a list fetching further pages stays Ready and keeps its tiles.
// Until the show is known an empty list counts as loading, since it has not been asked for
// anything yet.
ContentState::Value ShowController::listState() const {
    const auto& model = current();
    if (!model.videos().empty())
        return ContentState::Ready;
    if (model.isLoading() || !m_show)
        return ContentState::Loading;
    return m_listFailed ? ContentState::Failed : ContentState::Empty;
}

// Null for a row outside the list, which callers use as their check for a tile that has gone. The
// sign is tested before the cast, because -1 as a size_t would be a huge number.
std::shared_ptr<VideoViewModel> ShowController::videoAt(VideoKind kind, int row) const {
    const auto& videos = (kind == Clips ? m_clips : m_episodes).videos();
    return row >= 0 && static_cast<size_t>(row) < videos.size() ? videos[static_cast<size_t>(row)] : nullptr;
}

QString ShowController::quickPlayTitle() const {
    // The caption shows also while there is no video to offer with it.
    return m_quickPlay.title().value_or(QString());
}

QString ShowController::quickPlaySubtitle() const {
    auto video = m_quickPlay.quickPlayVideo();
    return video ? video->titleString() : QString();
}

void ShowController::toggleFavorite() {
    if (m_show)
        m_favorite.toggle({m_show->id, m_show->shortTitle, m_showGenre});
}

// The front of the strip, whatever season is selected: the latest for most shows, the first for a
// classic.
std::optional<std::int64_t> ShowController::defaultSeason() const {
    if (!m_show || m_seasonNumbers.empty())
        return std::nullopt;
    return m_seasonNumbers.front();
}

void ShowController::favoriteConfirmationEnded() {
    m_favorite.confirmationEnded(m_title, defaultSeason());
}

QString ShowController::shareLink() const {
    return m_actions.shareLink();
}

// Title, subject and message carry the same text, and the link travels in its own field.
void ShowController::share() {
    if (m_actions.share)
        m_actions.share(ShareParameters{.title = shareText(),
                                        .linkURLString = shareLink(),
                                        .subject = shareText(),
                                        .message = shareText()});
}

// The hashtag brings its own leading space, as the template has none before it. With the text
// below, title Harbor, app Demo and handle harbor give "Watching Harbor on the Demo app. #harbor
// Download it here"; without a handle the sentence closes up to "app. Download it here".
QString ShowController::shareText() const {
    // An empty handle still gets its hash sign.
    const QString hashtag = m_twitter ? QStringLiteral(" #") + *m_twitter : QString();
    return text::applyingReplacementMap(
        Strings::text(
            QStringLiteral("ShowDetail-Share-Show-Message"),
            QStringLiteral("Watching #{show-title} on the #{app-name} app.#{twitter-hash} Download it here")),
        std::vector<std::pair<QString, QString>>{{QStringLiteral("show-title"), m_title},
                                                 {QStringLiteral("app-name"), m_actions.appName},
                                                 {QStringLiteral("twitter-hash"), hashtag}});
}

void ShowController::playVideo(VideoKind kind, int row) {
    auto video = videoAt(kind, row);
    if (!video)
        return;
    // The clips shelf is the second only when the season has both kinds.
    const bool both = !m_episodes.videos().empty() && !m_clips.videos().empty();
    const int shelfPosition = kind == Clips && both ? 2 : 1;
    analytics::ContentOrigin where;
    const auto properties =
        shelfProperties(row, (kind == Clips ? m_clipShelf : m_episodeShelf).title(), shelfPosition, where);
    if (m_actions.events)
        m_actions.events->trackShowHomePageItemClicked(analyticsVideo(video->video()), std::nullopt,
                                                       properties);
    playPicked(*video, where);
}

void ShowController::quickPlay() {
    auto video = m_quickPlay.quickPlayVideo();
    if (!video)
        return;
    // The smart tile tells the player why it offered the video; it reports no item click.
    analytics::ContentOrigin where;
    where.contentPosition = 1;
    where.shelfPosition = 1;
    where.shelfName = "Smart Tile";
    if (m_quickPlay.title())
        where.smartTileTitle = m_quickPlay.title()->toStdString();
    where.smartTileScenario = rawValue(m_quickPlay.userQuickPlayState()).toStdString();
    where.smartTileVideoID = video->videoId();
    where.smartTileEpisodeName = video->video().title.value_or("");
    playPicked(*video, where);
}

QVariantMap ShowController::peekVideo(VideoKind kind, int row) const {
    auto video = videoAt(kind, row);
    return video ? VideoPreview(video).details() : QVariantMap();
}

// Remembers the video itself and the name of its list, not the row, because the list can change
// while the peek is open. The old peek is dropped first, so a row without a video cannot leave an
// earlier one to be acted on.
void ShowController::peekOpened(VideoKind kind, int row) {
    m_peek.reset();
    if (auto video = videoAt(kind, row))
        m_peek = PeekedVideo::of(*video, kind == Clips ? "clips" : "episodes");
    if (m_actions.events)
        m_actions.events->trackForceTouch();
}

// Hands out the peeked video once: the exchange empties `m_peek`, so a second action for the same
// peek gets null. The list is searched again and its present record returned, not the one from
// when the peek opened. The name "clips" has to match what peekOpened() stores.
std::shared_ptr<VideoViewModel> ShowController::takePeekedVideo() {
    const auto peek = std::exchange(m_peek, std::nullopt);
    if (!peek)
        return nullptr;
    const VideoKind kind = peek->list == "clips" ? Clips : Episodes;
    const auto& videos = (kind == Clips ? m_clips : m_episodes).videos();
    auto video =
        peek->findIn(static_cast<int>(videos.size()), [this, kind](int row) { return videoAt(kind, row); });
    if (!video)
        LOG_INFO("The peeked video " + peek->guid + " has left its list; its peek action is dropped");
    return video;
}

// The raw names double as identifiers: performPeekAction() turns the one chosen back into an
// action.
QStringList ShowController::peekActions(VideoKind kind, int row) const {
    QStringList titles;
    if (auto video = videoAt(kind, row))
        for (auto action : VideoPreview(video).previewActions(m_actions.userId()))
            titles << rawValue(action);
    return titles;
}

// The peek is taken before the action is checked, so an unknown action uses it up as well.
void ShowController::performPeekAction(const QString& action) {
    auto chosen = videoPreviewActionFromRaw(action);
    auto video = takePeekedVideo();
    if (!video || !chosen)
        return;
    VideoPreview(video).perform(*chosen, m_actions.userId(), m_actions.play, {});
}

void ShowController::commitPeek() {
    if (auto video = takePeekedVideo())
        VideoPreview(video).commit(m_actions.userId(), m_actions.play);
}

// Starts paging without asking the list whether it should. Its start signal then clears the
// failure mark.
void ShowController::retry() {
    // Only the season's videos ask again; a show that failed to load leaves the page empty.
    if (m_show)
        current().startPagedServerLoading();
}

} // namespace ostrel
