#include "screens/shows/StoredShowList.h"

#include "content/ContentEnvironment.h"
#include "content/load/ShowCollections.h"
#include "ui/tiles/StoredItems.h"

namespace ostrel {

ShowListSource storedShowList(ContentEnvironment& env) {
    return [&env](std::function<void(Result<ShowFieldsPage>)> onPage) {
        ShowCollections::availableShows(
            env,
            [&env, onPage](std::vector<Show>, std::vector<Show> all, bool, bool last) {
                // Every delivery carries the whole list so far, in the collection's order.
                ShowFieldsPage page;
                page.last = last;
                auto& main = env.records().store().mainContext();
                for (const Show& show : all)
                    page.shows.push_back(showFields(main, show));
                onPage(std::move(page));
            },
            [onPage](const AppError& error) { onPage(error); });
    };
}

} // namespace ostrel
