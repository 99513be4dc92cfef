/*
 * Stores a user's progress in videos, picks what the continue watching list shows, and keeps the
 * stored watches in step with the server. An update is saved locally first and then uploaded
 * through the sync queue: send builds the record afresh and confirm merges the server's answer.
 * The revision of a watch ties these steps together, as a local update raises it and confirm
 * compares it, so progress made during an upload is not overwritten. fetchRemote goes the other
 * way, gathering the server's pages and storing one watch per video.
 */
#include "content/user/Watches.h"

#include "content/load/VideoLoader.h"
#include "foundation/DateUtil.h"

#include <map>

namespace ostrel {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::missingWatchDataError;
using AllErrorDefinitions::unknownUserIDError;

namespace {

constexpr double kNinetyDays = 90 * 86400.0;

std::optional<double> parsedDate(const std::string& text) {
    return DateUtil::timestampFromISO8601String(QString::fromStdString(text));
}

std::string isoText(double seconds) {
    return DateUtil::iso8601String(DateUtil::dateFromTimestamp(seconds)).toStdString();
}

// Changes the watch in memory only; a caller that edits a loaded watch, as confirm does, must
// update it afterwards. An id already set is kept, so it is not lost to a record that lacks one.
// An unreadable watch date leaves dateTimeWatched empty, which keeps the watch off the list and
// makes dtoOf refuse it, whereas an unreadable update date becomes now.
void configure(Context& c, Watch& w, const WatchDTO& dto, const std::string& userID,
               std::optional<RowId> video, bool needsBackendSync, std::optional<RowId> collection,
               double now) {
    if (!w.id || w.id->empty())
        w.id = dto.id;
    w.onContinueWatchingList = dto.onContinueWatchingList;
    w.mpxGUID = dto.mpxGUID;
    w.watchDuration = dto.watchDuration;
    w.percentViewed = dto.percentViewed;
    w.dateTimeWatched = parsedDate(dto.dateTimeWatched);
    w.updateTimestamp = parsedDate(dto.updated).value_or(now);
    w.userID = userID;
    w.syncedWithBackend = !needsBackendSync;
    // Without a given video, one is looked up by the record's video id; when that finds nothing,
    // the link the watch already has stays.
    if (video)
        w.video = video;
    else if (dto.videoId)
        if (auto v = c.first<Video>(Filter::of<Video>().eq("id", *dto.videoId)))
            w.video = v->row;
    if (collection)
        w.watchCollection = collection;
}

// A watch is identified by video guid, user and the timestamp of its collection, so one video can
// have a watch in each of several collections. Both callers drop records without a guid first;
// otherwise these would share one key through the placeholder text.
Filter watchKey(const std::optional<std::string>& mpxGUID, const std::string& userID,
                std::optional<double> stamp) {
    Filter f = Filter::of<Watch>().eq("mpxGUID", mpxGUID.value_or("NO-MPX-GUID")).eq("userID", userID);
    f.referenceEq("watchCollection", "timestamp", stamp ? SqlValue(*stamp) : SqlValue());
    return f;
}

} // namespace

// Goes through the list's own filter, so a collection holding only finished or old watches has no
// enabled items.
bool WatchKind::hasEnabledItems(Context& c, const WatchCollection& collection, double now) {
    return !shownItems(c, collection, now).empty();
}

std::vector<Watch> WatchKind::shownItems(Context& c, const WatchCollection& collection, double now) {
    return Watches::watchesForContinueWatchingList(c, collection, now);
}

Watches::Watches(ContentEnvironment& env)
    : m_env(env)
    , m_provider(env) {}

std::vector<Watch> Watches::watchesForContinueWatchingList(Context& c, const WatchCollection& collection,
                                                           double now) {
    auto all = c.fetch<Watch>(Filter::of<Watch>().eq("watchCollection", collection.row));
    const auto stamp = std::to_string(static_cast<std::int64_t>(collection.timestamp.value_or(0)));
    LOG_DEBUG("Found " + std::to_string(all.size()) + " watches before filtering: " + stamp);
    const double cutoff = now - kNinetyDays;
    std::vector<Watch> kept;
    for (const auto& w : all) {
        // A missing percentage counts as 0 and can pass, while a missing date counts as 1970 and
        // falls before the cutoff. The date test is strict: a watch dated exactly 90 days before
        // now is left out.
        const double percent = w.percentViewed.value_or(0), date = w.dateTimeWatched.value_or(0);
        const bool onList = w.onContinueWatchingList.value_or(false);
        if (w.video && percent < Watch::kPercentageWatchedConsideredComplete && date > cutoff && onList) {
            kept.push_back(w);
            continue;
        }
        LOG_DEBUG("Watch for " + w.mpxGUID.value_or("nil") + " id=" + w.id.value_or("nil") +
                  " filtered out: watch.video=" + (w.video ? std::to_string(*w.video) : "nil") +
                  ", onWatchList=false, percentViewed=" + std::to_string(percent) +
                  ", watchDate=" + isoText(date) + ", onContinueWatchList=" + (onList ? "true" : "false"));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Watch& a, const Watch& b) { return a.dateTimeWatched > b.dateTimeWatched; });
    LOG_DEBUG("Have " + std::to_string(kept.size()) + " watches after filtering: " + stamp);
    return kept;
}

std::vector<Watch> Watches::watchesSortedMostRecentFirst(Context& c, const WatchCollection& collection,
                                                         double now) {
    auto list = watchesForContinueWatchingList(c, collection, now);
    std::stable_sort(list.begin(), list.end(), [](const Watch& a, const Watch& b) {
        // An undated watch sorts after a dated one and two undated ones are equal. This keeps the
        // ordering consistent, as the sort requires, and means the dates below are both present
        // when dereferenced.
        if (!a.dateTimeWatched || !b.dateTimeWatched)
            return a.dateTimeWatched.has_value() && !b.dateTimeWatched.has_value();
        return *a.dateTimeWatched > *b.dateTimeWatched;
    });
    return list;
}

Result<WatchDTO> Watches::dtoOf(Context& c, const Watch& watch) {
    auto video = watch.video ? c.get<Video>(*watch.video) : std::nullopt;
    // The id is checked for presence, not content: a watch whose id is an empty string passes, and
    // confirm fills in the server's id.
    if (!watch.id || !video || !watch.percentViewed || !watch.watchDuration || !watch.updateTimestamp ||
        !watch.dateTimeWatched)
        return missingWatchDataError.makeError("Error syncing Watch with backend",
                                               "Watch missing required data");
    WatchDTO dto;
    dto.id = *watch.id;
    dto.percentViewed = *watch.percentViewed;
    dto.mpxGUID = watch.mpxGUID;
    dto.watchDuration = *watch.watchDuration;
    dto.updated = isoText(*watch.updateTimestamp);
    dto.onContinueWatchingList = watch.onContinueWatchingList.value_or(false);
    dto.videoId = video->id;
    dto.dateTimeWatched = isoText(*watch.dateTimeWatched);
    if (video->seasonNumber)
        dto.seasonNumber = parseSignedDecimal(*video->seasonNumber);
    if (video->show)
        if (auto show = c.get<Show>(*video->show)) {
            dto.showId = show->id;
            dto.showName = show->shortTitle;
        }
    return dto;
}

std::vector<Watch> Watches::from(Context& c, const std::vector<WatchDTO>& records, const std::string& userID,
                                 bool needsBackendSync, const WatchCollection& collection, double now) {
    std::vector<Watch> out;
    for (const auto& record : records) {
        if (!record.mpxGUID || record.mpxGUID->empty()) {
            LOG_ERROR("WatchDTO has nil mpxGUID.  Not saving.");
            continue;
        }
        Watch w = findOrCreate<Watch>(c, watchKey(record.mpxGUID, userID, collection.timestamp), false, false,
                                      [&](Watch& watch, Context& cc) {
                                          configure(cc, watch, record, userID, std::nullopt, needsBackendSync,
                                                    collection.row, now);
                                      });
        // A watch left without a video is not returned, and updateWatch and confirm treat an empty
        // result as a failure.
        if (w.video)
            out.push_back(w);
    }
    return out;
}

// The handler runs before the signal is raised and is called without a check, so it must be set.
// syncWithBackend replaces an empty one beforehand; updateWatch expects its caller to pass one.
void Watches::delivered(const Watch& watch, const std::function<void(const Watch&)>& onSuccess) {
    onSuccess(watch);
    m_env.watchUpdated.raise(watch);
}

// On full success onSuccess is called twice: after the local save and again after the upload is
// confirmed. onFailure can therefore follow a first onSuccess when only the upload failed; the
// progress then stays stored as unsynced.
void Watches::updateWatch(const std::optional<UserIdState>& user, const Video& video, double percentViewed,
                          double watchDuration, bool onContinueWatchingList,
                          std::function<void(const Watch&)> onSuccess, FailureHandler onFailure) {
    if (!user) {
        onFailure(unknownUserIDError.makeError(std::nullopt, "Unable to create Watch"));
        return;
    }
    // Only the row goes into the change, which loads the video again in its own context, where it
    // may no longer exist.
    const RowId videoRow = video.row;
    const std::string userID = user->currentID;
    const double now = m_env.now();
    m_provider.performOnCurrentCollection(
        *user,
        [=](WatchCollection& collection, Context& c) {
            CollectionChange change;
            auto v = c.get<Video>(videoRow);
            if (!v) {
                change.error = dataModelError.makeError(std::nullopt, "Unable to retrieve Video in context");
                return change;
            }
            WatchDTO dto;
            // Carries over the id of a watch the user already has for this video, so that one
            // newly made in the current collection starts with the known id.
            if (auto existing = v->watchFor(c, userID))
                dto.id = existing->id.value_or("");
            dto.percentViewed = percentViewed;
            dto.watchDuration = watchDuration;
            dto.onContinueWatchingList = onContinueWatchingList;
            dto.mpxGUID = v->guid;
            dto.videoId = v->id;
            dto.dateTimeWatched = dto.updated = isoText(now);
            // Marked as needing sync; otherwise send would answer from the local copy and not call
            // the server.
            auto stored = from(c, {dto}, userID, true, collection, now);
            if (stored.empty()) {
                change.error = dataModelError.makeError(std::nullopt, "Unable to persist Watch");
                return change;
            }
            Watch w = stored.front();
            // Lets confirm notice later progress. A watch without a revision goes from 0 to 1 and
            // is sent as 1; a further update during the upload makes it 2, so confirm finds 2
            // against 1 and asks for another upload.
            w.revision = w.revision.value_or(0) + 1;
            c.update(w);
            change.changed = true;
            change.item = w.row;
            return change;
        },
        [this, onSuccess, onFailure](Result<CollectionChange> r) {
            // Three failures end here: the store's own error, an error set by the change, and a
            // change that names no item.
            if (!r.ok() || r.value().error || !r.value().item) {
                onFailure(r.ok() && r.value().error ? *r.value().error
                          : r.ok() ? dataModelError.makeError(std::nullopt, "Unable to persist Watch")
                                   : r.error());
                return;
            }
            auto stored = m_env.records().reread<Watch>(*r.value().item);
            if (!stored) {
                onFailure(dataModelError.makeError(std::nullopt, "Unable to fetch watch from main context"));
                return;
            }
            delivered(*stored, onSuccess);
            syncWithBackend(*stored, onSuccess, onFailure);
        });
}

// Travels with one upload from the queue to its confirmation. sentRevision is filled in by send,
// because the watch may still change while the upload waits.
struct Watches::Upload {
    ModelRequest key;
    RowId row;
    std::string userID;
    std::int64_t sentRevision = 0;
};

void Watches::syncWithBackend(const Watch& watch, std::function<void(const Watch&)> onSuccess,
                              FailureHandler onFailure) {
    if (!onSuccess)
        onSuccess = [](const Watch& w) {
            LOG_DEBUG("Successfully synced Watch with backend: " + w.id.value_or(""));
        };
    if (!onFailure)
        onFailure = [this](const AppError& e) {
            AppError error = dataModelError.makeError(std::nullopt, "Error syncing Watch with backend", e);
            LOG_ERROR(error.description());
            m_env.report(error);
        };
    if (!watch.userID) {
        onFailure(missingWatchDataError.makeError("Error syncing Watch with backend",
                                                  "Watch missing required data: userID"));
        return;
    }
    // Only checks that the watch can be sent, so an incomplete one fails before it is queued. This
    // record is not used further; send builds its own.
    auto record = m_env.records().store().read<Result<WatchDTO>>([&](Context& c) { return dtoOf(c, watch); });
    if (!record.ok() || !record.value().ok()) {
        onFailure(record.ok() ? record.value().error() : record.error());
        return;
    }
    auto upload = std::make_shared<Upload>();
    // One upload per user and video at a time; new watches have no server id to tell them apart.
    upload->key = {"Watch",
                   "syncWithBackend(watch:appContext:onSuccess:onFailure:)",
                   {*watch.userID, watch.mpxGUID.value_or("")}};
    upload->row = watch.row;
    upload->userID = *watch.userID;
    auto handler = std::make_shared<ResponseHandler<Watch>>(
        [this, onSuccess, onFailure](const ResponseData<Watch>& r) {
            if (!r.all) {
                onFailure(dataModelError.makeError(std::nullopt, "Unable to persist Watch"));
                return;
            }
            auto stored = m_env.records().reread<Watch>(r.all->row);
            if (!stored) {
                onFailure(dataModelError.makeError(std::nullopt, "Unable to fetch watch from main context"));
                return;
            }
            delivered(*stored, onSuccess);
        },
        onFailure);
    // The handler is answered through the key, so each branch of send has to end in submitResponse
    // or in confirm, which answers through the provider. A new branch that returned without either
    // would leave the caller waiting.
    m_env.watchSyncQueue.queueRequest(upload->key, handler, [this, upload] { send(upload); });
}

void Watches::send(const std::shared_ptr<Upload>& upload) {
    // The watch goes up as it is now, with any progress recorded since the upload was asked for.
    auto current = m_env.records().reread<Watch>(upload->row);
    auto record =
        current
            ? m_env.records().store().read<Result<WatchDTO>>([&](Context& c) { return dtoOf(c, *current); })
            : Result<Result<WatchDTO>>(dataModelError.makeError(std::nullopt, "Unable to persist Watch"));
    if (!record.ok() || !record.value().ok()) {
        m_env.watchSyncQueue.submitResponse(upload->key, std::nullopt,
                                            record.ok() ? record.value().error() : record.error());
        return;
    }
    // Nothing is left to upload, as when an earlier upload has already carried this progress; the
    // handler is answered with the stored watch.
    if (current->isSyncedWithBackend()) {
        m_env.watchSyncQueue.submitResponse(upload->key,
                                            ResponseData<Watch>{current, current, true, true, 0});
        return;
    }
    // Taken from the same copy as the record being sent. Reading it when the answer arrives could
    // pick up a newer revision, and confirm would then treat unsent progress as uploaded.
    upload->sentRevision = current->revision.value_or(0);
    m_env.services().watches->saveWatch(
        record.value().value(), upload->userID, m_env.lifetime().bind([this, upload](Result<WatchDTO> r) {
            if (r.ok())
                confirm(upload, r.value());
            else
                m_env.watchSyncQueue.submitResponse(
                    upload->key, std::nullopt,
                    dataModelError.makeError(std::nullopt, "Unable to sync Watch", r.error()));
        }));
}

void Watches::confirm(const std::shared_ptr<Upload>& upload, const WatchDTO& server) {
    const double now = m_env.now();
    // Names the user the upload was made for, not the one in force now, as the id may have changed
    // while the server was answering.
    m_provider.performOnCurrentCollection(
        UserIdState{upload->userID, std::nullopt, std::nullopt},
        [upload, server, now](WatchCollection& collection, Context& c) {
            CollectionChange change;
            auto w = c.get<Watch>(upload->row);
            // The local watch is gone, so it is made again from the server's answer and marked
            // synced. That needs a guid in the answer and a stored video, or from returns nothing.
            if (!w) {
                auto stored = from(c, {server}, upload->userID, false, collection, now);
                if (stored.empty()) {
                    change.error = dataModelError.makeError(
                        "Unable to create watch from video and response data", "Couldn't save Watch");
                    return change;
                }
                w = stored.front();
            } else if (w->revision.value_or(0) == upload->sentRevision) {
                configure(c, *w, server, upload->userID, w->video, false, w->watchCollection, now);
            } else {
                // Progress recorded during the upload wins; only the server's id is taken.
                if (w->id.value_or("").empty())
                    w->id = server.id;
                // The later update left the watch marked unsynced, so the next send does not stop
                // at its synced check.
                change.uploadAgain = true;
            }
            c.update(*w);
            change.changed = true;
            change.item = w->row;
            return change;
        },
        [this, upload](Result<CollectionChange> r) {
            // A watch returned here goes up again with the default handlers, which log a success
            // and log and report a failure; the first caller's handlers are not passed on.
            if (auto again = m_provider.answerUpload(m_env.watchSyncQueue, upload->key, r, [] {
                    return dataModelError.makeError("Unable to create watch from video and response data",
                                                    "Couldn't get current WatchCollection");
                }))
                syncWithBackend(*again);
        });
}

namespace {

// The record kept for a video: the later watch date wins, a later record wins a tie, and a
// record whose date does not parse loses to any other.
bool replaces(const WatchDTO& candidate, const WatchDTO& kept) {
    const auto keptDate = parsedDate(kept.dateTimeWatched);
    if (!keptDate)
        return true;
    const double reference = 978307200; // 2001-01-01
    // Equal dates make the comparison false and its negation true, so the candidate replaces. A
    // candidate with an unreadable date counts as 2001 and loses to a kept record of 2024.
    return !(*keptDate > parsedDate(candidate.dateTimeWatched).value_or(reference));
}

} // namespace

void Watches::fetchRemote(const std::string& userID, double collectionTimestamp,
                          std::function<void(std::vector<Watch>)> onSuccess, FailureHandler onFailure) {
    // All pages first, so the most recent watch of a video wins across pages and a failure
    // on any page stores nothing.
    auto kept = std::make_shared<std::vector<WatchDTO>>();
    // Maps a video id to its place in kept, across pages. If video 7 took place 0 on the first
    // page, a later record of 7 on the second finds 0 and, when it wins, overwrites that place, so
    // the order of first appearance stays.
    auto index = std::make_shared<std::map<std::string, size_t>>();
    m_env.services().watches->getWatches(
        userID, m_env.lifetime().bind([this, userID, collectionTimestamp, kept, index, onSuccess,
                                       onFailure](Result<ItemsPage<WatchDTO>> page) {
            if (!page.ok()) {
                onFailure(page.error());
                return;
            }
            for (const auto& record : page.value().items) {
                if (!record.videoId)
                    continue;
                if (auto it = index->find(*record.videoId); it == index->end()) {
                    index->emplace(*record.videoId, kept->size());
                    kept->push_back(record);
                } else if (replaces(record, (*kept)[it->second])) {
                    (*kept)[it->second] = record;
                }
            }
            // The callback runs again for the next page, and only the last page goes on to
            // storing.
            if (page.value().hasMore)
                return;
            if (kept->empty()) {
                onSuccess({});
                return;
            }
            // Videos are loaded before the watches are saved, because a video's guid completes a
            // record that lacks one and the save looks the video up by id to link it.
            VideoLoader::continueWatchingVideos(
                m_env, *kept,
                [this, userID, collectionTimestamp, kept, onSuccess](std::vector<Video> videos) {
                    std::vector<WatchDTO> toStore;
                    for (const WatchDTO& keptRecord : *kept) {
                        WatchDTO record = keptRecord;
                        if (!record.mpxGUID || record.mpxGUID->empty()) {
                            auto v = std::find_if(videos.begin(), videos.end(), [&](const Video& video) {
                                return video.id == record.videoId;
                            });
                            // A record still without a guid is dropped, as the guid is part of the
                            // key it would be stored under.
                            if (v == videos.end() || !v->guid || v->guid->empty())
                                continue;
                            record.mpxGUID = v->guid;
                        }
                        toStore.push_back(record);
                    }
                    const double now = m_env.now();
                    m_env.records().saveAll<Watch, WatchDTO>(
                        std::move(toStore),
                        [userID, collectionTimestamp](const WatchDTO& dto) {
                            return watchKey(dto.mpxGUID, userID, collectionTimestamp);
                        },
                        [userID, now](const WatchDTO& dto, Watch& w, Context& c) {
                            std::optional<RowId> video;
                            if (dto.videoId)
                                if (auto v = c.first<Video>(Filter::of<Video>().eq("id", *dto.videoId)))
                                    video = v->row;
                            // Stored as synced, since the values came from the server. No
                            // collection is passed, so this step leaves the watch's link to one as
                            // it is.
                            configure(c, w, dto, userID, video, false, std::nullopt, now);
                        },
                        [onSuccess](Result<std::vector<Watch>> saved) {
                            // A failed save arrives as an empty list through onSuccess; onFailure
                            // covers the fetching of pages and the loading of videos.
                            onSuccess(saved.ok() ? std::move(saved).value() : std::vector<Watch>{});
                        },
                        &m_env);
                },
                onFailure);
        }));
}

} // namespace ostrel
