#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::content {

struct Favorite {
    std::string id;
    std::string userId;
    std::string showId;
    std::string device;
    std::string updated;
};

struct Watch {
    std::string id;
    std::string userId;
    std::string videoId;
    std::string showId; // may be empty
    std::string showName;
    std::optional<std::int64_t> seasonNumber;
    std::string mpxGuid;
    std::string device;
    std::string platform;
    std::string created;
    std::string updated;
    std::string dateTimeWatched;
    double percentViewed = 0;
    double watchDuration = 0;
    bool onContinueWatchingList = true;
};

/// The users' favourites and watch progress. Every change is written to one JSON file in the data
/// folder (through a temporary file and a rename), so the state survives a restart; without a
/// folder it lives in memory only.
class UserData {
public:
    explicit UserData(std::string folder);

    std::vector<Favorite> favorites(const std::string& userId) const;
    /// Adds a favourite show; when the show is already a favourite, that favourite is returned
    /// with created false.
    Favorite addFavorite(const std::string& userId, const std::string& showId, const std::string& device,
                         const std::string& now, bool& created);
    bool removeFavorite(const std::string& userId, const std::string& favoriteId);
    /// Moves every favourite of one user id to another; a show favoured under both ids stays once.
    /// Gives the number of favourites moved.
    int migrateFavorites(const std::string& fromUser, const std::string& toUser);

    std::vector<Watch> watches(const std::string& userId) const;
    /// Records progress on a video. A second watch of the same video by the same user updates the
    /// first, so each user has one watch per video.
    Watch addWatch(Watch watch, bool& created);
    std::optional<Watch> updateWatch(const std::string& userId, const std::string& watchId,
                                     const nlohmann::json& attributes);

    /// Where the state is stored; empty when it is kept in memory.
    const std::string& file() const { return m_file; }

private:
    void load();
    void save() const;
    std::string nextId(const char* prefix);

    std::string m_file;
    mutable std::mutex m_mutex;
    std::vector<Favorite> m_favorites;
    std::vector<Watch> m_watches;
    std::uint64_t m_counter = 0;
};

} // namespace sandbox::content
