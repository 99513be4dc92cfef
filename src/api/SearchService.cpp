/*
 * Runs a text search and delivers a page of shows. search starts on the local pool, calls the
 * search client, then returns to the pool to build the page with createShowResponse and call done.
 * The tasks carry copies of what they need, so they don't depend on the service object, but the
 * pool itself is a plain pointer and must outlive them.
 */
#include "api/SearchService.h"

#include "api/ModelBuilder.h"
#include "foundation/Log.h"

#include <QThreadPool>

namespace ostrel {

SearchService::SearchService(std::shared_ptr<const AlgoliaApi> api, QThreadPool* localServices,
                             std::function<QUrl()> imageBaseUrl)
    : m_api(std::move(api))
    , m_pool(localServices)
    , m_imageBaseUrl(std::move(imageBaseUrl)) {}

void SearchService::search(const PageServiceRequest& request, const std::string& text,
                           Completion<ShowSearchPage> done) const {
    auto api = m_api;
    auto pool = m_pool;
    auto imageBase = m_imageBaseUrl;
    m_pool->start([api, pool, imageBase, request, text, done] {
        const PageDescriptor& page = request.page();
        // The page number is a whole division: offset 100 with limit 50 asks for page 2, and so
        // does offset 120.
        const SearchQuery query{text, page.limit, page.pageNumber()};
        api->searchIndex(query, [pool, imageBase, request, done](Result<AlgoliaDocument> document) {
            // Hops back to the pool so that building the shows and running done do not occupy the
            // thread the client answers on.
            pool->start([imageBase, request, done, document = std::move(document)] {
                if (!document) {
                    done(document.error());
                    return;
                }
                // The image base is asked for at each answer, so a changed address applies to the
                // next page; without a function an empty QUrl is used.
                done(createShowResponse(request, document.value(), imageBase ? imageBase() : QUrl()));
            });
        });
    });
}

ShowSearchPage SearchService::createShowResponse(const PageServiceRequest& request,
                                                 const AlgoliaDocument& document, const QUrl& imageBaseUrl) {
    const AlgoliaModelBuilder builder(document, imageBaseUrl);
    auto [shows, errors] = builder.shows();
    if (!errors.empty()) {
        std::string list;
        for (const auto& error : errors)
            list += (list.empty() ? "[" : ", ") + error.description();
        LOG_ERROR("Encountered " + std::to_string(errors.size()) + " model construction errors: " + list +
                  "]");
    }
    // The request is copied to shared ownership, which lets the page build its next request after
    // the caller's own is gone.
    return {std::move(shows), document.pageDescriptor(), std::make_shared<PageServiceRequest>(request),
            QDateTime::currentDateTimeUtc()};
}

} // namespace ostrel
