#pragma once

#include "api/ImageDTO.h"
#include "api/RelationshipDTO.h"

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One server-curated collection ("collections") of shows, videos, slides or images.
struct CollectionDTO {
    std::string id;
    std::string name;
    std::optional<std::string> displayTitle;
    std::optional<std::string> displaySubtitle;
    std::optional<std::string> tagline;
    /// The kind of element held: "shows", "videos", "slides", "images".
    std::string elementType;
    /// Filled by the collection post-processing, never by decoding.
    std::optional<ImageDTO> posterImageDTO;
    std::optional<std::string> parentCollectionName;
    std::optional<Relationships> relationships;

    CollectionDTO() = default;
    /// A collection known only by name; it has no relationships.
    CollectionDTO(std::string id, std::string name, std::string elementType);

    /// The ids of every related datum of type "shows"; none without relationships.
    std::optional<std::vector<std::string>> showIds() const;

    static constexpr const char* resourceType = "collections";
    static constexpr const char* fields = "name,title,displaySubTitle,tagLine,type";
    static Result<CollectionDTO> decode(const Json& json);
};

} // namespace ostrel
