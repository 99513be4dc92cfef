/*
 * Turns what the viewer does on the home page into calls on the model, the video service and the
 * callbacks in `m_actions`. Tiles are looked up by row and tile at the moment of the call, while a
 * slide is copied and then handled by its kind of destination, with failures meeting in
 * `slideFailed`. A peek spans two calls: `peekOpened` remembers the video and `performPeekAction`
 * uses that memory up. Many callbacks are optional and tested before use, but `userId` is called
 * untested and must be set.
 */
#include "screens/home/HomeController.h"

#include "analytics/AnalyticsTracker.h"
#include "analytics/OmnitureVocabulary.h"
#include "analytics/PlaybackVocabulary.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "ui/text/Strings.h"
#include "ui/tiles/ContentItems.h"
#include "ui/tiles/VideoItemAnalytics.h"
#include "ui/tiles/VideoPreview.h"

#include <QRegularExpression>
#include <QUrl>

namespace ostrel {

HomeController::HomeController(HomeViewModel& model, VideoService& videos, HomeActions actions,
                               QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_videos(videos)
    , m_actions(std::move(actions)) {
    // The fader and the animator exist only when their collaborator was supplied, so any use of
    // either pointer has to allow for null.
    if (m_actions.chrome)
        m_fader = std::make_unique<NavigationScrollFader>(*m_actions.chrome);
    if (m_actions.appearanceClock)
        m_appearance = std::make_unique<ViewAnimator>(*m_actions.appearanceClock);
    // `state` is worked out from the model on each call and not stored, so both model signals
    // simply announce that it may have changed.
    connect(&m_model, &HomeViewModel::loadingChanged, this, &HomeController::stateChanged);
    connect(&m_model, &HomeViewModel::collectionsUpdated, this, &HomeController::stateChanged);
}

// The order of the tests matters. Results win over a running or failed load, so a page with
// content stays up while it reloads. Before any load has finished or failed the state is Loading,
// which keeps the empty page from showing too early.
ContentState::Value HomeController::state() const {
    if (m_model.hasResults())
        return ContentState::Ready;
    if (m_model.isLoading())
        return ContentState::Loading;
    if (m_model.lastLoadFailed())
        return ContentState::Failed;
    return m_model.hasLoaded() ? ContentState::Empty : ContentState::Loading;
}

void HomeController::appeared() {
    // Without a user the model is left alone, whereas `reload` passes on whatever `userId`
    // answers, even none.
    if (auto userId = m_actions.userId())
        m_model.load(userId);
    else
        LOG_DEBUG("Unable to update home view model because userID is unknown");
    emit stateChanged();

    // Only tracking follows, so work that must happen without a tracker belongs above this return.
    if (!m_actions.tracker)
        return;
    namespace a = analytics;
    a::AnalyticsTracker& tracker = *m_actions.tracker;
    const QString homepage = a::text(a::MixpanelValue::Homepage);
    tracker.trackPageView(homepage, {tracker.orientationAttributes()},
                          a::Properties{{a::key(a::MixpanelProperty::PageType), homepage}});
    const QString featured = a::text(a::OmnitureValue::Homepage);
    tracker.trackOmnitureState(featured, a::OmnitureContextData::time,
                               a::contextData({{a::OmnitureProperty::Title, featured},
                                               {a::OmnitureProperty::ContentHub, featured}}));
}

void HomeController::reload() {
    m_model.load(m_actions.userId());
    emit stateChanged();
}

// Null when the row has no shelf, or when the shelf's list gives nothing for that tile; callers
// must test the result.
std::shared_ptr<VideoViewModel> HomeController::videoAt(int row, int tile) const {
    HomeRow* shelf = m_model.rows()->shelfAt(row);
    return shelf ? shelf->videos()->at(tile) : nullptr;
}

namespace {

/// Where on the page a tile was: its shelf, the shelf's place and its own, counted from 1.
analytics::Properties shelfPlace(const HomeRow& row, int rowIndex, int tile) {
    return {{analytics::key(analytics::MixpanelProperty::CustomShelfTitle), row.title()},
            {analytics::key(analytics::MixpanelProperty::CustomShelfPosition), rowIndex + 1},
            {analytics::key(analytics::MixpanelProperty::ContentPosition), tile + 1}};
}

} // namespace

void HomeController::openVideo(int row, int tile) {
    auto video = videoAt(row, tile);
    if (!video)
        return;
    // A tile refused on this connection opens no player and counts no click.
    if (m_actions.playbackAllowed && !m_actions.playbackAllowed())
        return;
    // The shelf can be dereferenced without a test here and below, because `videoAt` has just
    // found a video through it. The click is counted before playback and even when no `play`
    // callback is set.
    if (m_actions.tracker)
        m_actions.tracker->browse().trackHomepageItemClicked(
            analyticsVideo(video->video()), std::nullopt,
            shelfPlace(*m_model.rows()->shelfAt(row), row, tile));
    if (!m_actions.play)
        return;
    // Positions are reported from 1: row 0, tile 2 becomes shelf position 1 and content position
    // 3.
    analytics::ContentOrigin where;
    where.contentPosition = tile + 1;
    where.shelfPosition = row + 1;
    where.shelfName = m_model.rows()->shelfAt(row)->title().toStdString();
    m_actions.play(video->video().guid, where);
}

void HomeController::openShow(int row, int tile) {
    HomeRow* shelf = m_model.rows()->shelfAt(row);
    const ShowTile* show = shelf ? shelf->shows()->tileAt(tile) : nullptr;
    if (!show)
        return;
    if (m_actions.tracker)
        m_actions.tracker->browse().trackHomepageItemClicked(
            std::nullopt, analytics::AnalyticsShow{show->id, show->name, {}}, shelfPlace(*shelf, row, tile));
    // The show is opened by its alias, while the click above is tracked with its id and name.
    if (m_actions.openShow)
        m_actions.openShow(QString::fromStdString(show->urlAlias));
}

// Alerting the viewer and reporting the error are independent: either callback may be missing, and
// a null `alertKey` reports without an alert.
void HomeController::slideFailed(const HomeSlide& slide, const char* alertKey, const char* error) {
    if (alertKey && m_actions.alert)
        m_actions.alert(Strings::text(QString::fromLatin1(alertKey)));
    if (!m_actions.reportError)
        return;
    // An empty id or link is first turned into no value, so it reads "nil" like a missing one. A
    // slide with id 7 and no link gives details that start with "Slide: 7" and end with
    // "Destination Link: nil".
    const auto plain = [](const std::optional<std::string>& value) { return value.value_or("nil"); };
    const std::string details =
        "Slide: " + plain(slide.id.empty() ? std::nullopt : std::optional(slide.id)) +
        ", Destination Type: " + plain(slide.destinationText) +
        ", Destination Link: " + plain(slide.link.empty() ? std::nullopt : std::optional(slide.link));
    m_actions.reportError(AllErrorDefinitions::dynamicLeadError.makeError(error, details));
}

void HomeController::playSlideVideo(const HomeSlide& slide, int index) {
    // The slide is captured by value because the answer may come after the list has changed, and
    // the callback is bound to `m_lifetime` because it uses this controller.
    m_videos.getVideoByPermalink(slide.link, m_lifetime.bind([this, slide,
                                                              index](Result<VideoWithIncludes> video) {
        // A video without a guid cannot be handed to `play`, so it is treated like a failed
        // request. Either way the click is not counted.
        if (!video || video->video.guid.empty()) {
            slideFailed(slide, "Home-Carousel-Video-Error", "Unable to open video for dynamic lead slide");
            return;
        }
        namespace a = analytics;
        // The same text names the shelf for the player and for the click. Both positions come from
        // the slide's index, so slide 0 is reported as 1.
        const std::string dynamicLead(a::kDynamicLead);
        if (m_actions.play) {
            a::ContentOrigin where;
            where.carouselPosition = index + 1;
            where.contentPosition = index + 1;
            where.shelfName = dynamicLead;
            m_actions.play(video->video.guid, where);
        }
        if (a::AnalyticsTracker* tracker = m_actions.tracker)
            tracker->browse().trackHomepageItemClicked(
                analyticsVideo(videoItem(video->video, video->images, video->shows)), std::nullopt,
                a::Properties{
                    {a::key(a::MixpanelProperty::CarouselPosition), index + 1},
                    {a::key(a::MixpanelProperty::CustomShelfTitle), QString::fromStdString(dynamicLead)}});
    }));
}

/// The host as written: QUrl lower-cases it.
static QString rawHost(const QString& link) {
    const qsizetype start = link.indexOf(QLatin1String("://"));
    if (start < 0)
        return {};
    const QString rest = link.mid(start + 3);
    static const QRegularExpression hostEnd(QStringLiteral("[/?#:]"));
    const qsizetype end = rest.indexOf(hostEnd);
    return end < 0 ? rest : rest.left(end);
}

void HomeController::openSlideLink(const HomeSlide& slide) {
    const QString link = QString::fromStdString(slide.link);
    // Strict mode rejects a malformed link where the tolerant mode would try to repair it. The
    // relative test also turns away links that have no scheme.
    const QUrl url(link, QUrl::StrictMode);
    if (link.isEmpty() || !url.isValid() || url.isRelative()) {
        slideFailed(slide, "Home-Carousel-Content-Error", "Unable to open deep-link for dynamic lead slide");
        return;
    }
    // The comparison is case-sensitive, so "Live" goes on to the router. A live link ends here
    // even when `playLive` is not set.
    if (rawHost(link) == QLatin1String("live")) {
        if (m_actions.playLive)
            m_actions.playLive();
        return;
    }
    // A true answer means the router took the link; false, or no router at all, falls through to
    // the failure below.
    if (m_actions.route && m_actions.route(url))
        return;
    // A link nobody took is reported twice: here with the URL attached, then by `slideFailed` with
    // the slide's details and an alert.
    if (m_actions.reportError) {
        AppError unrouteable = AllErrorDefinitions::unrouteableURL.makeError(std::nullopt, {});
        unrouteable.setUserInfo("URL", link.toStdString());
        m_actions.reportError(unrouteable);
    }
    slideFailed(slide, "Home-Carousel-Content-Error", "Unable to open deep-link for dynamic lead slide");
}

void HomeController::openSlide(int index) {
    const auto& slides = m_model.slides()->slides();
    // The size is cast to int so that the comparison stays signed, matching the test for a
    // negative index.
    if (index < 0 || index >= static_cast<int>(slides.size()))
        return;
    const HomeSlide slide = slides[index]; // the list may change under a callback
    if (!slide.hasDestination || !slide.destination)
        return; // a slide without a known destination does nothing
    switch (*slide.destination) {
    case CallToActionDestinationType::Video:
        playSlideVideo(slide, index);
        return;
    case CallToActionDestinationType::Show:
        // A missing alias and a missing `openShow` callback both end in the same alert and report.
        if (slide.showAlias && m_actions.openShow)
            m_actions.openShow(QString::fromStdString(*slide.showAlias));
        else
            slideFailed(slide, "Home-Carousel-Show-Error", "Unable to open show for dynamic lead slide");
        return;
    case CallToActionDestinationType::External: {
        // Only web addresses leave the app.
        const QUrl url(QString::fromStdString(slide.link), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        const bool web = url.isValid() &&
                         (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                         !url.host().isEmpty();
        // The tests run from left to right, so `openUrl` is called only for an http or https
        // address with a host. Its refusal is handled like an invalid link.
        if (!web || !m_actions.openUrl || !m_actions.openUrl(url))
            slideFailed(slide, "Home-Carousel-URL-Error", "Invalid external link for dynamic lead slide");
        return;
    }
    case CallToActionDestinationType::Trial: {
        if (!m_actions.startTrialSignIn)
            return;
        // The page may be gone by the time the viewer has signed in.
        m_actions.startTrialSignIn(m_lifetime.bind([this] {
            reload();
            m_model.updateSlides();
        }));
        return;
    }
    case CallToActionDestinationType::Page:
        openSlideLink(slide);
        return;
    case CallToActionDestinationType::Unknown:
        // The null key means the viewer sees no alert; the slide is only reported.
        slideFailed(slide, nullptr, "Invalid action for dynamic lead slide");
        return;
    }
}

void HomeController::openShows() {
    if (m_actions.openShows)
        m_actions.openShows();
}

// The strings are raw action values, which `performPeekAction` later turns back into actions, so
// they must reach it unchanged. A place without a video gives an empty list.
QStringList HomeController::peekActions(int row, int tile) const {
    QStringList titles;
    if (auto video = videoAt(row, tile))
        for (auto action : VideoPreview(video).previewActions(m_actions.userId()))
            titles << rawValue(action);
    return titles;
}

QVariantMap HomeController::peekVideo(int row, int tile) const {
    auto video = videoAt(row, tile);
    return video ? VideoPreview(video).details() : QVariantMap();
}

void HomeController::peekOpened(int row, int tile) {
    // Cleared first, so that a peek at a place without a video cannot leave an earlier one behind
    // for the next action.
    m_peek.reset();
    // The shelf's key is kept instead of the row and tile numbers, since the shelves may be
    // rebuilt or reordered while the peek is open.
    if (auto video = videoAt(row, tile))
        m_peek = PeekedVideo::of(*video, m_model.rows()->shelfAt(row)->key());
    if (m_actions.tracker)
        m_actions.tracker->browse().trackForceTouch();
}

void HomeController::performPeekAction(const QString& action) {
    // The peek is taken out whatever the action turns out to be, so a second action for the same
    // peek, or one after an unknown action, does nothing.
    const auto peek = std::exchange(m_peek, std::nullopt);
    auto chosen = videoPreviewActionFromRaw(action);
    if (!peek || !chosen)
        return;
    std::shared_ptr<VideoViewModel> video;
    // The video is looked up afresh in the shelf with the remembered key. Shelves of shows are
    // passed over, and finding no match leaves `video` null.
    for (TileShelf* shelf : m_model.rows()->rows())
        if (shelf->key() == peek->list && !shelf->showsShows())
            video = peek->findIn(shelf->videos()->count(),
                                 [shelf](int tile) { return shelf->videos()->at(tile); });
    if (!video) {
        LOG_INFO("The peeked video " + peek->guid + " has left its shelf; its peek action is dropped");
        return;
    }
    // The user is read now, so a sign-in or sign-out since the peek opened is taken into account.
    VideoPreview(video).perform(*chosen, m_actions.userId(), m_actions.peekPlay, {});
}

} // namespace ostrel
