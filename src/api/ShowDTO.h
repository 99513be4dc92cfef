#pragma once

#include "api/PlatformPropertiesDTO.h"
#include "api/RelationshipDTO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One show resource ("shows").
struct ShowDTO {
    struct Social {
        std::optional<std::string> facebook, twitter, pinterest, googleplus, youtube, instagram;
        /// Any key present with a value that is not text (null included) fails all six.
        static Result<Social> decode(const Json& object);
    };

    std::string id;
    std::int64_t internalId = 0;
    std::optional<Relationships> relationships;
    std::optional<std::string> urlAlias;
    std::optional<std::string> shortTitle;
    std::optional<std::string> sortTitle;
    std::optional<std::string> description;
    std::optional<std::string> shortDescription;
    std::optional<std::string> type;
    std::optional<bool> active;
    std::optional<std::string> category;
    std::optional<std::string> genre;
    std::optional<Social> social;
    std::optional<std::string> tuneIn;
    std::optional<std::string> appTuneIn;
    std::optional<bool> applyHighlight;
    std::optional<std::vector<std::string>> frontends;
    /// Set only by resolveTVOSProperties, from the same document's includes.
    std::optional<TVOSPropertiesDTO> tvOSPropertiesDTO;

    /// Takes the properties the "tvosProperties" relationship names; keeps the old value otherwise.
    void resolveTVOSProperties(const std::map<std::string, TVOSPropertiesDTO>& properties);

    static constexpr const char* resourceType = "shows";
    static constexpr const char* fields =
        "internalId,urlAlias,shortTitle,sortTitle,description,shortDescription,"
        "type,active,category,genre,tuneIn,frontends,social,appTuneIn,"
        "applyHighlight";
    static Result<ShowDTO> decode(const Json& json);
};

} // namespace ostrel
