#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel {

struct Image;

/// A stored picture as an image document names it, with the renditions it has.
ImageDTO imageDocument(const Image& image);

/// One show through the store, for the show page: the stored record answers first (also with
/// the content API down), then the content API's answer once it is stored, both in the shape
/// of the content API's show document and never inside the caller's call. A show stored only
/// by a list, without its seasons, answers only when the fetch fails. A failed fetch after a
/// stored copy still reports the failure. The other show operations go to the content API
/// unchanged.
class StoredShowDetails final : public ShowsService {
public:
    StoredShowDetails(ContentEnvironment& env, ShowsService& api);

    void getShow(const std::string& urlAlias, Completion<ShowDetail> done) override;
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>& favorites,
                          Completion<FavoriteShows> done) override;
    void getAvailableShows(std::optional<std::string> sort, std::map<std::string, ShowFilterValue> filters,
                           PageHandler<AvailableShowsPage> onPage) override;
    void getShowsFromCollectionByName(const std::string& name,
                                      Completion<NamedCollectionShows> done) override;

    /// A stored show with its pictures, seasons and editorial collection, as a show document
    /// names them.
    static ShowDetail detailOf(Context& c, const Show& show);

private:
    ContentEnvironment& m_env;
    ShowsService& m_api;
};

} // namespace ostrel
