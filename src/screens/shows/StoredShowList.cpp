#include "screens/shows/StoredShowList.h"

#include "content/ContentEnvironment.h"
#include "content/load/ShowCollections.h"
#include "ui/tiles/StoredItems.h"

#include <memory>

namespace ostrel {

ShowListSource storedShowList(ContentEnvironment& env) {
    return [&env](std::function<void(Result<ShowFieldsPage>)> onPage) {
        // Every answer carries the whole list so far, in the collection's order. The list moves
        // each delivered show to its end, so only the shows this load has not yet delivered
        // need converting: a page costs its own shows, not the whole catalogue again. The
        // first fresh page starts the list anew.
        auto delivered = std::make_shared<size_t>(0);
        ShowCollections::availableShows(
            env,
            [&env, onPage, delivered](const std::vector<Show>&, const std::vector<Show>& all,
                                      bool firstUpdate, bool last) {
                if (firstUpdate || all.size() < *delivered)
                    *delivered = 0;
                ShowFieldsPage page;
                page.last = last;
                auto& main = env.records().store().mainContext();
                for (size_t i = *delivered; i < all.size(); ++i)
                    page.shows.push_back(showFields(main, all[i]));
                *delivered = all.size();
                onPage(std::move(page));
            },
            [onPage](const AppError& error) { onPage(error); });
    };
}

} // namespace ostrel
