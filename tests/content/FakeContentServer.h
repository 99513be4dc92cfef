#pragma once

#include "api/ContentServices.h"
#include "foundation/DateUtil.h"
#include "foundation/ErrorDefinitions.h"

#include <deque>
#include <map>
#include <random>

namespace ostrel::test {

/// An in-process stand-in for the content API's user data: favourites and watches kept in
/// memory, answers held until the test decides to deliver, fail or lose them.
class FakeContentServer : public FavoriteService,
                          public WatchService,
                          public ShowsService,
                          public VideoService {
public:
    // The parts combine into three fates: deliver runs apply and answer, failCall runs fail alone,
    // and lose runs apply and then fail.
    struct Call {
        std::string what;
        std::function<void()> apply;  ///< what the server does when the request arrives
        std::function<void()> answer; ///< the answer reaching the app
        std::function<void()> fail;   ///< the request failing before it reached the server
    };

    struct ServerWatch {
        WatchDTO record;
    };

    std::map<std::string, std::map<std::string, ShowFavoritesDTO>> favorites; // user -> show id -> record
    std::map<std::string, std::map<std::string, WatchDTO>> watches;           // user -> mpxGUID -> record
    std::deque<Call> calls;
    // When set, the app's callback runs before the service method returns; calls queued earlier
    // stay queued.
    bool answerAtOnce = false;
    // Shared by favourites and watches: the first favourite may be "fav-1" and the next new watch
    // "watch-2".
    int nextId = 1;

    static AppError offline() {
        return AllErrorDefinitions::serviceAPIError.makeError("The network is unreachable");
    }
    static AppError notFound() {
        return AllErrorDefinitions::serviceAPIError.makeError("Response status code was unacceptable: 404.");
    }

    // Requests sent from within an answer join the queue and are delivered too; the loop ends once
    // an answer leaves it empty.
    void settleAll() {
        while (!calls.empty())
            deliver(0);
    }
    bool trace = false;
    void deliver(size_t i) {
        if (trace)
            printf("  deliver %s\n", calls[i].what.c_str());
        // Taken off the queue before it runs, because the callbacks may push new requests or
        // deliver others, which shifts the indexes.
        Call c = take(i);
        c.apply();
        c.answer();
    }
    void failCall(size_t i) {
        if (trace)
            printf("  fail %s\n", calls[i].what.c_str());
        take(i).fail();
    }
    /// The request reached the server but its answer never came back: the app sees a time-out.
    void lose(size_t i) {
        if (trace)
            printf("  lose %s\n", calls[i].what.c_str());
        Call c = take(i);
        c.apply();
        c.fail();
    }

    // FavoriteService
    void getShowFavorites(const std::string& userId,
                          PageHandler<ItemsPage<ShowFavoritesDTO>> onPage) override {
        push(
            "GET favorites", [] {},
            [this, userId, onPage] {
                // Built when the answer runs, so the page shows changes delivered since the
                // request was sent. A user without favourites gets an empty page.
                ItemsPage<ShowFavoritesDTO> page;
                for (const auto& [show, f] : favorites[userId])
                    page.items.push_back(f);
                onPage(page);
            },
            [onPage] { onPage(offline()); });
    }
    void postShowFavorite(const std::string& userId, const std::optional<std::string>& showId,
                          Completion<ShowFavoritesDTO> done) override {
        // apply writes the record here and answer reads it; shared ownership keeps it alive until
        // both closures are gone.
        auto result = std::make_shared<ShowFavoritesDTO>();
        push(
            "POST favorite " + showId.value_or("?"),
            [this, userId, showId, result] {
                auto& mine = favorites[userId];
                // Posting a show again returns the record it already has, so a retry after a lost
                // answer gets the same "fav-1" rather than a second id.
                if (!mine.count(*showId))
                    mine[*showId] = {"fav-" + std::to_string(nextId++), "2027-01-01T00:00:00+00:00", showId};
                *result = mine[*showId];
                if (trace)
                    printf("    server: %s is %s\n", showId->c_str(), result->id.c_str());
            },
            [done, result] { done(*result); }, [done] { done(offline()); });
    }
    void deleteShowFavorite(const FavoriteRef& ref, Completion<void> done) override {
        // Set by apply when a record matched; otherwise the answer is the 404 error, as on a
        // second delete of the same favourite.
        auto found = std::make_shared<bool>(false);
        push(
            "DELETE favorite " + ref.id.value_or("?"),
            [this, ref, found] {
                auto& mine = favorites[*ref.userId];
                // Searched by record id, since the map is keyed by show id.
                for (auto it = mine.begin(); it != mine.end(); ++it)
                    if (it->second.id == ref.id) {
                        mine.erase(it);
                        *found = true;
                        // erase() has invalidated the iterator, so the loop must not go on.
                        return;
                    }
            },
            [done, found] { *found ? done(Result<void>()) : done(notFound()); }, [done] { done(offline()); });
    }
    void migrateShowFavorite(const std::string& from, const std::string& to, Completion<void> done) override {
        push(
            "MIGRATE",
            [this, from, to] {
                // emplace leaves a show the target user already has untouched, so the target's own
                // record id wins. A new target entry does not disturb the reference to the source,
                // as std::map keeps its elements in place.
                for (auto& [show, f] : favorites[from])
                    favorites[to].emplace(show, f);
                favorites.erase(from);
            },
            [done] { done(Result<void>()); }, [done] { done(offline()); });
    }

    // WatchService
    void getWatches(const std::string& userId, PageHandler<ItemsPage<WatchDTO>> onPage) override {
        push(
            "GET watches", [] {},
            [this, userId, onPage] {
                ItemsPage<WatchDTO> page;
                for (const auto& [guid, w] : watches[userId])
                    page.items.push_back(w);
                onPage(page);
            },
            [onPage] { onPage(offline()); });
    }
    void saveWatch(const WatchDTO& watch, const std::string& userId, Completion<WatchDTO> done) override {
        auto result = std::make_shared<WatchDTO>();
        push(
            "SAVE watch " + watch.mpxGUID.value_or("?"),
            [this, watch, userId, result] {
                // A guid seen for the first time gets an empty record here, which the next line
                // recognises by its empty id.
                auto& stored = watches[userId][*watch.mpxGUID];
                const std::string id = stored.id.empty() ? "watch-" + std::to_string(nextId++) : stored.id;
                // Overwrites the id too, hence the copy taken above; saving the same guid again
                // keeps "watch-1" whatever id the app sent.
                stored = watch;
                stored.id = id;
                *result = stored;
            },
            [done, result] { done(*result); }, [done] { done(offline()); });
    }

    // ShowsService: the shows of favourite records, all on the TV front end.
    void getShow(const std::string&, Completion<ShowDetail> done) override { done(offline()); }
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>& records,
                          Completion<FavoriteShows> done) override {
        // Made from the records passed in at the time of the call, not from the favorites map, so
        // later changes do not show up in this answer.
        FavoriteShows shows;
        for (const auto& r : records) {
            ShowDTO s;
            s.id = *r.showID;
            s.urlAlias = "show-" + s.id;
            s.frontends = std::vector<std::string>{"tv"};
            shows.shows.push_back(s);
        }
        push(
            "GET favorite shows", [] {}, [done, shows] { done(shows); }, [done] { done(offline()); });
    }
    void getAvailableShows(std::optional<std::string>, std::map<std::string, ShowFilterValue>,
                           PageHandler<AvailableShowsPage> onPage) override {
        onPage(offline());
    }
    void getShowsFromCollectionByName(const std::string&, Completion<NamedCollectionShows> done) override {
        done(offline());
    }

    // VideoService: the videos of watch records.
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes> done) override { done(offline()); }
    void getVideoByPermalink(const std::string&, Completion<VideoWithIncludes> done) override {
        done(offline());
    }
    void getVideos(const std::string&, std::optional<int>, bool, bool, int,
                   Completion<VideoPage> done) override {
        done(offline());
    }
    void getVideoAfterDate(const std::string&, const QDateTime&,
                           Completion<VideoWithIncludes> done) override {
        done(offline());
    }
    void getVideosFromShows(const std::vector<ShowDTO>&, int, bool,
                            Completion<VideosWithIncludes> done) override {
        done(offline());
    }
    void getVideosFromWatches(const std::vector<WatchDTO>& records,
                              Completion<VideosWithIncludes> done) override {
        VideosWithIncludes answer;
        for (const auto& r : records) {
            VideoDTO v;
            v.id = *r.videoId;
            // A record without a guid gets one derived from its video: id "5" gives "guid-5".
            v.guid = r.mpxGUID.value_or("guid-" + v.id);
            v.available = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
            v.expiration = QDateTime::fromSecsSinceEpoch(4102444800, QTimeZone::utc());
            answer.videos.push_back(v);
        }
        push(
            "GET watch videos", [] {}, [done, answer] { done(answer); }, [done] { done(offline()); });
    }
    void getVideosFromSearchQuery(const std::string&, bool, int, Completion<VideoSearchPage> done) override {
        done(offline());
    }

private:
    // Later calls move down by one, so an index is good for one use; i must be below calls.size().
    Call take(size_t i) {
        Call c = std::move(calls[i]);
        calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(i));
        return c;
    }
    void push(std::string what, std::function<void()> apply, std::function<void()> answer,
              std::function<void()> fail) {
        calls.push_back({std::move(what), std::move(apply), std::move(answer), std::move(fail)});
        if (answerAtOnce)
            deliver(calls.size() - 1);
    }
};

} // namespace ostrel::test
