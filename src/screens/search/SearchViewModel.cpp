/*
 * Holds the state of a search and runs its requests. loadFirstPage() sets the query, which clears
 * the old tiles, and asks for a page; the answer is moved to the main thread, where apply()
 * appends its tiles and decides whether loadNextPageIfNeeded() may go on. Two guards drop late
 * answers: one for the featured shows, bound to the model, and one for pages, renewed by each
 * request. Signals go out once the tiles are updated, since listeners read the model straight
 * back.
 */
#include "screens/search/SearchViewModel.h"

#include "foundation/Log.h"
#include "net/CallbackQueue.h"

namespace ostrel {

std::optional<ShowListingCellModel> ShowListingCellModel::make(const ShowQo& show) {
    if (show.seriesName.empty() || show.sortTitle.empty())
        return std::nullopt;
    return ShowListingCellModel{show.wideScreenImageURL, show};
}

namespace {

std::vector<ShowListingCellModel> cellModels(const std::vector<ShowQo>& shows) {
    std::vector<ShowListingCellModel> out;
    out.reserve(shows.size());
    // Shows that make() turns down are skipped, so a page of 20 hits can give fewer than 20 tiles,
    // or none.
    for (const auto& show : shows)
        if (auto model = ShowListingCellModel::make(show))
            out.push_back(std::move(*model));
    return out;
}

} // namespace

SearchViewModel::SearchViewModel(SearchSources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources)) {
    loadFeatured();
}

SearchViewModel::~SearchViewModel() = default;

// Holds after a failed first page too, since only the missing tiles and the ended loading count,
// not the reason. An empty text never counts as a search.
bool SearchViewModel::shouldShowNoResults() const {
    return m_query && !m_query->isEmpty() && !hasResults() && !isLoading();
}

void SearchViewModel::loadFeatured() {
    if (!m_sources.loadCollection)
        return;
    std::string name = kDefaultCollectionName;
    if (m_sources.featuredCollectionName) {
        if (auto tweak = m_sources.featuredCollectionName(); tweak && !tweak->isEmpty())
            name = tweak->toStdString();
    }
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_sources.loadCollection(name, [this, alive](Result<std::vector<ShowQo>> shows) {
        if (!alive.alive())
            return;
        // A failure leaves the featured shows of an earlier load in place.
        if (!shows) {
            LOG_DEBUG("Error in loading featured search result collection: " + shows.error().description());
            return;
        }
        m_featuredShowModels = cellModels(shows.value());
        emit featuredChanged();
    });
}

void SearchViewModel::setQuery(std::optional<QString> query) {
    m_query = std::move(query);
    reset();
}

// Dropping the last page also stops paging until a new first page has arrived. The query and any
// running request are left alone; callers that want the answer dropped supersede it themselves.
void SearchViewModel::reset() {
    m_lastPageLoaded.reset();
    m_unqueriedText.reset();
    m_showModels.clear();
    emit didClearSearchResults();
}

void SearchViewModel::clear() {
    // The answer still coming is dropped, so nothing else would end the loading.
    m_pageRequest.supersede();
    setQuery(std::nullopt);
    m_loadingState = ServerLoadState::completed;
}

void SearchViewModel::loadFirstPage(const QString& text) {
    setQuery(text);
    if (text.isEmpty()) {
        // Without this, the answer for the text typed before would still arrive and put its tiles
        // under an empty field.
        m_pageRequest.supersede();
        m_loadingState = ServerLoadState::completed;
        return;
    }
    LOG_DEBUG("using query >" + text.toStdString() + "<");
    m_loadingState = ServerLoadState::loading;
    search(PageServiceRequest::withPageSize("search", kPageSize));
}

void SearchViewModel::loadNextPageIfNeeded() {
    // Scrolling can call this many times; the loading state set below turns the repeats away until
    // the page has arrived.
    if (!m_lastPageLoaded || m_loadingState != ServerLoadState::stopped)
        return;
    LOG_DEBUG("Current page: " + std::to_string(m_lastPageLoaded->page.pageNumber()) + ".  Loading next.");
    m_loadingState = ServerLoadState::loading;
    search(m_lastPageLoaded->nextPageRequest());
}

void SearchViewModel::search(const PageServiceRequest& request) {
    if (!m_query || m_query->isEmpty() || !m_sources.search)
        return;
    // Copied, so the answer is logged with the text it was asked for.
    const QString text = *m_query;
    // Supersede first, then take the token: a token taken earlier would be dropped along with the
    // older requests.
    m_pageRequest.supersede();
    const LifetimeGuard::Token latest = m_pageRequest.token();
    m_sources.search(request, text.toStdString(), [this, latest, text](Result<ShowSearchPage> page) {
        // The source may answer on any thread, so the model is touched only inside the posted
        // call. The token is checked there too, which also drops an answer superseded while it
        // waited in the queue.
        CallbackQueue::mainThread().post([this, latest, text, page = std::move(page)] {
            // Only the latest request speaks: an older one's success would append a page of
            // another text, and its failure would end paging for the current one.
            if (!latest.alive())
                return;
            if (!page) {
                // Completed rather than stopped, so scrolling does not repeat a failing request.
                // Tiles of earlier pages stay.
                m_loadingState = ServerLoadState::completed;
                emit didFinishLoadingResults();
                LOG_ERROR("Error retrieving results: " + page.error().description());
                return;
            }
            apply(page.value(), text);
        });
    });
}

void SearchViewModel::apply(const ShowSearchPage& page, const QString& text) {
    LOG_DEBUG("Loaded page " + std::to_string(page.page.pageNumber()) +
              " of total results: " + std::to_string(page.page.totalCount) + ". isLast? " +
              (page.page.isLastPage() ? "true" : "false") + " for query: " + text.toStdString());
    m_lastPageLoaded = page;
    auto models = cellModels(page.value);
    // Appending is right for the first page as well, because setQuery() has emptied the list.
    m_showModels.insert(m_showModels.end(), std::make_move_iterator(models.begin()),
                        std::make_move_iterator(models.end()));
    // Set before the signal, whose listeners ask isLoading(). With 45 hits and pages of 20, the
    // first two pages leave it stopped and the third completes it.
    m_loadingState = page.page.isLastPage() ? ServerLoadState::completed : ServerLoadState::stopped;
    emit didFinishLoadingResults();
}

} // namespace ostrel
