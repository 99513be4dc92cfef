#pragma once

#include "content/ContentEnvironment.h"
#include "content/user/UserIdManager.h"
#include "content/user/UserMigrator.h"
#include "foundation/ErrorDefinitions.h"

#include <QPointer>

#include <map>

namespace ostrel {

/// What an operation on a user's current collection did, reported after the commit.
struct CollectionChange {
    bool changed = false;      ///< the collection is stamped with the time of the change
    std::optional<RowId> item; ///< the item the operation wrote
    std::optional<AppError> error;
    bool uploadAgain = false; ///< the item changed during its upload and goes up again
};

/// Hands out a user's stored collection of one kind (favourites or watches) and keeps it in
/// step with the content API. `Kind` supplies everything that depends on the kind.
///
/// A stored collection with items to show is answered at once; a stale one is refreshed
/// behind the answer, unless it holds changes not yet uploaded, which are pushed instead and
/// are never overwritten by a refresh. With a new user id and nothing anywhere, the previous
/// id's collection is copied over, and what of the copy the content API does not hold for the
/// new id goes up at once.
template <typename Kind> class CollectionProvider {
public:
    using C = typename Kind::Collection;
    using I = typename Kind::Item;
    using Operation = std::function<CollectionChange(C&, Context&)>;

    explicit CollectionProvider(ContentEnvironment& env)
        : m_env(env) {}

    /// Answers those waiting on an upload with the item its confirmation wrote, or with why
    /// there is none (`missing` where the write gave no reason). Gives the item when it must go
    /// up again.
    std::optional<I> answerUpload(ModelQueueManager<I>& queue, const ModelRequest& key,
                                  const Result<CollectionChange>& r,
                                  const std::function<AppError()>& missing) {
        if (!r.ok() || r.value().error || !r.value().item) {
            queue.submitResponse(key, std::nullopt, r.ok() && r.value().error ? *r.value().error : missing());
            return std::nullopt;
        }
        auto stored = m_env.records().template reread<I>(*r.value().item);
        queue.submitResponse(key, ResponseData<I>{stored, stored, true, true, 0});
        return r.value().uploadAgain ? stored : std::nullopt;
    }

    void getCollection(const std::optional<UserIdState>& state, bool fetchRemoteIfNeeded,
                       std::function<void(const C&)> onSuccess,
                       std::function<void(const AppError&)> onFailure) {
        if (!state) {
            onFailure(AllErrorDefinitions::unknownUserIDError.makeError(
                std::nullopt, "Unable to create " + C::entity().table()));
            return;
        }
        const bool usablePrevious = state->hasUsablePreviousID();
        ModelRequest key{"CollectionProvider",
                         "getCollection(for:fetchRemoteIfNeeded:appContext:onSuccess:onFailure:)",
                         {Kind::name(), state->currentID,
                          usablePrevious ? RequestParam(*state->previousID) : RequestParam(std::int64_t(1)),
                          fetchRemoteIfNeeded}};
        auto handler = std::make_shared<ResponseHandler<C>>(
            [onSuccess, onFailure](const ResponseData<C>& r) {
                if (!r.all)
                    onFailure(AllErrorDefinitions::dataModelError.makeError(
                        std::nullopt, "Unable to fetch " + C::entity().table()));
                else if (onSuccess)
                    onSuccess(*r.all);
            },
            onFailure);
        auto& queue = Kind::queue(m_env);
        queue.queueRequest(key, handler, [this, key, state = *state, fetchRemoteIfNeeded] {
            load(std::make_shared<Load>(Load{key, state, fetchRemoteIfNeeded}));
        });
    }

    /// Runs `operation` on the user's current collection inside one write; `done` hears how
    /// it went on the GUI thread after the commit. Never starts a fetch; while a load of the
    /// user's is still deciding which collection is theirs (the first refresh, the migration),
    /// it waits for that answer and changes what the load answered.
    void performOnCurrentCollection(const UserIdState& state, Operation operation,
                                    std::function<void(Result<CollectionChange>)> done) {
        getCollection(
            state, false,
            [this, operation, done](const C& collection) {
                auto outcome = std::make_shared<CollectionChange>();
                const double now = m_env.now();
                m_env.records().template update<C>(
                    collection.row,
                    [operation, outcome, now](C& c, Context& ctx) {
                        *outcome = operation(c, ctx);
                        if (outcome->changed)
                            c.timestamp = now;
                        return true;
                    },
                    [outcome, done](Result<void> committed) {
                        if (!committed.ok()) {
                            done(committed.error());
                            return;
                        }
                        if (!outcome->error && !outcome->item && !outcome->changed)
                            outcome->error = AllErrorDefinitions::dataModelError.makeError(
                                std::nullopt, "Unable to fetch current " + C::entity().table());
                        done(*outcome);
                    },
                    &m_env);
            },
            [this, done](const AppError& error) {
                m_env.report(error);
                done(error);
            });
    }

    /// The user's collection to use: the newest with unsynced items, else the newest. Its
    /// unsynced items are pushed to the content API again.
    std::optional<C> localCollection(const std::string& userID) {
        auto collections =
            m_env.records().template read<C>(Filter::of<C>().eq("userID", userID), Sort{"timestamp", false});
        if (collections.empty())
            return std::nullopt;
        auto& main = m_env.records().store().mainContext();
        const C* chosen = &collections.front();
        for (const auto& c : collections)
            if (!isSynced(main, c)) {
                chosen = &c;
                break;
            }
        pushUnsynced(*chosen);
        return *chosen;
    }

    static bool isSynced(Context& c, const C& collection) {
        return c.template count<I>(unsyncedItems(collection.row)) == 0;
    }

    /// Deletes the user's expired collections that have nothing left to upload.
    void purgeExpiredCollections(const UserIdState& user) {
        m_env.records().template read<C>(
            Filter::of<C>()
                .eq("userID", user.currentID)
                .noReferrers(Filter::of<I>().eq("syncedWithBackend", std::int64_t(0)),
                             Kind::collectionColumn()),
            std::nullopt, true);
    }

private:
    struct Load {
        ModelRequest key;
        UserIdState state;
        bool fetchRemoteIfNeeded;
        bool returned = false;
        bool cacheIsSynced = true;
        bool cacheIsStale = false;
        bool deciding = false; ///< counted in `m_deciding` until it answers
    };

    /// Sends the collection's items that the content API has not yet confirmed.
    void pushUnsynced(const C& collection) {
        for (const auto& item :
             m_env.records().store().mainContext().template fetch<I>(unsyncedItems(collection.row)))
            Kind::items(m_env)->syncWithBackend(item);
    }

    static Filter unsyncedItems(RowId collection) {
        return Filter::of<I>()
            .eq(Kind::collectionColumn(), collection)
            .eq("syncedWithBackend", std::int64_t(0));
    }

    void answer(const std::shared_ptr<Load>& load, const C& collection, const std::string& how) {
        auto& main = m_env.records().store().mainContext();
        LOG_DEBUG(Kind::providerName() + ": returning " + how + " " + C::entity().table() + " for " +
                  load->state.currentID + ": " +
                  std::to_string(
                      main.template count<I>(Filter::of<I>().eq(Kind::collectionColumn(), collection.row))) +
                  " - " + std::to_string(static_cast<std::int64_t>(collection.timestamp.value_or(0))));
        ResponseData<C> r;
        r.all = collection;
        r.firstUpdateWithFreshData = true;
        r.lastUpdate = true;
        r.requestToken = static_cast<std::int64_t>(collection.timestamp.value_or(0));
        load->returned = true;
        Kind::queue(m_env).submitResponse(load->key, r);
        decided(load);
    }

    void fail(const std::shared_ptr<Load>& load, const AppError& error) {
        load->returned = true;
        Kind::queue(m_env).submitResponse(load->key, std::nullopt, error);
        decided(load);
    }

    /// A load that must not fetch waits while another is deciding the user's collection. An
    /// empty collection made meanwhile would be newer than the refresh, which then stores
    /// nothing and answers that empty one: the previous id's collection is never copied over,
    /// and once the change made in it has items to show, no later load copies it either.
    bool waitForDecision(const std::shared_ptr<Load>& load) {
        auto it = m_deciding.find(load->state.currentID);
        if (it == m_deciding.end())
            return false;
        it->second.waiting.push_back(load);
        return true;
    }

    void deciding(const std::shared_ptr<Load>& load) {
        load->deciding = true;
        ++m_deciding[load->state.currentID].loads;
    }

    void decided(const std::shared_ptr<Load>& load) {
        if (!std::exchange(load->deciding, false))
            return;
        auto it = m_deciding.find(load->state.currentID);
        if (it == m_deciding.end() || --it->second.loads > 0)
            return;
        auto waiting = std::move(it->second.waiting);
        m_deciding.erase(it);
        for (const auto& waiter : waiting)
            this->load(waiter);
    }

    void load(std::shared_ptr<Load> load) {
        const int refreshAge = m_env.settings().favAndWatchCacheRefreshSeconds;
        const bool usablePrevious = load->state.hasUsablePreviousID();
        auto& main = m_env.records().store().mainContext();
        if (auto local = localCollection(load->state.currentID)) {
            load->cacheIsSynced = isSynced(main, *local);
            load->cacheIsStale = static_cast<std::int64_t>(std::trunc(m_env.now())) -
                                     static_cast<std::int64_t>(local->timestamp.value_or(0)) >=
                                 refreshAge;
            if (Kind::hasEnabledItems(main, *local, m_env.now()) || !usablePrevious)
                answer(load, *local, "cached");
        }
        if (!load->cacheIsSynced || !load->fetchRemoteIfNeeded) {
            if (!load->returned && !(!load->fetchRemoteIfNeeded && waitForDecision(load)))
                localOrNew(load, "new empty");
            return;
        }
        if (!load->returned)
            deciding(load);
        if (load->cacheIsStale || !load->returned)
            fetchRemote(load);
    }

    void localOrNew(const std::shared_ptr<Load>& load, const std::string& how) {
        if (auto local = localCollection(load->state.currentID)) {
            answer(load, *local, how);
            return;
        }
        createCollection(load->state.currentID, {}, m_env.now(), [this, load, how](std::optional<C> created) {
            if (created) {
                answer(load, *created, how);
                return;
            }
            AppError error =
                AllErrorDefinitions::dataModelError.makeError(std::nullopt, "Unable to create empty T");
            m_env.report(error);
            fail(load, error);
        });
    }

    /// A refresh (`fetched`) stores nothing when the user's collection changed after it began:
    /// the fetched list would hide that change.
    void createCollection(const std::string& userID, std::vector<RowId> items, double timestamp,
                          std::function<void(std::optional<C>)> done, bool fetched = false) {
        m_env.records().template save<C>(
            Filter::of<C>().eq("userID", userID).eq("timestamp", timestamp), false,
            [userID, items = std::move(items), timestamp, fetched](C& c, Context& ctx) {
                if (fetched && ctx.template count<C>(
                                   Filter::of<C>().eq("userID", userID).atLeast("timestamp", timestamp)) > 0)
                    throw StoreFailure(0, "The collection changed while it was being refreshed");
                c.userID = userID;
                c.timestamp = timestamp;
                for (auto& item : ctx.template get<I>(items)) {
                    item.*Kind::collectionMember() = c.row;
                    ctx.update(item);
                }
                // The refresh supersedes the user's older collections with nothing left to upload.
                // The newest of them stays, for a screen may still show it (it was answered before
                // the refresh ended); the rest no read chooses again, and every visit that
                // refreshes would leave one more.
                if (!fetched)
                    return;
                const auto answered = ctx.template first<C>(
                    Filter::of<C>().eq("userID", userID).lessThan("timestamp", timestamp),
                    Sort{"timestamp", false});
                if (answered && answered->timestamp)
                    ctx.template removeWhere<C>(
                        Filter::of<C>()
                            .eq("userID", userID)
                            .lessThan("timestamp", *answered->timestamp)
                            .noReferrers(Filter::of<I>().eq("syncedWithBackend", std::int64_t(0)),
                                         Kind::collectionColumn()));
            },
            [done](Result<std::optional<C>> r) { done(r.ok() ? r.value() : std::nullopt); }, &m_env);
    }

    void fetchRemote(const std::shared_ptr<Load>& load) {
        const std::string userID = load->state.currentID;
        const double t = m_env.now();
        LOG_DEBUG(Kind::providerName() + ": refreshing " + C::entity().table() + " for " + userID + " - " +
                  std::to_string(static_cast<std::int64_t>(t)));
        // An answer can arrive after the content runtime has gone; it then reaches nothing.
        QPointer<ContentEnvironment> env(&m_env);
        Kind::items(m_env)->fetchRemote(
            userID, t,
            [this, env, load, userID, t](std::vector<I> items) {
                if (!env)
                    return;
                if (env->migrator)
                    Kind::recordFetchResult(*env->migrator, userID, !items.empty());
                std::vector<RowId> rows;
                rows.reserve(items.size());
                for (const auto& i : items)
                    rows.push_back(i.row);
                createCollection(
                    userID, rows, t,
                    [this, load, userID](std::optional<C> fetched) {
                        if (!fetched) {
                            remoteFailed(load, AllErrorDefinitions::dataModelError.makeError(
                                                   std::nullopt, "Unable to persist " + C::entity().table() +
                                                                     " in CoreData for user: " + userID));
                            return;
                        }
                        remoteFetched(load, *fetched);
                    },
                    true);
            },
            [this, env, load, userID](const AppError& error) {
                if (!env)
                    return;
                if (env->migrator)
                    env->migrator->recordRemoteFetchFailure(userID);
                remoteFailed(load, error);
            });
    }

    void remoteFetched(const std::shared_ptr<Load>& load, const C& fetched) {
        if (load->returned)
            return; // stored: the next load finds it
        auto& main = m_env.records().store().mainContext();
        if (Kind::hasEnabledItems(main, fetched, m_env.now())) {
            answer(load, fetched, "newly fetched");
            return;
        }
        if (!load->state.hasUsablePreviousID()) {
            localOrNew(load, "new empty (no local cache, no remote items to migrate)");
            return;
        }
        m_env.migrator->queueLocalMigration(
            load->state.currentID, [this, load, fetched] { migrate(load, fetched.row); },
            [this, load] { localOrNew(load, "new empty (no local cache, no remote items to migrate)"); });
    }

    void remoteFailed(const std::shared_ptr<Load>& load, const AppError& error) {
        m_env.report(error);
        if (!load->returned)
            localOrNew(load, "new empty (no local cache, remote fetch failed)");
    }

    void migrate(const std::shared_ptr<Load>& load, RowId fetchedEmpty) {
        const std::string previous = *load->state.previousID, current = load->state.currentID;
        getCollection(
            UserIdState{previous, std::nullopt, std::nullopt}, true,
            [this, load, previous, current, fetchedEmpty](const C& old) {
                auto& main = m_env.records().store().mainContext();
                if (!Kind::hasEnabledItems(main, old, m_env.now())) {
                    localOrNew(load, "cached (after migration attempt)");
                    return;
                }
                copyCollection(old, current, fetchedEmpty,
                               [this, load, previous, current](std::optional<C> copy) {
                                   if (!copy) {
                                       localOrNew(load, "cached (after migration attempt)");
                                       return;
                                   }
                                   m_env.migrator->performRemoteMigration(previous, current);
                                   answer(load, *copy, "migrated");
                                   pushUnsynced(*copy);
                               });
            },
            [this, load](const AppError& error) {
                m_env.report(error);
                localOrNew(load, "cached (after migration attempt)");
            });
    }

    // The copy takes the previous collection's time stamp; the empty collection just fetched
    // for the new id goes, or its newer stamp would hide the copy from the next read.
    void copyCollection(const C& old, const std::string& userID, RowId fetchedEmpty,
                        std::function<void(std::optional<C>)> done) {
        const RowId oldRow = old.row;
        // Read here: the write runs off the GUI thread, and the lists go by the app's clock.
        const double now = m_env.now();
        m_env.records().template save<C>(
            std::nullopt, false,
            [oldRow, userID, fetchedEmpty, now](C& fresh, Context& ctx) {
                auto previous = ctx.template get<C>(oldRow);
                if (!previous)
                    return;
                fresh.userID = userID;
                fresh.timestamp = previous->timestamp;
                for (const auto& item : Kind::shownItems(ctx, *previous, now)) {
                    I copy = Kind::copyForUser(item, userID);
                    copy.row = 0;
                    copy.*Kind::collectionMember() = fresh.row;
                    ctx.insert(copy);
                }
                ctx.template remove<C>(fetchedEmpty);
            },
            [done](Result<std::optional<C>> r) { done(r.ok() ? r.value() : std::nullopt); }, &m_env);
    }

    struct Deciding {
        int loads = 0;
        std::vector<std::shared_ptr<Load>> waiting;
    };

    ContentEnvironment& m_env;
    std::map<std::string, Deciding> m_deciding; ///< by user id
};

} // namespace ostrel
