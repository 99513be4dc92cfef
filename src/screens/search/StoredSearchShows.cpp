/*
 * Builds the loader that turns a named show collection from the store into the shows that search
 * tiles display. The returned function asks ShowCollections for the collection, then converts each
 * stored show in one store read and passes the list on in the same order. A failed load and a
 * failed read both end in the same completion, as an error.
 */
#include "screens/search/StoredSearchShows.h"

#include "content/ContentEnvironment.h"
#include "content/load/ShowCollections.h"
#include "ui/tiles/StoredItems.h"

namespace ostrel {

namespace {

// A missing name or sort title becomes an empty string, while a missing short title falls back to
// the full name.
ShowQo searchShow(Context& c, const Show& show) {
    ShowQo value;
    value.id = show.id;
    value.seriesName = show.name.value_or("");
    value.sortTitle = show.sortTitle.value_or("");
    value.shortTitle = show.shortTitle ? show.shortTitle : show.name;
    value.longDescription = show.longShowDescription;
    value.shortDescription = show.shortShowDescription;
    value.appTuneIn = show.appTuneIn;
    // With no wide picture the URL keeps its default value.
    if (auto picture = showFields(c, show).wideImageText)
        value.wideScreenImageURL = QUrl(QString::fromStdString(*picture));
    return value;
}

} // namespace

// The environment is captured by reference, so it must outlive the returned function and any load
// still running.
decltype(SearchSources::loadCollection) storedShowCollection(ContentEnvironment& env) {
    return [&env](const std::string& name, Completion<std::vector<ShowQo>> done) {
        ShowCollections::loadCollection(
            env, name,
            [&env, done](const ShowCollection&, std::vector<Show> shows) {
                auto values = env.records().store().read<std::vector<ShowQo>>([&](Context& c) {
                    std::vector<ShowQo> out;
                    out.reserve(shows.size());
                    for (const auto& show : shows)
                        out.push_back(searchShow(c, show));
                    return out;
                });
                if (values.ok())
                    done(std::move(values).value());
                else
                    done(values.error());
            },
            [done](const AppError& error) { done(error); });
    };
}

} // namespace ostrel
