#include "screens/home/HomeViewModel.h"

#include "foundation/Log.h"
#include "ui/tiles/ContentItems.h"

#include <QPointer>

namespace ostrel {

static constexpr int kPageRange = 20;
static constexpr int kLatestRange = 10;

HomeViewModel::HomeViewModel(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources)) {}

void HomeViewModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void HomeViewModel::load(std::optional<std::string> userId) {
    setLoading(true);
    const int generation = ++m_generation;
    const QString name = m_sources.pageName();
    LOG_DEBUG("Using Collection of Collections name: " + name.toStdString());
    QPointer<HomeViewModel> self(this);
    m_sources.collections.getCollectionOfCollections(
        name.toStdString(), kPageRange, [self, generation, userId](Result<CollectionOfCollections> page) {
            if (!self || generation != self->m_generation)
                return;
            self->setLoading(false);
            if (!page) {
                LOG_DEBUG("Error loading collection of collections: " + page.error().description());
                self->m_failed = true;
                // The shelves of the last good load stay.
                self->assemble(userId);
                return;
            }
            self->m_failed = false;
            self->m_loaded = true;
            self->apply(*page, userId);
        });
}

HomeRow* HomeViewModel::rowFor(const std::string& key, bool showsShows) {
    auto& row = m_rowsByKey[key + (showsShows ? "#shows" : "#videos")];
    if (!row) {
        row = std::make_unique<HomeRow>(key, showsShows);
        row->videos()->setEnvironment(m_sources.tiles);
    }
    return row.get();
}

static std::vector<std::string> memberIds(const CollectionDTO& child) {
    std::vector<std::string> ids;
    if (!child.relationships)
        return ids;
    auto it = child.relationships->find(child.elementType);
    if (it == child.relationships->end())
        return ids;
    for (const auto& datum : it->second.data)
        ids.push_back(datum.id);
    return ids;
}

void HomeViewModel::apply(const CollectionOfCollections& page, std::optional<std::string> userId) {
    // The page as loaded now is the whole page: rows it no longer has leave.
    std::map<int, Child> positions;
    std::vector<HomeSlide> slides;
    for (int i = 0; i < static_cast<int>(page.children.size()); ++i) {
        const CollectionDTO& child = page.children[i];
        const QString title = QString::fromStdString(child.displayTitle.value_or(""));
        const auto ids = memberIds(child);
        if (child.elementType == "shows") {
            HomeRow* row = rowFor(child.name, true);
            row->setTitle(title);
            std::vector<ShowTile> tiles;
            for (const auto& id : ids)
                if (auto it = page.shows.find(id); it != page.shows.end())
                    if (auto tile = makeShowTile(showFields(it->second, page.images)))
                        tiles.push_back(*tile);
            row->shows()->setTiles(std::move(tiles));
            positions[i] = {row, false};
        } else if (child.elementType == "videos") {
            const bool latest = child.name.find("latest-episodes") != std::string::npos ||
                                child.name.find("latest-clips") != std::string::npos;
            HomeRow* row = rowFor(child.name, false);
            row->setTitle(title);
            std::vector<std::shared_ptr<VideoViewModel>> videos;
            for (const auto& id : ids)
                if (auto it = page.videos.find(id); it != page.videos.end())
                    videos.push_back(
                        std::make_shared<VideoViewModel>(videoItem(it->second, page.images, page.shows)));
            if (!videos.empty() || !latest)
                row->videos()->setVideos(std::move(videos));
            if (latest) {
                std::vector<ShowDTO> shows;
                for (const auto& id : child.showIds().value_or(std::vector<std::string>{}))
                    if (auto it = page.shows.find(id); it != page.shows.end())
                        shows.push_back(it->second);
                if (!shows.empty())
                    loadLatest(row, std::move(shows), child.name.find("latest-episodes") != std::string::npos,
                               m_generation);
            }
            positions[i] = {row, false};
        } else if (child.elementType == "slides" && child.name.find("dynamic") != std::string::npos) {
            slides = homeSlides(ids, page.slides, page.iosSlides, page.images);
            positions[i] = {nullptr, true};
        } else if (child.elementType == "collections") {
            LOG_DEBUG("Handle a collection of collections");
        } else if (child.elementType == "images") {
            LOG_DEBUG("Handle a collection of images");
        }
    }
    m_positions = std::move(positions);
    m_loadedSlides = std::move(slides);
    presentSlides();
    assemble(userId);
}

void HomeViewModel::updateSlides() {
    presentSlides();
    // Whether the page has anything to show may have changed with the slides.
    if (m_loaded)
        assemble(m_sources.currentUserId());
}

void HomeViewModel::presentSlides() {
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
        QPointer<HomeViewModel> self(this);
        m_slideVideoTitles[{slide.id, slide.link}] = QString(); // asked once
        m_sources.videos.getVideoByPermalink(
            slide.link, [self, id = slide.id, link = slide.link](Result<VideoWithIncludes> video) {
                if (!self)
                    return;
                if (!video || !video->video.title) {
                    self->m_slideVideoTitles.erase({id, link}); // asked again on the next load
                    return;
                }
                const QString title = QString::fromStdString(*video->video.title);
                self->m_slideVideoTitles[{id, link}] = title;
                self->m_slides.setVideoTitle(id, link, title);
            });
    }
}

void HomeViewModel::loadLatest(HomeRow* row, std::vector<ShowDTO> shows, bool fullEpisodes, int generation) {
    QPointer<HomeViewModel> self(this);
    QPointer<HomeRow> target(row);
    m_sources.videos.getVideosFromShows(
        shows, kLatestRange, fullEpisodes, [self, target, generation](Result<VideosWithIncludes> answer) {
            if (!self || !target || generation != self->m_generation)
                return;
            if (!answer) {
                LOG_DEBUG("Unable to load the latest videos: " + answer.error().description());
                return;
            }
            std::vector<std::shared_ptr<VideoViewModel>> videos;
            for (const auto& video : answer->videos)
                videos.push_back(
                    std::make_shared<VideoViewModel>(videoItem(video, answer->images, answer->shows)));
            target->videos()->setVideos(std::move(videos));
            self->assemble(self->m_sources.currentUserId());
        });
}

void HomeViewModel::assemble(const std::optional<std::string>& userId) {
    // Rows gathered for another viewer are not this viewer's page.
    if (userId != m_sources.currentUserId())
        return;
    std::vector<HomeRow*> rows;
    for (const auto& [position, child] : m_positions)
        if (child.row && child.row->hasItems())
            rows.push_back(child.row);
    m_rows.setRows(rows);
    m_hasResults = !rows.empty() || m_slides.count() > 0;
    emit collectionsUpdated();
}

void HomeViewModel::refreshItems() {
    for (auto& [key, row] : m_rowsByKey)
        row->videos()->refreshItems();
}

} // namespace ostrel
