#pragma once

#include "api/SearchService.h"
#include "foundation/LifetimeGuard.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// Paging state of one search text: idle with more pages possible, a page request running, or no
/// further page to ask for (last page reached, a failure, or an empty text).
enum class ServerLoadState { stopped, loading, completed };

/// One result tile: the show and its picture.
struct ShowListingCellModel {
    std::optional<QUrl> thumbnailURL;
    ShowQo show;
    /// None for a show without the name its page is opened by, or without a sort title.
    static std::optional<ShowListingCellModel> make(const ShowQo& show);
};

/// What the search view model asks of the rest of the app.
struct SearchSources {
    /// One page of results; may answer on any thread.
    std::function<void(const PageServiceRequest& request, const std::string& text,
                       Completion<ShowSearchPage> done)>
        search;
    /// The shows of a named collection, for the featured list; answers on the GUI thread.
    std::function<void(const std::string& name, Completion<std::vector<ShowQo>> done)> loadCollection;
    /// The remote tweak that names the featured collection; empty or none for the default.
    std::function<std::optional<QString>()> featuredCollectionName;
};

/// Everything the search screen shows, kept for the whole run so that the screen finds its last
/// search again: the text searched, the tiles gathered page by page, the paging state and the
/// featured shows offered when a search finds nothing. Each request supersedes the one before; the
/// answers of any but the latest are dropped, successes and failures alike. GUI thread only.
class SearchViewModel : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDefaultCollectionName = "default-search-show-collection";
    static constexpr std::uint64_t kPageSize = 20;

    explicit SearchViewModel(SearchSources sources, QObject* parent = nullptr);
    ~SearchViewModel() override;

    /// (Re)loads the featured shows; also when the app's user changes.
    void loadFeatured();
    /// Starts a new search for the text; an empty text clears and completes at once.
    void loadFirstPage(const QString& text);
    /// Asks for the next page when a page is loaded, more may exist and nothing runs.
    void loadNextPageIfNeeded();
    /// Clears the results; the paging state stays.
    void reset();
    /// The viewer cleared the text: no query, no results, and nothing more to load.
    void clear();

    const std::optional<QString>& query() const { return m_query; }
    /// Every assignment clears the results, also of an equal text.
    void setQuery(std::optional<QString> query);
    const std::optional<QString>& unqueriedText() const { return m_unqueriedText; }
    void setUnqueriedText(std::optional<QString> text) { m_unqueriedText = std::move(text); }

    const std::vector<ShowListingCellModel>& showModels() const { return m_showModels; }
    const std::vector<ShowListingCellModel>& featuredShowModels() const { return m_featuredShowModels; }
    ServerLoadState loadingState() const { return m_loadingState; }

    bool hasLoadedPage() const { return m_lastPageLoaded.has_value(); }
    std::uint64_t currentPage() const { return m_lastPageLoaded ? m_lastPageLoaded->page.pageNumber() : 0; }
    bool hasResults() const { return !m_showModels.empty(); }
    bool isLoading() const { return m_loadingState == ServerLoadState::loading; }
    /// A text was searched, its loading is over and it found nothing.
    bool shouldShowNoResults() const;

signals:
    /// A page request ended, with success or failure.
    void didFinishLoadingResults();
    void didClearSearchResults();
    /// The featured shows changed.
    void featuredChanged();

private:
    void search(const PageServiceRequest& request);
    void apply(const ShowSearchPage& page, const QString& text);

    SearchSources m_sources;
    std::optional<ShowSearchPage> m_lastPageLoaded;
    ServerLoadState m_loadingState = ServerLoadState::stopped;
    std::optional<QString> m_query;
    std::optional<QString> m_unqueriedText;
    std::vector<ShowListingCellModel> m_showModels;
    std::vector<ShowListingCellModel> m_featuredShowModels;
    LifetimeGuard m_lifetime;
    /// Superseded by every page request and by clearing the text.
    LifetimeGuard m_pageRequest;
};

} // namespace ostrel
