/*
 * Supplies the item builders and in-memory sources that the favorites tests share. A load made
 * through either fake is kept with its callback until a test answers it, so answers can come late,
 * out of order or as failures. Answering a list also records what the viewer has watched or
 * favourited, and a removal is accepted only for an item on that record; its two callbacks are
 * then kept for the test to call.
 */
#pragma once

#include "foundation/ErrorDefinitions.h"
#include "screens/favorites/FavoritesSource.h"
#include "ui/tiles/VideoCollectionModel.h"

#include <QCoreApplication>

#include <map>
#include <set>

namespace ostrel::testing {

/// Counts a signal's emissions while it lives.
struct SignalCount {
    template <typename Sender, typename Signal> SignalCount(Sender* sender, Signal signal) {
        connection = QObject::connect(sender, signal, [this] { ++n; });
    }
    // The connected lambda writes through `this`, so it must not outlive the counter.
    ~SignalCount() { QObject::disconnect(connection); }
    // A copy would count nothing, since the lambda knows the first object's address, and its
    // destructor would cut the first one's connection.
    SignalCount(const SignalCount&) = delete;
    SignalCount& operator=(const SignalCount&) = delete;
    int count() const { return n; }
    int n = 0;
    QMetaObject::Connection connection;
};

inline UserIdState user(const std::string& id) {
    return UserIdState{id, std::nullopt, std::nullopt};
}

inline VideoItem video(const std::string& id, const std::string& showId = "show-x") {
    VideoItem v;
    v.id = id;
    // Id and guid differ, so a test that expects one notices when it is given the other.
    v.guid = "guid-" + id;
    v.title = id;
    v.videoType = "Full Episode";
    v.showId = showId;
    return v;
}

inline FavoriteShow show(const std::string& id, std::optional<std::string> sortTitle = std::nullopt,
                         std::vector<std::optional<std::int64_t>> seasons = {1}) {
    FavoriteShow s;
    s.id = id;
    s.shortTitle = id;
    // Without a sort title the show sorts by its id. An empty string is kept as given, which makes
    // a show with no title distinct from the default.
    s.sortTitle = sortTitle ? sortTitle : std::optional(id);
    s.urlAlias = "alias-" + id;
    s.seasons = std::move(seasons);
    return s;
}

/// The viewer's lists as a test sets them; each request waits for the test to answer it.
class FakeLists : public FavoritesSource {
public:
    // Serves both kinds of load; just the callback that matches the list is set, the other stays
    // empty.
    struct Request {
        std::string user;
        std::function<void(Result<std::vector<VideoItem>>)> episodes;
        std::function<void(Result<std::vector<FavoriteShow>>)> shows;
    };
    std::vector<Request> episodeRequests, showRequests;
    /// Videos the viewer has a watch of, and shows the viewer has a favourite of.
    std::set<std::string> watched, favorites;
    std::vector<std::string> takenOff, deleted;
    // `stored` and `failures` grow together, one entry per accepted removal, with videos and shows
    // mixed in the order they were removed. The same index in both belongs to the same removal.
    std::vector<std::function<void()>> stored;
    std::vector<Failed> failures;

    void continueWatching(const UserIdState& u,
                          std::function<void(Result<std::vector<VideoItem>>)> done) override {
        episodeRequests.push_back({u.currentID, std::move(done), {}});
    }
    void favoriteShows(const UserIdState& u,
                       std::function<void(Result<std::vector<FavoriteShow>>)> done) override {
        showRequests.push_back({u.currentID, {}, std::move(done)});
    }
    bool takeOffContinueWatching(const UserIdState&, const VideoItem& v, std::function<void()> s,
                                 Failed failed) override {
        // The watch stays on record after the removal, unlike a favourite, which `deleteFavorite`
        // erases.
        if (!watched.count(v.id))
            return false;
        takenOff.push_back(v.id);
        stored.push_back(std::move(s));
        failures.push_back(std::move(failed));
        return true;
    }
    bool deleteFavorite(const UserIdState&, const std::string& showId, std::function<void()> s,
                        Failed failed) override {
        // Erasing is the test and the removal in one: a second deletion of the same show returns
        // false until an answer lists it again.
        if (!favorites.erase(showId))
            return false;
        deleted.push_back(showId);
        stored.push_back(std::move(s));
        failures.push_back(std::move(failed));
        return true;
    }

    /// Answers the last continue-watching request.
    void answerEpisodes(std::vector<VideoItem> videos, size_t request = SIZE_MAX) {
        // `request` counts loads in the order they were asked; the default picks the newest. A
        // request stays after its answer, so it can be answered again.
        auto& r = episodeRequests.at(request == SIZE_MAX ? episodeRequests.size() - 1 : request);
        for (const auto& v : videos)
            watched.insert(v.id);
        r.episodes(std::move(videos));
    }
    void answerShows(std::vector<FavoriteShow> shows, size_t request = SIZE_MAX) {
        auto& r = showRequests.at(request == SIZE_MAX ? showRequests.size() - 1 : request);
        // Recorded before the list is moved into the callback.
        for (const auto& s : shows)
            favorites.insert(s.id);
        r.shows(std::move(shows));
    }
    void failShows(const std::string& why) {
        showRequests.back().shows(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, why));
    }
};

/// Episode pages by show: each show's pages answer with that show's own videos.
class FakePages : public VideoPageSource {
public:
    struct Request {
        std::string show;
        std::optional<std::int64_t> season;
        Completion<VideoPageResult> done;
    };
    std::vector<Request> requests;
    // Nothing is ever cached, so a row's episodes have to come through a request.
    CachedVideos cachedVideos(const ShowRef&, std::int64_t, bool) override { return {}; }
    void videosForShow(const ShowRef& show, int, std::optional<std::int64_t> season, bool,
                       std::optional<bool>, Completion<VideoPageResult> done) override {
        requests.push_back({show.id, season, std::move(done)});
    }
    /// Answers every open request for the show with `count` videos named after it.
    void answer(const std::string& showId, int count) {
        for (auto& r : requests)
            if (r.show == showId && r.done) {
                VideoPageResult page;
                for (int i = 0; i < count; ++i)
                    page.videos.push_back(video(showId + "-e" + std::to_string(i), showId));
                // The callback is emptied as it is called, so a later `answer` for the same show
                // skips this request.
                std::exchange(r.done, {})(std::move(page));
            }
        // Runs the work the answers queued, and in a second round what that work queued in turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace ostrel::testing
