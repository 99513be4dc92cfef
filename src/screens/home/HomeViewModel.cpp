/*
 * Loads the home page and the viewer's own shelves as two separate requests and merges them into
 * one list of rows plus the carousel. Each answer fills cached row objects, and assemble then
 * publishes the rows that hold something and emits collectionsUpdated. Slides take a side path:
 * they are worked out from the last loaded set, and their video titles are looked up one by one
 * and patched in. Lifetime guards drop the answers of superseded requests.
 */
#include "screens/home/HomeViewModel.h"

#include "foundation/Log.h"

namespace ostrel {

HomeViewModel::HomeViewModel(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources)) {}

void HomeViewModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

QString HomeViewModel::chosenPageName() const {
    if (auto alternate = m_sources.alternatePageName())
        return *alternate;
    return m_sources.pageName();
}

void HomeViewModel::load(std::optional<std::string> userId) {
    // The stored page of the name known now shows at once. Joining the experiments may take
    // up to its time-out; its answer decides the name, and a name that changed with it is
    // asked for then, superseding the first request.
    requestPage(chosenPageName(), userId);
    // This callback must be bound after requestPage, which supersedes m_pageRequest; bound
    // earlier, it would be dropped by this very load. A later load still cancels it.
    m_sources.joinExperiments(m_pageRequest.bind([this, userId] {
        QString name = m_sources.pageName();
        if (auto alternate = m_sources.alternatePageName()) {
            name = *alternate;
            LOG_DEBUG("Found alternate Mixpanel Collection of Collections name: " + name.toStdString());
        }
        LOG_DEBUG("Using Collection of Collections name: " + name.toStdString());
        if (name != m_requestedName)
            requestPage(name, userId);
    }));
}

void HomeViewModel::requestPage(const QString& name, std::optional<std::string> userId) {
    setLoading(true);
    m_pageRequest.supersede();
    m_requestedName = name;
    m_sources.pages.loadPage(name.toStdString(), m_pageRequest.bind([this, userId](Result<HomePage> page) {
        setLoading(false);
        if (!page) {
            LOG_DEBUG("Error loading collection of collections: " + page.error().description());
            LOG_DEBUG("Unable to update home view model, error: " + page.error().description());
            m_failed = true;
            // The shelves of the last good load stay.
            assemble(userId);
            reloadUserCollections(userId);
            return;
        }
        // Both flags are set before apply, because apply ends in collectionsUpdated and its
        // listeners may read them.
        m_failed = false;
        m_loaded = true;
        apply(*page, userId);
        reloadUserCollections(userId);
        LOG_DEBUG("Successfully updated home view model");
    }));
}

HomeRow* HomeViewModel::rowFor(const std::string& key, bool showsShows) {
    // The suffix keeps a video shelf and a show shelf of the same key apart, as "news#videos" and
    // "news#shows". Rows are never erased from this map, so the plain pointers held elsewhere stay
    // valid, and a reload reuses the same object, which the row model sees as unchanged.
    auto& row = m_rowsByKey[key + (showsShows ? "#shows" : "#videos")];
    if (!row) {
        row = std::make_unique<HomeRow>(key, showsShows);
        row->videos()->setEnvironment(m_sources.tiles);
    }
    return row.get();
}

void HomeViewModel::apply(const HomePage& page, std::optional<std::string> userId) {
    // The page as loaded now is the whole page: rows it no longer has leave.
    std::map<int, Child> positions;
    for (int i = 0; i < static_cast<int>(page.shelves.size()); ++i) {
        const HomeShelf& shelf = page.shelves[i];
        HomeRow* row = rowFor(shelf.key, shelf.showsShows);
        fill(row, shelf);
        // The map iterates by index, which gives assemble the page order; an empty shelf is kept
        // here and filtered out there.
        positions[i] = {row, false};
    }
    m_positions = std::move(positions);
    m_loadedSlides = page.slides;
    // Slides come first because assemble counts them to decide whether the page has results.
    presentSlides();
    assemble(userId);
}

void HomeViewModel::reloadUserCollections(std::optional<std::string> userId) {
    m_viewerRequest.supersede();
    m_sources.pages.loadViewerShelves(userId,
                                      m_viewerRequest.bind([this, userId](std::vector<HomeShelf> shelves) {
                                          std::vector<HomeRow*> rows;
                                          for (const HomeShelf& shelf : shelves) {
                                              HomeRow* row = rowFor(shelf.key, shelf.showsShows);
                                              fill(row, shelf);
                                              rows.push_back(row);
                                          }
                                          // The old viewer rows stay in place until the answer
                                          // comes, then are replaced as a whole, so a shelf
                                          // missing from the answer leaves the page.
                                          m_viewerRows = std::move(rows);
                                          assemble(userId);
                                      }));
}

void HomeViewModel::fill(HomeRow* row, const HomeShelf& shelf) {
    // A shelf shows its first twenty tiles and never the rest.
    constexpr std::size_t kMostTiles = 20;
    row->setTitle(shelf.title);
    if (shelf.showsShows) {
        // The minimum keeps the end iterator in range: 25 shows give 20 tiles, 7 give 7.
        row->shows()->setTiles(
            {shelf.shows.begin(),
             shelf.shows.begin() + static_cast<std::ptrdiff_t>(std::min(shelf.shows.size(), kMostTiles))});
        return;
    }
    std::vector<std::shared_ptr<VideoViewModel>> videos;
    for (std::size_t i = 0; i < std::min(shelf.videos.size(), kMostTiles); ++i)
        videos.push_back(std::make_shared<VideoViewModel>(shelf.videos[i]));
    row->videos()->setVideos(std::move(videos));
}

void HomeViewModel::updateSlides() {
    presentSlides();
    // Whether the page has anything to show may have changed with the slides.
    if (m_loaded)
        assemble(m_sources.currentUserId());
}

void HomeViewModel::presentSlides() {
    // Works on a copy, so a preview-pass slide hidden while signed in comes back from
    // m_loadedSlides after a sign-out.
    auto slides = presentedSlides(m_loadedSlides, m_sources.providerSignedIn(), m_sources.trialNotStarted());
    for (auto& slide : slides)
        if (auto it = m_slideVideoTitles.find({slide.id, slide.link}); it != m_slideVideoTitles.end())
            slide.videoTitle = it->second;
    m_slides.setSlides(std::move(slides));
    lookUpSlideVideos();
}

void HomeViewModel::lookUpSlideVideos() {
    for (const auto& slide : m_slides.slides()) {
        if (slide.destination != CallToActionDestinationType::Video || slide.link.empty() ||
            m_slideVideoTitles.count({slide.id, slide.link}))
            continue;
        // The empty entry goes in before the call, so a repeated slide or another presentSlides
        // does not ask twice while the answer is pending, and an immediate answer is not
        // overwritten.
        m_slideVideoTitles[{slide.id, slide.link}] = QString(); // asked once
        m_sources.videos.getVideoByPermalink(
            slide.link,
            m_lifetime.bind([this, id = slide.id, link = slide.link](Result<VideoWithIncludes> video) {
                if (!video || !video->video.title) {
                    m_slideVideoTitles.erase({id, link}); // asked again on the next load
                    return;
                }
                const QString title = QString::fromStdString(*video->video.title);
                // Kept for the next presentSlides, which rebuilds slides without titles; the call
                // below updates the slides held now.
                m_slideVideoTitles[{id, link}] = title;
                m_slides.setVideoTitle(id, link, title);
            }));
    }
}

// Viewer rows with items lead, then page rows with items: continue watching (3), favourites (0), A
// (5) and B (0) publish continue watching and A. For a viewer who is no longer current it changes
// and signals nothing.
void HomeViewModel::assemble(const std::optional<std::string>& userId) {
    // Rows gathered for another viewer are not this viewer's page.
    if (userId != m_sources.currentUserId())
        return;
    std::vector<HomeRow*> rows;
    for (HomeRow* row : m_viewerRows)
        if (row->hasItems())
            rows.push_back(row);
    for (const auto& [position, child] : m_positions)
        if (child.row && child.row->hasItems())
            rows.push_back(child.row);
    m_rows.setRows(rows);
    m_hasResults = !rows.empty() || m_slides.count() > 0;
    emit collectionsUpdated();
}

void HomeViewModel::refreshItems() {
    // Covers every row made so far, including those not on the page now, since a later load may
    // show them again.
    for (auto& [key, row] : m_rowsByKey)
        row->videos()->refreshItems();
}

} // namespace ostrel
