#pragma once

#include "api/ContentValues.h"
#include "api/ModelBuilder.h"
#include "api/VersionedApi.h"

#include <memory>

namespace ostrel {

/// Turns a paged query into one answer: asks for each window in turn until the server's
/// total is reached, folds every page into the result, and ends with it or the first error.
/// Pages are asked for one after another, so the callbacks never run at once.
template <typename T> class PageIterator : public std::enable_shared_from_this<PageIterator<T>> {
public:
    using Retrieve = std::function<void(const PageServiceRequest&, Completion<PageServiceResponse<T>>)>;
    using Append = std::function<T(const T& page)>;

    static std::shared_ptr<PageIterator> make(Retrieve retrieve, Append append,
                                              Completion<ServiceResponse<T>> done) {
        return std::shared_ptr<PageIterator>(
            new PageIterator(std::move(retrieve), std::move(append), std::move(done)));
    }
    void start(const std::string& tag, std::uint64_t pageSize = PageDescriptor::defaultLimit) {
        requestPage(PageServiceRequest(tag, PageDescriptor{0, pageSize, 0}));
    }
    void requestPage(const PageServiceRequest& request) {
        auto self = this->shared_from_this();
        m_retrieve(request, [self, tag = request.tag()](Result<PageServiceResponse<T>> page) {
            if (!page) {
                self->m_done(page.error());
                return;
            }
            T combined = self->m_append(page->value);
            if (page->page.hasMorePages())
                self->requestPage(PageServiceRequest(tag, page->page.nextPage()));
            else
                self->m_done(ServiceResponse<T>{std::move(combined)});
        });
    }

private:
    PageIterator(Retrieve r, Append a, Completion<ServiceResponse<T>> d)
        : m_retrieve(std::move(r))
        , m_append(std::move(a))
        , m_done(std::move(d)) {}
    Retrieve m_retrieve;
    Append m_append;
    Completion<ServiceResponse<T>> m_done;
};

/// Shows and videos of the versioned road, built into plain values. Answers arrive on the
/// pools, not the GUI thread.
class LocalContentServices {
public:
    explicit LocalContentServices(std::shared_ptr<const VersionedContentApi> api);

    void availableShowsPage(const PageServiceRequest& request,
                            Completion<PageServiceResponse<std::vector<ShowQo>>> done) const;
    /// Every available show, five at a time.
    void availableShows(Completion<ServiceResponse<std::vector<ShowQo>>> done) const;
    void availableShowByName(const std::string& name, Completion<ServiceResponse<ShowQo>> done) const;
    void showWithSeasons(const std::string& name, Completion<ServiceResponse<ShowQo>> done) const;
    void videosForSeasons(const PageServiceRequest& request, const std::string& showId, bool segments,
                          const std::vector<std::int64_t>& seasonNumbers,
                          Completion<PageServiceResponse<std::vector<VideoQo>>> done) const;

private:
    std::shared_ptr<const VersionedContentApi> m_api;
};

} // namespace ostrel
