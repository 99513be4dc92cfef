/*
 * Stores a user's favourite shows locally in the current collection snapshot first, then brings
 * the content API into line with them. Adding and removing both write an unsynced record with a
 * raised revision, report success, and pass the stored record to syncWithBackend. From there the
 * queue runs send, which rereads the record and picks a post, a delete or no request, and confirm
 * writes the answer back. The Upload object carries the revision and direction of one attempt
 * through those steps, so a change made meanwhile is noticed and sent again. Fetching goes the
 * other way: it gathers the pages, keeps those with a TV front end show, and saves them under the
 * same lookup rules as local changes.
 */
#include "content/user/Favorites.h"

#include "content/load/ShowLoader.h"
#include "foundation/DateUtil.h"

namespace ostrel {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::unknownUserIDError;

namespace {

// Absent text gives an absent date rather than zero, so a missing date can't pass for a real one.
std::optional<double> parsedDate(const std::optional<std::string>& text) {
    return text ? DateUtil::timestampFromISO8601String(QString::fromStdString(*text)) : std::nullopt;
}

/// The favourite of that user, snapshot and show (or server id), found or made, and set up.
/// A local change counts as a new revision.
Favorite findOrCreateFavorite(Context& c, const std::string& userID, const ShowFavoritesDTO& dto,
                              std::optional<RowId> show, std::optional<bool> markUnsynced,
                              std::optional<bool> requiresDeletion,
                              std::optional<double> collectionTimestamp) {
    // The lookup is what keeps one record per user, snapshot and show. Loosening any of its
    // conditions would let a change land on another user's or another snapshot's favourite.
    Filter filter = Filter::of<Favorite>().eq("userID", userID);
    // A missing timestamp is passed as an empty SqlValue instead of dropping the condition, so the
    // search never spreads over the user's other snapshots.
    filter.referenceEq("favoriteCollection", "timestamp",
                       collectionTimestamp ? SqlValue(*collectionTimestamp) : SqlValue());
    std::optional<std::string> showID;
    if (show)
        if (auto s = c.get<Show>(*show))
            showID = s->id;
    // The show's id is preferred because a favourite made locally may have no server id yet. If no
    // show row was given, or the row no longer resolves to a show with an id, the server id in the
    // DTO decides instead.
    if (showID)
        filter.referenceEq("show", "id", *showID);
    else
        filter.eq("id", dto.id);
    return findOrCreate<Favorite>(c, filter, false, false, [&](Favorite& f, Context&) {
        // A non-empty id already on the record wins over the DTO's. An empty string counts as no
        // id, so a favourite made before the server answered can still take one later.
        if (!f.id || f.id->empty())
            f.id = dto.id;
        f.userID = userID;
        // Three cases: true marks a local change and raises the revision, false marks the record
        // synced and leaves the revision alone, and no value also leaves the revision alone. For
        // example, a new record marked with true gets revision 1, and marking it again gives 2;
        // confirm relies on that difference.
        if (markUnsynced) {
            f.syncedWithBackend = !*markUnsynced;
            if (*markUnsynced)
                f.revision = f.revision.value_or(0) + 1;
        } else if (!f.syncedWithBackend) {
            f.syncedWithBackend = true;
        }
        // No value leaves an earlier removal mark as it is, while an explicit false clears it.
        // That is how adding a show again revives a favourite that was marked removed.
        if (requiresDeletion)
            f.requiresDeletion = *requiresDeletion;
        if (dto.added)
            f.added = parsedDate(dto.added);
        // The reference is set only when the row still resolves, so the favourite isn't pointed at
        // a show that is gone.
        if (show && c.get<Show>(*show))
            f.show = *show;
    });
}

// The content API answers 404 for a favourite it no longer has: a removal that already
// reached it before its answer was lost.
bool isNotFound(const AppError& error) {
    // The 404 may sit at any depth, since errors are wrapped on their way up. Each level is
    // checked by its texts and by its platform error code, and the walk ends when no deeper cause
    // is left.
    for (const AppError* e = &error; e; e = e->rootCauseError())
        if (e->summary().find("unacceptable: 404") != std::string::npos ||
            e->details().find("unacceptable: 404") != std::string::npos ||
            (e->rootCausePlatformError() && e->rootCausePlatformError()->code == 404))
            return true;
    return false;
}

AppError missingData() {
    return dataModelError.makeError(std::nullopt,
                                    "Error syncing Favorite with backend -- Favorite missing required data");
}

} // namespace

bool FavoriteKind::hasEnabledItems(Context& c, const FavoriteCollection& collection, double) {
    // Uses the same filter as shownItems, so a collection counts as having items exactly when the
    // page would show some. The time argument is ignored.
    return !Favorites::favoritesForFavoritesPage(c, collection).empty();
}

std::vector<Favorite> FavoriteKind::shownItems(Context& c, const FavoriteCollection& collection, double) {
    return Favorites::favoritesForFavoritesPage(c, collection);
}

// Holds env by reference, so the environment must outlive this object.
Favorites::Favorites(ContentEnvironment& env)
    : m_env(env)
    , m_provider(env) {}

std::vector<Favorite> Favorites::favoritesForFavoritesPage(Context& c, const FavoriteCollection& collection) {
    auto all = c.fetch<Favorite>(Filter::of<Favorite>().eq("favoriteCollection", collection.row));
    // Used for the log lines only: the cast drops the fraction, so 12.9 is logged as 12, and a
    // missing timestamp is logged as 0.
    const auto stamp = std::to_string(static_cast<std::int64_t>(collection.timestamp.value_or(0)));
    LOG_DEBUG("Found " + std::to_string(all.size()) + " favorites before filtering: " + stamp);
    std::vector<Favorite> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        const Favorite& f = all[i];
        // An unset flag counts as not removed. Records marked removed stay stored because their
        // removal may still have to be uploaded; they are only hidden here.
        if (f.requiresDeletion.value_or(false))
            continue;
        // Both checks are needed: the reference may be unset, or it may name a row that no longer
        // holds a show.
        if (!f.show || !c.get<Show>(*f.show)) {
            LOG_DEBUG("Favorite #" + std::to_string(i) + " id=" + f.id.value_or("nil") + " missing show.");
            continue;
        }
        kept.push_back(f);
    }
    LOG_DEBUG("Have " + std::to_string(kept.size()) + " favorites after filtering: " + stamp);
    return kept;
}

// Both callbacks are called without a check, so both must be set. A missing user fails at once,
// before anything is stored or recorded.
void Favorites::addFavorite(const std::optional<UserIdState>& user, const Show& show,
                            std::function<void(const Favorite&)> onSuccess, FailureHandler onFailure) {
    if (!user) {
        onFailure(unknownUserIDError.makeError(std::nullopt, "Unable to create Favorite"));
        return;
    }
    // The true is the hasItems argument of the same call in FavoriteKind::recordFetchResult. It is
    // passed before the local write is tried, so it stands even if that write fails.
    if (m_env.migrator)
        m_env.migrator->recordRemoteFavoriteFetchResult(user->currentID, true);
    // The row and the user id are copied out so that the change function does not depend on the
    // caller's objects still being alive when it runs.
    const RowId showRow = show.row;
    const std::string userID = user->currentID;
    m_provider.performOnCurrentCollection(
        *user,
        [showRow, userID](FavoriteCollection& collection, Context& c) {
            CollectionChange change;
            auto s = c.get<Show>(showRow);
            if (!s) {
                change.error = dataModelError.makeError(std::nullopt, "Unable to fetch context FavoriteShow");
                return change;
            }
            // True marks the record unsynced and raises its revision; false clears a removal mark
            // left by an earlier delete. A favourite removed at revision 2 and then added again is
            // thus the same record at revision 3, if it is in the same snapshot.
            Favorite f = findOrCreateFavorite(c, userID, ShowFavoritesDTO::forShow(s->id), showRow, true,
                                              false, collection.timestamp);
            // The lookup searches by the snapshot's timestamp but does not attach a new record to
            // it. Without this assignment and the update after it, the next lookup would miss the
            // favourite and the page would not list it.
            f.favoriteCollection = collection.row;
            c.update(f);
            change.changed = true;
            change.item = f.row;
            return change;
        },
        [this, onSuccess, onFailure](Result<CollectionChange> r) {
            if (!r.ok() || r.value().error || !r.value().item) {
                // Picks the most specific error: the one set by the change function, else
                // missingData when the change went through without an item, else the store's own
                // error.
                onFailure(r.ok() && r.value().error ? *r.value().error : r.ok() ? missingData() : r.error());
                return;
            }
            // Reads the record back from the store, so that the caller and the upload get what was
            // really saved and not the copy edited in the change function.
            auto stored = m_env.records().reread<Favorite>(*r.value().item);
            if (!stored) {
                onFailure(unknownUserIDError.makeError(std::nullopt, "Unable to persist Favorite"));
                return;
            }
            // Called before the upload starts, so the caller hears of the stored favourite ahead
            // of any answer from the server, even one given at once.
            onSuccess(*stored);
            syncWithBackend(*stored, onSuccess, onFailure);
        });
}

void Favorites::deleteFavorite(const Favorite& favorite, std::function<void()> onSuccess,
                               FailureHandler onFailure) {
    if (!favorite.userID) {
        onFailure(unknownUserIDError.makeError(std::nullopt, "Unable to delete Favorite"));
        return;
    }
    const std::string userID = *favorite.userID;
    if (m_env.migrator)
        m_env.migrator->recordRemoteFavoriteFetchResult(userID, true);
    const RowId row = favorite.row;
    m_provider.performOnCurrentCollection(
        UserIdState{userID, std::nullopt, std::nullopt},
        [row, userID](FavoriteCollection& collection, Context& c) {
            CollectionChange change;
            auto f = c.get<Favorite>(row);
            // A favourite that is gone, one without a show and one whose show is gone all end as
            // an empty s. Past the check below, f is therefore known to hold a value.
            auto s = f && f->show ? c.get<Show>(*f->show) : std::nullopt;
            if (!s) {
                change.error = dataModelError.makeError(std::nullopt,
                                                        "Unable to delete Favorite: couldn't determine Show");
                return change;
            }
            // The mark goes into the current snapshot, carrying the server id of the favourite removed.
            ShowFavoritesDTO dto = ShowFavoritesDTO::forShow(s->id);
            dto.id = f->id.value_or("");
            // The favourite passed in may belong to an older snapshot, so the mark goes on the
            // record found by show in the current one, or on a new one. The row reported as the
            // item can therefore differ from the row asked for.
            Favorite marked = findOrCreateFavorite(c, userID, dto, s->row, true, true, collection.timestamp);
            marked.favoriteCollection = collection.row;
            c.update(marked);
            change.changed = true;
            change.item = marked.row;
            return change;
        },
        [this, onSuccess, onFailure](Result<CollectionChange> r) {
            if (!r.ok() || r.value().error || !r.value().item) {
                onFailure(r.ok() && r.value().error ? *r.value().error : r.ok() ? missingData() : r.error());
                return;
            }
            onSuccess();
            if (auto stored = m_env.records().reread<Favorite>(*r.value().item))
                syncWithBackend(
                    *stored, [onSuccess](const Favorite&) { onSuccess(); }, onFailure);
        });
}

// The state of one upload, shared by the callbacks that carry it from syncWithBackend through send
// to confirm. The key names the queue entry to answer; the revision and removal fields mean
// nothing until send has filled them in.
struct Favorites::Upload {
    ModelRequest key;
    RowId row;
    RowId show;
    std::string userID;
    std::string showID;
    // The revision send read before its request went out. If it was 3 and the user changes the
    // favourite meanwhile, the record stands at 4 and confirm knows the answer is out of date.
    std::int64_t sentRevision = 0;
    bool removal = false;
};

void Favorites::syncWithBackend(const Favorite& favorite, std::function<void(const Favorite&)> onSuccess,
                                FailureHandler onFailure) {
    if (!onSuccess)
        onSuccess = [](const Favorite& f) {
            LOG_DEBUG("Successfully synced Favorite with backend: " + f.id.value_or(""));
        };
    if (!onFailure)
        onFailure = [this](const AppError& e) {
            m_env.report(dataModelError.makeError(std::nullopt, "Error syncing Favorite with backend", e));
        };
    std::optional<Show> show;
    if (favorite.show)
        show = m_env.records().reread<Show>(*favorite.show);
    // These test for presence, not content: an empty id passes, as a new favourite has none from
    // the server yet, and a requiresDeletion of false passes too. The show must still be in the
    // store and have an id, because the upload key and the request are built from it.
    if (!favorite.userID || !favorite.id || !show || !show->id || !favorite.requiresDeletion) {
        onFailure(missingData());
        return;
    }
    auto upload = std::make_shared<Upload>();
    // One upload per user and show at a time; favourites not yet on the server have no id to tell them apart.
    upload->key = {"Favorite",
                   "syncWithBackend(favorite:appContext:onSuccess:onFailure:)",
                   {*favorite.userID, *show->id}};
    upload->row = favorite.row;
    upload->show = show->row;
    upload->userID = *favorite.userID;
    upload->showID = *show->id;
    auto handler = std::make_shared<ResponseHandler<Favorite>>(
        [this, onSuccess, onFailure](const ResponseData<Favorite>& r) {
            // The answer only serves to find the row. The callback gets the record as stored now,
            // including what confirm wrote to it.
            auto stored = r.all ? m_env.records().reread<Favorite>(r.all->row) : std::nullopt;
            if (stored)
                onSuccess(*stored);
            else
                onFailure(dataModelError.makeError(std::nullopt, "Unable to persist Favorite"));
        },
        onFailure);
    // The work is only handed to the queue here. Paths through send end in submitResponse or in
    // confirm, whose completion passes the queue to answerUpload; a new path has to end in one of
    // them as well, or the request gets no answer.
    m_env.favoriteSyncQueue.queueRequest(upload->key, handler, [this, upload] { send(upload); });
}

void Favorites::send(const std::shared_ptr<Upload>& upload) {
    // What goes up is the favourite as it is now, not as it was when the upload was asked for.
    auto current = m_env.records().reread<Favorite>(upload->row);
    if (!current) {
        m_env.favoriteSyncQueue.submitResponse(
            upload->key, std::nullopt, dataModelError.makeError(std::nullopt, "Unable to persist Favorite"));
        return;
    }
    // An upload that waited its turn may find that an earlier one already covered its change. It
    // is then answered as a success without a request.
    if (current->isSyncedWithBackend()) {
        ResponseData<Favorite> r{current, current, true, true, 0};
        m_env.favoriteSyncQueue.submitResponse(upload->key, r);
        return;
    }
    // Both values must come from the same read and be set before any request, since confirm later
    // compares the revision with the stored one. An add followed by a delete before this point
    // goes out as a removal only.
    upload->sentRevision = current->revision.value_or(0);
    upload->removal = current->requiresDeletion.value_or(false);
    auto& service = *m_env.services().favorites;
    // Answers the queue with the cause wrapped inside and leaves the record unsynced, so a later
    // sync sends it again.
    auto failed = [this, upload](const char* summary, const AppError& cause) {
        m_env.favoriteSyncQueue.submitResponse(upload->key, std::nullopt,
                                               dataModelError.makeError(summary, {}, cause));
    };
    auto remove = [this, upload, failed, &service](const std::optional<std::string>& id) {
        service.deleteShowFavorite({upload->userID, id},
                                   m_env.lifetime().bind([this, upload, failed](Result<void> r) {
                                       // A 404 counts as success because the favourite is gone
                                       // from the server either way. Treating it as a failure
                                       // would leave the removal unsynced, to fail the same way on
                                       // each new try.
                                       if (r.ok() || isNotFound(r.error()))
                                           confirm(upload, std::nullopt);
                                       else
                                           failed("Unable to delete Favorite", r.error());
                                   }));
    };
    const bool postUnanswered = current->posted.value_or(false);
    // The stored id is used for a direct delete only when no post is waiting for its answer. If
    // one is, the server may hold the favourite under an id not yet known here, even when an older
    // id is stored.
    if (upload->removal && !postUnanswered && !current->id.value_or("").empty()) {
        remove(current->id);
        return;
    }
    if (upload->removal && !postUnanswered) {
        confirm(upload, std::nullopt); // no addition ever reached the server: nothing to delete there
        return;
    }
    // Noted before sending: once an addition may have reached the server, only the server
    // knows its id, and a removal must ask for it.
    auto post = [this, upload, failed](std::function<void(const ShowFavoritesDTO&)> answered) {
        // The post is made from the completion of this update, so the mark is stored before the
        // request leaves. In the reverse order, a run that ended between the two would forget that
        // the server may have the favourite, and a later removal could skip it.
        m_env.records().update<Favorite>(
            upload->row,
            [](Favorite& f, Context&) {
                f.posted = true;
                return true;
            },
            [this, upload, failed, answered](Result<void> marked) {
                // If the mark can't be stored, nothing is posted and the upload fails here.
                if (!marked.ok()) {
                    failed("Unable to sync Favorite", marked.error());
                    return;
                }
                m_env.services().favorites->postShowFavorite(
                    upload->userID, upload->showID,
                    m_env.lifetime().bind([upload, failed, answered](Result<ShowFavoritesDTO> r) {
                        if (r.ok())
                            answered(r.value());
                        else
                            failed(upload->removal ? "Unable to delete Favorite" : "Unable to sync Favorite",
                                   r.error());
                    }));
            },
            &m_env);
    };
    if (upload->removal) // an addition went out unanswered: ask again for the server's id, then delete it
        post([remove](const ShowFavoritesDTO& server) { remove(server.id); });
    else
        post([this, upload](const ShowFavoritesDTO& server) { confirm(upload, server); });
}

// Writes the outcome of an upload into the current snapshot. The server argument is set after an
// addition and empty after a removal, which has no record to copy from.
void Favorites::confirm(const std::shared_ptr<Upload>& upload, std::optional<ShowFavoritesDTO> server) {
    m_provider.performOnCurrentCollection(
        UserIdState{upload->userID, std::nullopt, std::nullopt},
        [upload, server](FavoriteCollection& collection, Context& c) {
            CollectionChange change;
            if (!c.get<Show>(upload->show)) {
                change.error = dataModelError.makeError("Unable to fetch Favorite show");
                return change;
            }
            // The row may have gone while the request was under way. The favourite is then found
            // by show in the current snapshot or made anew, so the answer is not lost.
            auto f = c.get<Favorite>(upload->row);
            if (!f) {
                ShowFavoritesDTO dto = server ? *server : ShowFavoritesDTO::forShow(upload->showID);
                // False records an answer, not a local change, so the revision does not rise. The
                // removal flag is set only for a removal and is otherwise left as found.
                f = findOrCreateFavorite(c, upload->userID, dto, upload->show, false,
                                         upload->removal ? std::optional(true) : std::nullopt,
                                         collection.timestamp);
            }
            if (server) {
                f->id = server->id; // the server's current record, also for a favourite added again
                f->posted = false;
                if (server->added)
                    f->added = parsedDate(server->added);
            }
            // A change made while this upload was under way is not covered by its answer.
            if (f->revision.value_or(0) == upload->sentRevision) {
                f->syncedWithBackend = true;
                // Cleared only with a matching revision here, or above when the server sent its
                // record. After a removal overtaken by a newer change, the mark stays as it was.
                f->posted = false; // the server holds exactly what this record says
            } else
                change.uploadAgain = true;
            c.update(*f);
            change.changed = true;
            change.item = f->row;
            return change;
        },
        [this, upload](Result<CollectionChange> r) {
            // A favourite handed back here goes up again with the default callbacks. The outcome
            // of that second upload is logged or reported, not passed to whoever asked for the
            // first.
            if (auto again = m_provider.answerUpload(m_env.favoriteSyncQueue, upload->key, r, [] {
                    return dataModelError.makeError("Unable to fetch current FavoriteCollection");
                }))
                syncWithBackend(*again);
        });
}

void Favorites::fetchRemote(const std::string& userID, double collectionTimestamp,
                            std::function<void(std::vector<Favorite>)> onSuccess, FailureHandler onFailure) {
    // Every page first: a failure on any page stores nothing, and pages arriving out of
    // order cannot cut the list short.
    auto collected = std::make_shared<std::vector<ShowFavoritesDTO>>();
    m_env.services().favorites->getShowFavorites(
        userID, m_env.lifetime().bind([this, userID, collectionTimestamp, collected, onSuccess,
                                       onFailure](Result<ItemsPage<ShowFavoritesDTO>> page) {
            if (!page.ok()) {
                onFailure(page.error());
                return;
            }
            collected->insert(collected->end(), page.value().items.begin(), page.value().items.end());
            // The callback runs once per page and adds to the shared list. Only a page that says
            // no more are coming moves on to loading shows and saving.
            if (page.value().hasMore)
                return;
            if (collected->empty()) {
                LOG_DEBUG("No favorites found");
                onSuccess({});
                return;
            }
            LOG_DEBUG("Found " + std::to_string(collected->size()) + " favorites before filtering");
            ShowLoader::favoriteShows(
                m_env, *collected,
                [this, userID, collectionTimestamp, collected, onSuccess](std::vector<Show> shows) {
                    std::vector<ShowFavoritesDTO> kept;
                    // A record is kept only if its show was loaded and is on the TV front end.
                    // With three records whose shows are on the TV front end, not on it, and not
                    // found, only the first is saved.
                    for (const auto& record : *collected) {
                        auto show = std::find_if(shows.begin(), shows.end(),
                                                 [&](const Show& s) { return s.id == record.showID; });
                        if (show == shows.end()) {
                            LOG_DEBUG("Discarding favorite with id=" + record.id + " because show not found");
                            continue;
                        }
                        LOG_DEBUG("Favorite with id=" + record.id + " frontend tv? " +
                                  (show->isFrontEndTV() ? "true" : "false"));
                        if (show->isFrontEndTV())
                            kept.push_back(record);
                    }
                    m_env.records().saveAll<Favorite, ShowFavoritesDTO>(
                        std::move(kept),
                        [userID, collectionTimestamp](const ShowFavoritesDTO& dto) {
                            // Must match the lookup in findOrCreateFavorite: by show where there
                            // is one, else by server id. Otherwise a fetched favourite would be
                            // stored next to the one the user made locally instead of updating it.
                            Filter f = Filter::of<Favorite>().eq("userID", userID);
                            f.referenceEq("favoriteCollection", "timestamp", collectionTimestamp);
                            if (dto.showID)
                                f.referenceEq("show", "id", *dto.showID);
                            else
                                f.eq("id", dto.id);
                            return f;
                        },
                        [userID](const ShowFavoritesDTO& dto, Favorite& f, Context& c) {
                            // Fills in an id only where the record has none, and the revision is
                            // not touched anywhere in this function, so a fetch never looks like a
                            // local change to confirm.
                            if (!f.id || f.id->empty())
                                f.id = dto.id;
                            f.userID = userID;
                            if (!f.syncedWithBackend)
                                f.syncedWithBackend = true;
                            if (dto.added)
                                f.added = parsedDate(dto.added);
                            // The show is looked up again in the saving context, and the reference
                            // is left alone if it isn't there. Records that end up without a show
                            // are dropped from the list handed on below.
                            if (dto.showID)
                                if (auto show = c.first<Show>(Filter::of<Show>().eq("id", *dto.showID)))
                                    f.show = show->row;
                        },
                        [onSuccess](Result<std::vector<Favorite>> saved) {
                            std::vector<Favorite> shown;
                            if (saved.ok())
                                for (auto& f : saved.value())
                                    if (f.show)
                                        shown.push_back(std::move(f));
                            LOG_DEBUG("Favorite.from onSuccess. favorites count: " +
                                      std::to_string(shown.size()));
                            onSuccess(std::move(shown));
                        },
                        &m_env);
                },
                onFailure);
        }));
}

} // namespace ostrel
