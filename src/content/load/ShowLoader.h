#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel::ShowLoader {

/// The stored show with that id or URL name, handed to `onSuccess` and returned before the
/// call returns. A miss or a failed read goes to `onFailure`.
std::optional<Show> cachedShow(ContentEnvironment& env, const std::string& value, ShowLookup lookup,
                               const std::function<void(const Show&)>& onSuccess = {},
                               const std::function<void(const AppError&)>& onFailure = {});

/// Loads a show by its URL name: the stored copy at once (when asked), then always the
/// content API's, stored and handed over again.
void showNamed(ContentEnvironment& env, const std::string& name, bool useCacheIfAvailable,
               std::function<void(const Show&)> onSuccess, std::function<void(const AppError&)> onFailure);

/// Stores the shows of a user's favourite records. An answer without shows is a failure.
void favoriteShows(ContentEnvironment& env, const std::vector<ShowFavoritesDTO>& favorites,
                   std::function<void(std::vector<Show>)> onSuccess,
                   std::function<void(const AppError&)> onFailure);

} // namespace ostrel::ShowLoader
