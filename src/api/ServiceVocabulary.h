#pragma once

#include <QDateTime>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

enum class ServiceRequestCachePolicy { none, byDefault };

/// A window of results: asked for in a request, reported (with the server's total) in a page.
struct PageDescriptor {
    static constexpr std::uint64_t defaultLimit = 50;
    std::uint64_t offset = 0;
    std::uint64_t limit = defaultLimit;
    std::uint64_t totalCount = 0;

    std::uint64_t pageNumber() const { return limit == 0 ? 0 : offset / limit; }
    /// A window whose end does not fit, or that holds nothing, is the last: paging past it
    /// would wrap or ask for the same page for ever.
    bool isLastPage() const {
        if (limit == 0 || offset > std::numeric_limits<std::uint64_t>::max() - limit)
            return true;
        return totalCount < offset + limit;
    }
    bool hasMorePages() const { return !isLastPage(); }
    PageDescriptor nextPage() const;
    std::string description() const;
    bool operator==(const PageDescriptor&) const = default;
};

enum class SortDirection { ascending, descending };

struct SortDescriptor {
    std::string field;
    SortDirection direction = SortDirection::ascending;
    std::string description() const;
};

/// One call to a service: its tag, cache policy and the moment it was made.
class ServiceRequest {
public:
    explicit ServiceRequest(std::string tag,
                            ServiceRequestCachePolicy policy = ServiceRequestCachePolicy::byDefault);
    virtual ~ServiceRequest() = default;
    const std::string& tag() const { return m_tag; }
    const QDateTime& timestamp() const { return m_timestamp; }
    ServiceRequestCachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(ServiceRequestCachePolicy p) { m_cachePolicy = p; }
    virtual std::string description() const;

private:
    std::string m_tag;
    QDateTime m_timestamp;
    ServiceRequestCachePolicy m_cachePolicy;
};

class PageServiceRequest : public ServiceRequest {
public:
    PageServiceRequest(std::string tag, PageDescriptor page = {},
                       std::optional<SortDescriptor> sort = std::nullopt,
                       ServiceRequestCachePolicy policy = ServiceRequestCachePolicy::byDefault);
    static PageServiceRequest withPageSize(std::string tag, std::uint64_t pageSize,
                                           std::optional<SortDescriptor> sort = std::nullopt);
    const PageDescriptor& page() const { return m_page; }
    const std::optional<SortDescriptor>& sort() const { return m_sort; }
    /// The window after this request's own, with its tag, cache policy and sort.
    PageServiceRequest nextPageRequest() const;
    std::string description() const override;

private:
    PageDescriptor m_page;
    std::optional<SortDescriptor> m_sort;
};

/// When an answer was produced. No answer carries a time-to-live, so each is current.
struct ServiceResponseCacheTTL {
    double cacheStaleTimeToLive = 0;
    double cacheExpirationTimeToLive = 0;
};
enum class ServiceResponseCacheStatus { current, stale, expired };

template <typename T> struct ServiceResponse {
    T result;
    QDateTime timestamp = QDateTime::currentDateTimeUtc();
    std::optional<ServiceResponseCacheTTL> cacheTTL;
    ServiceResponseCacheStatus cacheStatus() const { return ServiceResponseCacheStatus::current; }
};

template <typename T> struct PageServiceResponse {
    T value;
    PageDescriptor page; // as delivered, with the server's total
    std::shared_ptr<const PageServiceRequest> originalRequest;
    QDateTime timestamp;
    PageServiceRequest nextPageRequest() const { return originalRequest->nextPageRequest(); }
};

/// The age of a stored record in whole seconds; an unusable stamp counts as very old.
std::int64_t cacheAge(double timestampSecs, double nowSecs);
inline bool isCacheOlder(double timestampSecs, double nowSecs, std::int64_t seconds) {
    return cacheAge(timestampSecs, nowSecs) >= seconds;
}

} // namespace ostrel
