#pragma once

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel {

/// One show as a show tile draws it. Tiles are equal when they stand for the same show; they
/// order by sort title.
struct ShowTile {
    std::string id;
    std::string appTuneIn;
    std::string sortTitle;
    std::string name;
    std::string urlAlias;
    std::optional<QUrl> thumbnailUrl;
    std::optional<std::string> category;
    bool applyHighlight = false;

    /// The show a tile stands for: its address alias, by which the show page loads it (its
    /// name only where it has none). Two shows may share a title, never an alias.
    const std::string& key() const { return urlAlias.empty() ? name : urlAlias; }

    bool operator==(const ShowTile& other) const { return key() == other.key(); }
    bool operator<(const ShowTile& other) const { return sortTitle < other.sortTitle; }
};

/// The values a show record offers a tile, before they are checked.
struct ShowFields {
    std::optional<std::string> id, name, sortTitle, appTuneIn, category, urlAlias;
    std::optional<std::int64_t> applyHighlight;
    bool hasImage = false;
    std::optional<std::string> wideImageText;
};

/// No tile without an id and a name (silently) or without a sort title (logged). A show
/// without a usable picture is logged and still gets a tile.
std::optional<ShowTile> makeShowTile(const ShowFields& show);

} // namespace ostrel
