#pragma once

#include "api/ContentServices.h"
#include "foundation/LifetimeGuard.h"
#include "screens/home/HomePage.h"
#include "screens/home/HomeRows.h"
#include "screens/home/HomeSlides.h"
#include "ui/tiles/VideoTileState.h"

#include <QObject>

#include <functional>
#include <map>

namespace ostrel {

/// The home page: the carousel and the shelves of the page's collection of collections.
/// One for the whole run; each load replaces the shelves, and an answer for another viewer
/// or an older load is dropped.
class HomeViewModel : public QObject {
    Q_OBJECT

public:
    struct Sources {
        HomePageSource& pages;
        /// Looks up the videos that slides play.
        VideoService& videos;
        /// The page's collection of collections, read at each load.
        std::function<QString()> pageName;
        /// The content API user id of this moment.
        std::function<std::optional<std::string>()> currentUserId = [] { return std::nullopt; };
        std::shared_ptr<const TileEnvironment> tiles;
        /// Signed in with a TV provider (a pending sign-in is not).
        std::function<bool()> providerSignedIn = [] { return false; };
        /// The viewer has not begun the preview pass.
        std::function<bool()> trialNotStarted = [] { return false; };
        /// A remotely tried page name that goes before `pageName`; none while not set.
        std::function<std::optional<QString>()> alternatePageName = [] { return std::nullopt; };
        /// Joins the running experiments, so that the tried page name is current; calls back
        /// once, on its answer or its time-out.
        std::function<void(std::function<void()>)> joinExperiments = [](std::function<void()> done) {
            done();
        };
    };

    explicit HomeViewModel(Sources sources, QObject* parent = nullptr);

    bool isLoading() const { return m_loading; }
    /// Some shelf or the carousel is shown.
    bool hasResults() const { return m_hasResults; }
    bool lastLoadFailed() const { return m_failed; }
    bool hasLoaded() const { return m_loaded; }
    HomeRowListModel* rows() { return &m_rows; }
    HomeSlideListModel* slides() { return &m_slides; }

    void load(std::optional<std::string> userId);
    /// Reads the viewer's continue-watching and favourites shelves again and republishes the rows.
    void reloadUserCollections(std::optional<std::string> userId);
    /// Fills every tile again, after a sign-in or a watch.
    void refreshItems();
    /// Works the carousel out again from the last load, after the sign-in state changed.
    void updateSlides();

signals:
    void loadingChanged();
    void collectionsUpdated();

private:
    struct Child {
        HomeRow* row = nullptr;
        bool slides = false;
    };
    /// The page name in use: the tried one when set, else the configured one.
    QString chosenPageName() const;
    void requestPage(const QString& name, std::optional<std::string> userId);
    void apply(const HomePage& page, std::optional<std::string> userId);
    HomeRow* rowFor(const std::string& key, bool showsShows);
    void fill(HomeRow* row, const HomeShelf& shelf);
    void assemble(const std::optional<std::string>& userId);
    void presentSlides();
    void lookUpSlideVideos();
    void setLoading(bool loading);

    Sources m_sources;
    bool m_loading = false;
    bool m_hasResults = false;
    bool m_failed = false;
    bool m_loaded = false;
    /// The name the last request asked for.
    QString m_requestedName;
    std::map<int, Child> m_positions;
    /// Continue watching and favourites, when they hold something; before the page's rows.
    std::vector<HomeRow*> m_viewerRows;
    std::vector<HomeSlide> m_loadedSlides;
    /// Video titles already found, by slide id and link.
    std::map<std::pair<std::string, std::string>, QString> m_slideVideoTitles;
    std::map<std::string, std::unique_ptr<HomeRow>> m_rowsByKey;
    HomeRowListModel m_rows;
    HomeSlideListModel m_slides;
    /// The slides' video lookups, which no load supersedes.
    LifetimeGuard m_lifetime;
    /// Superseded by every page request, and with it the experiments' answer of a replaced load.
    LifetimeGuard m_pageRequest;
    /// Superseded by every read of the viewer's shelves.
    LifetimeGuard m_viewerRequest;
};

} // namespace ostrel
