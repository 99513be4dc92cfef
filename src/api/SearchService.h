#pragma once

#include "api/AlgoliaApi.h"
#include "api/ContentValues.h"
#include "api/ServiceVocabulary.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QThreadPool;

namespace ostrel {

/// One page of the shows that match the viewer's text.
using ShowSearchPage = PageServiceResponse<std::vector<ShowQo>>;

/// Turns a search text and a page request into a page of shows: builds the index query (page
/// number = offset / limit, page size = limit), asks the search client and builds the hits into
/// shows. Nothing is kept between searches; several may run at once and answer in any order.
class SearchService {
public:
    SearchService(std::shared_ptr<const AlgoliaApi> api, QThreadPool* localServices,
                  std::function<QUrl()> imageBaseUrl);

    /// Answers exactly once, on the local-services pool: the page, or the client's failure unchanged.
    void search(const PageServiceRequest& request, const std::string& text,
                Completion<ShowSearchPage> done) const;

    /// The page of one result document: its descriptor counts every hit, its shows are those that
    /// could be built, in hit order; the hits that could not are logged once.
    static ShowSearchPage createShowResponse(const PageServiceRequest& request,
                                             const AlgoliaDocument& document, const QUrl& imageBaseUrl);

private:
    std::shared_ptr<const AlgoliaApi> m_api;
    QThreadPool* m_pool;
    std::function<QUrl()> m_imageBaseUrl;
};

} // namespace ostrel
