/*
 * Keeps favourites and watches in two plain vectors and mirrors them to one JSON document. The
 * constructor loads that document; the methods that search or change the vectors scan them under
 * m_mutex, and each change ends in save(), which writes the whole document again. Favourites and
 * watches draw their ids from one shared counter, which is stored beside them. The private helpers
 * take no lock themselves: save() and nextId() run while the caller holds the mutex, and load()
 * runs only during construction.
 */
#include "content/UserData.h"

#include "core/StateFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sandbox::content {

namespace {

// load() reads back the same keys, so a key renamed here must change there too, or the stored
// value comes back as an empty string.
nlohmann::json toJson(const Favorite& f) {
    return {{"id", f.id},
            {"userId", f.userId},
            {"showId", f.showId},
            {"device", f.device},
            {"updated", f.updated}};
}

nlohmann::json toJson(const Watch& w) {
    nlohmann::json j = {{"id", w.id},
                        {"userId", w.userId},
                        {"videoId", w.videoId},
                        {"showId", w.showId},
                        {"showName", w.showName},
                        {"mpxGUID", w.mpxGuid},
                        {"device", w.device},
                        {"platform", w.platform},
                        {"created", w.created},
                        {"updated", w.updated},
                        {"dateTimeWatched", w.dateTimeWatched},
                        {"percentViewed", w.percentViewed},
                        {"watchDuration", w.watchDuration},
                        {"onContinueWatchingList", w.onContinueWatchingList}};
    // An unset season is left out rather than written as null or 0; load() then leaves the
    // optional empty, so the value survives a round trip.
    if (w.seasonNumber)
        j["seasonNumber"] = *w.seasonNumber;
    return j;
}

// Gives "" for a missing or non-string value, so one odd field does not stop the load. The
// contains test must come first, because operator[] on a const object needs the key to exist.
std::string text(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

} // namespace

UserData::UserData(std::string folder) {
    // An empty folder leaves m_file empty, which is how save() knows to keep everything in memory.
    if (!folder.empty()) {
        // With an error code, a folder that cannot be made does not throw; load() then just finds
        // no file.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        m_file = (std::filesystem::path(folder) / "content-users.json").string();
        load();
    }
}

void UserData::load() {
    std::ifstream in(m_file);
    if (!in)
        return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which fails the
    // is_object test just as a top-level array does.
    const auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (!doc.is_object()) {
        std::fprintf(stderr, "ostrel-sandbox: %s is unreadable; starting with no user data\n",
                     m_file.c_str());
        return;
    }
    // Carrying the counter over keeps new ids apart from stored ones: a stored 7 makes the next id
    // end in 8.
    if (doc.contains("counter") && doc["counter"].is_number_unsigned())
        m_counter = doc["counter"].get<std::uint64_t>();
    for (const auto& f : doc.value("favorites", nlohmann::json::array()))
        if (f.is_object())
            m_favorites.push_back(
                {text(f, "id"), text(f, "userId"), text(f, "showId"), text(f, "device"), text(f, "updated")});
    for (const auto& w : doc.value("watches", nlohmann::json::array())) {
        if (!w.is_object())
            continue;
        Watch watch;
        watch.id = text(w, "id");
        watch.userId = text(w, "userId");
        watch.videoId = text(w, "videoId");
        watch.showId = text(w, "showId");
        watch.showName = text(w, "showName");
        watch.mpxGuid = text(w, "mpxGUID");
        watch.device = text(w, "device");
        watch.platform = text(w, "platform");
        watch.created = text(w, "created");
        watch.updated = text(w, "updated");
        watch.dateTimeWatched = text(w, "dateTimeWatched");
        // Missing progress values and a missing flag get the defaults that Watch declares.
        watch.percentViewed = w.value("percentViewed", 0.0);
        watch.watchDuration = w.value("watchDuration", 0.0);
        watch.onContinueWatchingList = w.value("onContinueWatchingList", true);
        if (w.contains("seasonNumber") && w["seasonNumber"].is_number_integer())
            watch.seasonNumber = w["seasonNumber"].get<std::int64_t>();
        m_watches.push_back(std::move(watch));
    }
}

void UserData::save() const {
    if (m_file.empty())
        return;
    nlohmann::json doc = {
        {"counter", m_counter}, {"favorites", nlohmann::json::array()}, {"watches", nlohmann::json::array()}};
    for (const auto& f : m_favorites)
        doc["favorites"].push_back(toJson(f));
    for (const auto& w : m_watches)
        doc["watches"].push_back(toJson(w));
    writeStateFile(m_file, doc);
}

std::string UserData::nextId(const char* prefix) {
    // The counter steps before use, so numbering starts at 1, and both kinds share it:
    // "favorite-1" can be followed by "watch-2". Removing an entry does not free its number.
    return std::string(prefix) + "-" + std::to_string(++m_counter);
}

std::vector<Favorite> UserData::favorites(const std::string& userId) const {
    std::lock_guard lock(m_mutex);
    std::vector<Favorite> out;
    for (const auto& f : m_favorites)
        if (f.userId == userId)
            out.push_back(f);
    return out;
}

Favorite UserData::addFavorite(const std::string& userId, const std::string& showId,
                               const std::string& device, const std::string& now, bool& created) {
    std::lock_guard lock(m_mutex);
    // The search and the insertion share one lock, so two requests at once cannot both add the
    // show. On a match the given device and time are ignored.
    for (const auto& f : m_favorites)
        if (f.userId == userId && f.showId == showId) {
            created = false;
            return f;
        }
    Favorite f{nextId("favorite"), userId, showId, device, now};
    m_favorites.push_back(f);
    created = true;
    save();
    return f;
}

bool UserData::removeFavorite(const std::string& userId, const std::string& favoriteId) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_favorites.begin(); it != m_favorites.end(); ++it)
        if (it->userId == userId && it->id == favoriteId) {
            m_favorites.erase(it);
            save();
            return true;
        }
    return false;
}

int UserData::migrateFavorites(const std::string& fromUser, const std::string& toUser) {
    std::lock_guard lock(m_mutex);
    // Without this return, each favourite would find itself in the duplicate search below and be
    // erased.
    if (fromUser == toUser)
        return 0;
    int moved = 0;
    for (auto it = m_favorites.begin(); it != m_favorites.end();) {
        if (it->userId != fromUser) {
            ++it;
            continue;
        }
        bool duplicate = false;
        // For example, when the old user has shows 1 and 2 and the new user has show 2, show 1
        // changes owner, the old entry for show 2 is erased, and the result is 1.
        for (const auto& f : m_favorites)
            duplicate = duplicate || (f.userId == toUser && f.showId == it->showId);
        if (duplicate) {
            it = m_favorites.erase(it);
        } else {
            it->userId = toUser;
            ++moved;
            ++it;
        }
    }
    // Saved even when nothing moved, because duplicates may have been dropped.
    save();
    return moved;
}

std::vector<Watch> UserData::watches(const std::string& userId) const {
    std::lock_guard lock(m_mutex);
    std::vector<Watch> out;
    for (const auto& w : m_watches)
        if (w.userId == userId)
            out.push_back(w);
    return out;
}

Watch UserData::addWatch(Watch watch, bool& created) {
    std::lock_guard lock(m_mutex);
    for (auto& w : m_watches)
        if (w.userId == watch.userId && w.videoId == watch.videoId) {
            // The stored id and creation time are kept so that links to the watch stay valid; all
            // other fields come from the new watch, empty ones included.
            watch.id = w.id;
            watch.created = w.created;
            w = watch;
            created = false;
            save();
            return w;
        }
    watch.id = nextId("watch");
    m_watches.push_back(watch);
    created = true;
    save();
    return watch;
}

std::optional<Watch> UserData::updateWatch(const std::string& userId, const std::string& watchId,
                                           const nlohmann::json& attributes) {
    std::lock_guard lock(m_mutex);
    for (auto& w : m_watches) {
        if (w.userId != userId || w.id != watchId)
            continue;
        // Attributes that are absent leave their fields alone. The get calls throw on a wrong
        // kind, so the caller checks the kinds beforehand.
        if (attributes.contains("percentViewed"))
            w.percentViewed = attributes["percentViewed"].get<double>();
        if (attributes.contains("watchDuration"))
            w.watchDuration = attributes["watchDuration"].get<double>();
        if (attributes.contains("onContinueWatchingList"))
            w.onContinueWatchingList = attributes["onContinueWatchingList"].get<bool>();
        if (attributes.contains("dateTimeWatched"))
            w.dateTimeWatched = attributes["dateTimeWatched"].get<std::string>();
        if (attributes.contains("updated"))
            w.updated = attributes["updated"].get<std::string>();
        save();
        return w;
    }
    // An unknown id and an id that belongs to another user give the same empty result.
    return std::nullopt;
}

} // namespace sandbox::content
