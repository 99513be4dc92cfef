#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel {

struct Image;

/// A stored picture as an image document names it, with the renditions it has.
ImageDTO imageDocument(const Image& image);
/// A relationship to the one resource of that type and id.
RelationshipDTO relatedResource(const std::string& type, const std::string& id);
/// Links the named relationship to the stored picture and adds its document to `images`, when
/// there is one with an id.
void linkStoredImage(Context& c, Relationships& relationships, ById<ImageDTO>& images, const char* name,
                     const std::optional<RowId>& row);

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
