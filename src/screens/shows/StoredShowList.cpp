#include "screens/shows/StoredShowList.h"

#include "content/ContentEnvironment.h"
#include "content/load/ShowCollections.h"
#include "ui/tiles/StoredItems.h"

#include <memory>
#include <unordered_map>

namespace ostrel {

ShowListSource storedShowList(ContentEnvironment& env) {
    return [&env](std::function<void(Result<ShowFieldsPage>)> onPage) {
        // Every delivery carries the whole list so far, in the collection's order, and only the
        // shows this page wrote are read again: a catalogue of thousands arrives fifty at a time.
        auto known = std::make_shared<std::unordered_map<RowId, ShowFields>>();
        ShowCollections::availableShows(
            env,
            [&env, onPage, known](std::vector<Show> updated, std::vector<Show> all, bool, bool last) {
                auto& main = env.records().store().mainContext();
                for (const Show& show : updated)
                    (*known)[show.row] = showFields(main, show);
                ShowFieldsPage page;
                page.last = last;
                page.shows.reserve(all.size());
                for (const Show& show : all) {
                    auto it = known->find(show.row);
                    if (it == known->end())
                        it = known->emplace(show.row, showFields(main, show)).first;
                    page.shows.push_back(it->second);
                }
                onPage(std::move(page));
            },
            [onPage](const AppError& error) { onPage(error); });
    };
}

} // namespace ostrel
