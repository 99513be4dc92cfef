/*
 * Looks the show up by name in the running app's record store, then filters that show's videos,
 * sorted by air date, down to guids.
 */
#include "support/FreeEpisodes.h"

#include "content/ContentRuntime.h"
#include "content/model/Show.h"
#include "content/model/Video.h"
#include "context/AppContext.h"
#include "support/Journey.h"

namespace ostrel::testing {

std::vector<QString> freeEpisodes(Journey& journey, const std::string& showAlias) {
    std::vector<QString> guids;
    auto& records = journey.app().context().content().environment().records();
    const auto shows = records.read<Show>(Filter::of<Show>().eq("name", showAlias));
    // Keeps `shows[0]` below in range; an alias the store lacks gives the same empty list as a
    // show without free episodes.
    if (shows.empty())
        return guids;
    for (const Video& v :
         Video::sortedByAirDate(records.read<Video>(Filter::of<Video>().eq("show", shows[0].row))))
        if (v.isFullEpisode() && v.entitlement == std::optional<std::string>("free") && v.guid)
            guids.push_back(QString::fromStdString(*v.guid));
    return guids;
}

} // namespace ostrel::testing
