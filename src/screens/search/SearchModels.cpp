/*
 * Wires the search index clients, the shared view model and the appearance animator together, and
 * has the featured shows loaded again at a change of user.
 */
#include "screens/search/SearchModels.h"

#include "content/ContentRuntime.h"
#include "screens/search/StoredSearchShows.h"

namespace ostrel {

SearchModels::SearchModels(Inputs in)
    : m_remote(in.credentials, std::move(in.api), std::move(in.report), std::move(in.index))
    , m_local(m_remote, std::move(in.imageBaseUrl))
    , m_appearance(in.clock) {
    SearchSources sources;
    // The search closure keeps a bare pointer obtained from m_local, so m_local must outlive
    // m_model; the order of the members ensures it.
    const SearchService* service = &m_local.searchService();
    sources.search = [service](const PageServiceRequest& request, const std::string& text,
                               Completion<ShowSearchPage> done) {
        service->search(request, text, std::move(done));
    };
    sources.loadCollection = storedShowCollection(in.content.environment());
    sources.featuredCollectionName = std::move(in.featuredCollectionName);
    // The model's constructor already loads the featured shows, so the sources must be complete
    // here.
    m_model = std::make_unique<SearchViewModel>(std::move(sources));
    in.content.userIds().registerChangeHandler(
        m_model.get(), [model = m_model.get()](const auto&) { model->loadFeatured(); });
}

} // namespace ostrel
