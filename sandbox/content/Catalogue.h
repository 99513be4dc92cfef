#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::content {

/// Seconds since 1970-01-01 00:00:00 UTC.
using Seconds = std::int64_t;

struct Palette {
    std::uint32_t base;   // darkest background colour, 0xRRGGBB
    std::uint32_t accent; // the show's accent
    std::uint32_t glow;   // a lighter partner of the accent
};

struct Show {
    int index = 0;
    std::string id; // "show-<index>"
    std::int64_t internalId = 0;
    std::string alias;
    std::string title;
    std::string sortTitle;
    std::string category; // "Current" or "Classic"
    std::string genre;
    std::string description;
    std::string shortDescription;
    std::string tuneIn;
    std::string appTuneIn;
    bool applyHighlight = false;
    bool active = true;
    int seasons = 1;
    int episodesPerSeason = 10;
    int clipsPerSeason = 3;
    int firstYear = 2000;
    int runMinutes = 44;
    std::string rating; // vChip rating
    Palette palette{};
    std::uint64_t seed = 0;
};

struct AuthWindow {
    std::string label;
    std::string type; // the entitlement while the window is open: "free" or "auth"
    Seconds start = 0;
    Seconds end = 0;
};

struct Video {
    int showIndex = 0;
    int number = 0; // position in the show's list
    std::string id; // "video-<show>-<number>"
    std::int64_t internalId = 0;
    std::string guid;
    std::string mediaId;
    std::string title;
    std::string description;
    std::string type; // "Full Episode" or "Clip"
    std::string entitlement;
    int season = 1;
    int episode = 0; // 0 for clips
    Seconds runTime = 0;
    Seconds airdate = 0;
    Seconds available = 0;
    Seconds expiration = 0;
    std::string dayPart;
    std::vector<AuthWindow> ostrelWindows;
    std::vector<AuthWindow> tveWindows;

    bool isFullEpisode() const { return type == "Full Episode"; }
};

struct Slide {
    int number = 0;
    std::string id; // "slide-<number>"
    int showIndex = 0;
    std::string label;
    std::string headline;
    std::string description;
    std::string ctaTitle;
    std::string destinationType;
};

struct ScheduleEntry {
    std::string id;
    std::string programId;
    std::string seriesId;     // empty when the airing belongs to no series
    std::string title;        // the show's, for an airing of a show
    std::string episodeTitle; // the programme's own title; empty for the station's own programmes
    std::string description;
    std::string label;
    std::string rating; // empty: none
    int season = 0;     // of a show's episode; 0 for the station's own programmes
    int episode = 0;
    bool isNew = false;
    bool audioDescription = false;
    Seconds start = 0;
    Seconds end = 0;
};

/// One named, curated collection: shows, videos, slides or other collections.
struct Collection {
    std::string id;
    std::string name;
    std::string title;
    std::string subtitle;
    std::string tagline;
    std::string elementType;          // "shows", "videos", "slides" or "collections"
    std::vector<std::string> members; // ids of the members, in order
};

/// The invented catalogue: deterministic for a number of shows and a day, so that two runs on the
/// same day serve the same shows, episodes and schedules. Shows are made at once; a show's videos
/// are made when first asked for and kept in a small cache, so thousands of shows stay cheap.
class Catalogue {
public:
    Catalogue(int showCount, Seconds today);

    int showCount() const { return static_cast<int>(m_shows.size()); }
    Seconds today() const { return m_today; }
    const std::vector<Show>& shows() const { return m_shows; }
    const Show* show(int index) const;
    const Show* showById(const std::string& id) const;
    const Show* showByAlias(const std::string& alias) const;

    /// Every video of a show, in the order of seasons and episodes, clips after episodes.
    std::vector<Video> videos(int showIndex) const;
    std::optional<Video> videoById(const std::string& id) const;
    std::optional<Video> videoByGuid(const std::string& guid) const;
    /// "<site>shows/<alias>/video/<guid>/<title slug>", under the brand's web site.
    std::string permalink(const Video& video, const std::string& site) const;

    std::vector<Slide> slides() const;
    std::optional<Slide> slideById(const std::string& id) const;

    /// Collections are found by name; unknown names give none.
    std::optional<Collection> collectionByName(const std::string& name) const;
    std::optional<Collection> collectionById(const std::string& id) const;
    std::vector<std::string> collectionNames() const;

    /// The airings of a station whose start lies in [from, to].
    std::vector<ScheduleEntry> schedule(const std::string& callSign, Seconds from, Seconds to) const;

    /// Season numbers with full episodes, and with clips.
    std::vector<int> episodeSeasons(const Show& show) const;
    std::vector<int> clipSeasons(const Show& show) const;

private:
    std::vector<Video> makeVideos(const Show& show) const;
    std::vector<std::string> featuredShowIds(int count, int offset) const;
    /// The first active shows that pass a test, up to a limit.
    std::vector<std::string> activeShowIds(const std::function<bool(const Show&)>& keep,
                                           std::size_t limit) const;
    /// The newest aired full episode of each current show, newest first.
    std::vector<std::string> newestEpisodeIds(std::size_t limit) const;
    /// The collections by kind; none where the name is not of that kind.
    std::optional<Collection> homeCollection(const std::string& name) const;
    std::optional<Collection> televisionRow(const std::string& name) const;
    std::optional<Collection> showCollection(const std::string& name) const;

    Seconds m_today;
    std::vector<Show> m_shows;
    mutable std::mutex m_cacheMutex;
    mutable std::vector<std::pair<int, std::vector<Video>>> m_cache; // most recent last
};

/// Splits an id of the form "<prefix>-<a>[-<b>]" into its numbers.
bool parseIdNumbers(const std::string& id, const std::string& prefix, int& a, int* b = nullptr);

} // namespace sandbox::content
