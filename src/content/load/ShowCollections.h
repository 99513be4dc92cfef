#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel::ShowCollections {

/// Fills a show collection: texts, poster, and the shows of this write. `allShows` keeps
/// earlier shows unless `replaceAll`; `lastUpdatedShows` holds this write's only.
void configure(Context& c, ShowCollection& collection, double timestamp, bool isComplete,
               const CollectionDTO& dto, const std::vector<ShowDTO>& shows, const ById<ImageDTO>* images,
               const ById<TVOSPropertiesDTO>* tvosProperties, const BuildContext& b, bool replaceAll = false);
/// The collection of that name and time stamp, found or made, and filled.
ShowCollection model(Context& c, const CollectionDTO& dto, double timestamp, bool isComplete,
                     const std::vector<ShowDTO>& shows, const ById<ImageDTO>* images,
                     const ById<TVOSPropertiesDTO>* tvosProperties, const BuildContext& b);
std::vector<Show> allShows(Context& c, const ShowCollection& collection);
std::vector<Show> lastUpdatedShows(Context& c, const ShowCollection& collection);

/// Every show the app offers, page by page as they arrive; a stored complete copy first.
void availableShows(ContentEnvironment& env,
                    std::function<void(const std::vector<Show>& updated, const std::vector<Show>& all,
                                       bool firstUpdate, bool last)>
                        onSuccess,
                    std::function<void(const AppError&)> onFailure);
/// One named collection of shows, fetched every time; its list follows the latest answer.
void loadCollection(ContentEnvironment& env, const std::string& name,
                    std::function<void(const ShowCollection&, std::vector<Show>)> onSuccess,
                    std::function<void(const AppError&)> onFailure);

inline constexpr const char* kAvailableShows = "available-shows";

} // namespace ostrel::ShowCollections
