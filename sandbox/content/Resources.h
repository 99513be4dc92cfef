#pragma once

#include "content/Catalogue.h"
#include "content/UserData.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sandbox::content {

using Json = nlohmann::json;

/// The attributes and relationships that a resource type may carry; the query checks sparse
/// field sets and include paths against it.
struct TypeSchema {
    std::string type;
    std::vector<std::string> attributes;
    std::vector<std::string> relationships;
};
const TypeSchema* schemaFor(const std::string& type);
bool isRelationshipName(const std::string& name);

/// Turns the catalogue's records and the users' data into JSON:API resource objects: "id",
/// "type", "attributes", "relationships" (each with "links"."self" and "data"). Ids are unique
/// across types, so a client may index includes by id alone.
class Resources {
public:
    /// `site` is the brand's web site ("https://www.ostrel.example/"), which permalinks name.
    Resources(const Catalogue& catalogue, std::string origin, std::string apiBase, std::string site);

    /// The resource of a type and id, or none when it does not exist. Users' resources (favourites
    /// and watches) are made with the functions below.
    std::optional<Json> find(const std::string& type, const std::string& id) const;

    Json show(const Show& show) const;
    /// One attribute of a show, without building the whole resource.
    static Json showAttribute(const Show& show, const std::string& name);
    Json video(const Video& video) const;
    Json collection(const Collection& collection, std::size_t range) const;
    Json slide(const Slide& slide) const;
    Json schedule(const ScheduleEntry& entry) const;
    Json favorite(const Favorite& favorite) const;
    Json watch(const Watch& watch) const;

    /// Limits the derivatives of image resources to these names (all when empty).
    void setDerivatives(std::vector<std::string> names) { m_derivatives = std::move(names); }

    const std::string& apiBase() const { return m_apiBase; }
    std::string mediaUrl(const Video& video) const;
    std::string artworkUrl(const std::string& imageId, const std::string& derivative) const;

private:
    Json relationship(const std::string& type, const std::string& id, const std::string& name,
                      Json data) const;
    static Json identifier(const std::string& type, const std::string& id);
    Json image(const std::string& id) const;
    std::optional<Json> showPart(const std::string& type, const std::string& id) const;

    const Catalogue& m_catalogue;
    std::string m_origin;
    std::string m_apiBase;
    std::string m_site;
    std::vector<std::string> m_derivatives;
};

/// The nine derivative names the images offer, and their pixel sizes.
struct DerivativeSize {
    const char* name;
    int width;
    int height;
};
const std::vector<DerivativeSize>& derivativeSizes();
const DerivativeSize* derivativeSize(const std::string& name);

} // namespace sandbox::content
