/*
 * Holds the arithmetic and wording behind service requests, pages and record ages. A page request
 * wraps a window and an optional sort, and derives the following request from its own window, not
 * from the page that was delivered.
 */
#include "api/ServiceVocabulary.h"

#include <cmath>

namespace ostrel {

PageDescriptor PageDescriptor::nextPage() const {
    // Tests by subtraction because offset + limit could wrap. Offset 50 with limit 50 moves to
    // 100; an end that does not fit stays at the maximum, which isLastPage then reports as last.
    const std::uint64_t end = offset > std::numeric_limits<std::uint64_t>::max() - limit
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : offset + limit;
    return {end, limit, totalCount};
}

std::string PageDescriptor::description() const {
    return "PageDescriptor: pageNumber=" + std::to_string(pageNumber()) +
           ", offset=" + std::to_string(offset) + ", limit=" + std::to_string(limit) +
           ", totalCount=" + std::to_string(totalCount);
}

std::string SortDescriptor::description() const {
    return "Sort: field=" + field +
           ", dir=" + (direction == SortDirection::ascending ? "ascending" : "descending");
}

ServiceRequest::ServiceRequest(std::string tag, ServiceRequestCachePolicy policy)
    : m_tag(std::move(tag))
    , m_timestamp(QDateTime::currentDateTimeUtc())
    , m_cachePolicy(policy) {}

std::string ServiceRequest::description() const {
    return "ServiceRequest: serviceTag=" + m_tag;
}

PageServiceRequest::PageServiceRequest(std::string tag, PageDescriptor page,
                                       std::optional<SortDescriptor> sort, ServiceRequestCachePolicy policy)
    : ServiceRequest(std::move(tag), policy)
    , m_page(page)
    , m_sort(std::move(sort)) {}

PageServiceRequest PageServiceRequest::withPageSize(std::string tag, std::uint64_t pageSize,
                                                    std::optional<SortDescriptor> sort) {
    // The total starts at 0 because nothing has been counted yet.
    return PageServiceRequest(std::move(tag), PageDescriptor{0, pageSize, 0}, std::move(sort));
}

PageServiceRequest PageServiceRequest::nextPageRequest() const {
    // The constructor stamps the new request with the present time; the old timestamp is not
    // carried over.
    return PageServiceRequest(tag(), m_page.nextPage(), m_sort, cachePolicy());
}

std::string PageServiceRequest::description() const {
    // The base version is called by its qualified name, since a plain call would come back to this
    // override and never end.
    return "PageServiceRequest: page=" + m_page.description() +
           ", sort=" + (m_sort ? "Optional(" + m_sort->description() + ")" : std::string("nil")) + ", " +
           ServiceRequest::description();
}

std::int64_t cacheAge(double timestampSecs, double nowSecs) {
    // Whole seconds on both sides: now 100.9 and stamp 40.7 give 100 - 40 = 60. A stamp slightly
    // in the future gives a negative age.
    const double age = std::floor(nowSecs) - std::trunc(timestampSecs);
    // Guards the cast below, which is undefined for NaN or values outside 64 bits. The maximum
    // returned makes isCacheOlder true for whatever limit is asked.
    if (!std::isfinite(age) || age >= 9.2e18 || age <= -9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(age);
}

} // namespace ostrel
