/*
 * Answers questions about a stored show, from its own text fields or by querying the records that
 * point at its row: seasons, videos, favourites and slides. Each store query goes through the
 * caller's Context, and nothing here writes. The per-user lookup collects all of a user's
 * favourites of the show, lets the newest snapshot decide, and only then looks at the removal
 * mark.
 */
#include "content/model/Show.h"

#include "content/model/Collections.h"
#include "content/model/Snapshots.h"
#include "content/model/UserRecords.h"
#include "content/model/Video.h"

#include <QString>

#include <algorithm>
#include <limits>

namespace ostrel {

namespace {
// Only the text is lowered, so the second argument must already be in lower case; missing text
// never matches.
bool equalsLowered(const std::optional<std::string>& text, const char* lowered) {
    return text && QString::fromStdString(*text).toLower() == QLatin1String(lowered);
}
} // namespace

bool Show::isClassic() const {
    return equalsLowered(category, "classic");
}

bool Show::isCurrent() const {
    return equalsLowered(category, "current");
}

bool Show::isFrontEndTV() const {
    return frontends && std::find(frontends->begin(), frontends->end(), "tv") != frontends->end();
}

bool Show::hasSeasons(Context& c) const {
    return seasonCount(c) > 0;
}

std::int64_t Show::seasonCount(Context& c) const {
    return c.count<Season>(Filter::of<Season>().eq("show", row));
}

std::vector<Season> Show::sortedSeasons(Context& c) const {
    auto seasons = c.fetch<Season>(Filter::of<Season>().eq("show", row), Sort{"number", true});
    // A missing number compares as the largest integer, so 3, none, 1 becomes 1, 3, none.
    std::stable_sort(seasons.begin(), seasons.end(), [](const Season& a, const Season& b) {
        return a.number.value_or(std::numeric_limits<std::int64_t>::max()) <
               b.number.value_or(std::numeric_limits<std::int64_t>::max());
    });
    return seasons;
}

bool Show::shouldBeDeletedOnCollectionDelete(Context& c) const {
    // The first video that is held or watched settles the answer; a show without videos depends on
    // the two counts alone.
    for (const auto& video : c.fetch<Video>(Filter::of<Video>().eq("show", row)))
        if (!c.owners(VideoCollection::videos(), video.row).empty() ||
            c.count<Watch>(Filter::of<Watch>().eq("video", video.row)) > 0)
            return false;
    return c.count<Favorite>(Filter::of<Favorite>().eq("show", row)) == 0 &&
           c.count<Slide>(Filter::of<Slide>().eq("show", row)) == 0;
}

std::optional<Favorite> Show::favorite(Context& c, const std::optional<std::string>& userID) const {
    if (!userID)
        return std::nullopt;
    auto latest = latestBySnapshot<FavoriteCollection>(
        c, c.fetch<Favorite>(Filter::of<Favorite>().eq("show", row).eq("userID", *userID)),
        &Favorite::favoriteCollection);
    if (!latest)
        return std::nullopt;
    // Checked after the choice, so a removal mark in the snapshot stamped 200 also hides an
    // unmarked favourite from the one stamped 100.
    if (latest->requiresDeletion.value_or(false))
        return std::nullopt;
    return *latest;
}

bool Show::isFavorite(Context& c, const std::optional<std::string>& userID) const {
    return userID && favorite(c, userID).has_value();
}

std::vector<std::pair<std::string, std::string>> Show::analyticsAttributes() const {
    const std::string missing = "Data Not Available";
    return {{"Show", shortTitle.value_or(missing)}, {"Genre", genre.value_or(missing)}};
}

} // namespace ostrel
