#pragma once

#include "store/Context.h"

namespace ostrel {

struct Season;
struct Favorite;

/// One television show of the content API.
struct Show {
    RowId row = 0;
    std::optional<bool> active, applyHighlight;
    std::optional<std::string> appTuneIn, category, dayPart, facebook;
    std::optional<std::vector<std::string>> frontends;
    std::optional<std::string> genre, googleplus, id, instagram, longShowDescription, name, pinterest,
        shortShowDescription, shortTitle, showCollectionName, sortTitle, tuneIn, twitter, type, youtube,
        gradientColorStart, gradientColorEnd;
    std::optional<RowId> image, keyArtCompact, keyArtRegular, landingBackground, showKeyArt, posterImage;

    static const Entity<Show>& entity();

    bool isClassic() const;
    bool isCurrent() const;
    bool isFrontEndTV() const;

    bool hasSeasons(Context& c) const;
    std::int64_t seasonCount(Context& c) const;
    /// Seasons by number; seasons without a number last.
    std::vector<Season> sortedSeasons(Context& c) const;
    /// Whether a collection that drops this show may delete it: not while one of its videos is
    /// in a collection or watched, nor while it is a favourite or on a slide.
    bool shouldBeDeletedOnCollectionDelete(Context& c) const;
    /// The user's favourite of this show from their most recent favourites snapshot, unless
    /// it is marked for removal.
    std::optional<Favorite> favorite(Context& c, const std::optional<std::string>& userID) const;
    bool isFavorite(Context& c, const std::optional<std::string>& userID) const;
    /// The analytics description: "Show" and "Genre".
    std::vector<std::pair<std::string, std::string>> analyticsAttributes() const;
};

/// How a show is looked up in the store.
enum class ShowLookup { byId, byName };

/// One season number of a show; replaced whole when the show is stored again.
struct Season {
    RowId row = 0;
    std::optional<std::int64_t> number;
    std::optional<RowId> show;
    static const Entity<Season>& entity();
};

} // namespace ostrel
