#pragma once

#include "store/Context.h"

namespace ostrel {

/// One stored page of a show's video list.
struct Page {
    RowId row = 0;
    std::optional<std::string> showID;
    std::optional<bool> fullEpisodes;
    std::optional<std::int64_t> seasonNumber, pageNumber;
    std::optional<std::string> sort;
    std::optional<bool> hasNextPage;
    std::optional<double> timestamp;
    static const Entity<Page>& entity();
    /// The page's videos in response order.
    static const Link& videos();
};

} // namespace ostrel
