/*
 * Decides when data held under one user id may move to another, and keeps the outcome in the user
 * defaults. Fetch results are written there first and the queue of local migrations is then judged
 * by what is read back, so recording has to come before processing. Remote migrations run apart
 * from that queue: their status is stored per pair of ids before the request and again after its
 * answer, so a later resume can find pairs that did not complete.
 */
#include "content/user/UserMigrator.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace ostrel {

// These texts are what setMigrationStatus stores. Renaming one makes entries stored under the old
// text unreadable, and migrationStates then skips them.
std::string_view rawValue(MigrationStatus status) {
    switch (status) {
    case MigrationStatus::NotStarted:
        return "NotStarted";
    case MigrationStatus::Failed:
        return "Failed";
    case MigrationStatus::Completed:
        break;
    }
    return "Completed";
}

std::optional<MigrationStatus> migrationStatusFromRaw(std::string_view raw) {
    for (auto s : {MigrationStatus::NotStarted, MigrationStatus::Failed, MigrationStatus::Completed})
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

UserMigrator::UserMigrator(UserDefaults& defaults, Clock& clock, MigrateFavorites migrateFavorites,
                           ReportError reportError, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_migrateFavorites(std::move(migrateFavorites))
    , m_reportError(std::move(reportError)) {}

std::map<std::string, bool> UserMigrator::results(const char* key) const {
    std::map<std::string, bool> out;
    const auto stored = m_defaults.json(key);
    if (!stored || !stored->is_object())
        return out;
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        if (!it.value().is_boolean())
            return {}; // one value of another kind spoils the whole dictionary
        out[it.key()] = it.value().get<bool>();
    }
    return out;
}

void UserMigrator::record(const char* key, const std::string& userID, bool hasItems) {
    auto current = results(key);
    // A stored true is final: {A: true} stays when a later fetch for A finds nothing, while {A:
    // false} turns true once items are found.
    if (auto it = current.find(userID); it == current.end() || !it->second) {
        current[userID] = hasItems;
        m_defaults.setJson(key, nlohmann::json(current));
        m_defaults.synchronize();
    }
    processLocalMigrationQueue();
}

void UserMigrator::recordRemoteFavoriteFetchResult(const std::string& userID, bool hasItems) {
    record(kFavoriteResultsKey, userID, hasItems);
}

void UserMigrator::recordRemoteWatchFetchResult(const std::string& userID, bool hasItems) {
    record(kWatchResultsKey, userID, hasItems);
}

void UserMigrator::recordRemoteFetchFailure(const std::string& userID) {
    takeFallback([&](const LocalMigration& m) { return m.targetUserID == userID; });
}

void UserMigrator::queueLocalMigration(const std::string& targetUserID,
                                       std::function<void()> migrationOperation,
                                       std::function<void()> fallbackOperation, int maxWaitMsec) {
    // The timer finds its entry by serial, since entries move between vectors and several may
    // share one target id.
    const int serial = m_nextSerial++;
    auto timeout = std::shared_ptr<TimerHandle>(m_clock.after(maxWaitMsec, this, [this, serial] {
        takeFallback([serial](const LocalMigration& m) { return m.serial == serial; });
    }));
    m_queue.push_back(
        {serial, targetUserID, std::move(migrationOperation), std::move(fallbackOperation), timeout});
    // Results stored earlier may already decide the entry, and then one of its operations runs
    // before this call returns.
    processLocalMigrationQueue();
}

void UserMigrator::takeFallback(const std::function<bool(const LocalMigration&)>& which) {
    std::vector<LocalMigration> chosen, kept;
    for (auto& m : m_queue)
        (which(m) ? chosen : kept).push_back(std::move(m));
    // The queue is put back before a fallback runs, so a migration queued by that fallback joins
    // the remaining entries instead of being overwritten.
    m_queue = std::move(kept);
    for (auto& m : chosen) {
        m.timeout->cancel();
        m.fallbackOperation();
    }
}

void UserMigrator::processLocalMigrationQueue() {
    // Entries are taken out first, so an operation that queues more, and thereby re-enters this
    // method, cannot run a pending entry a second time.
    std::vector<LocalMigration> pending = std::move(m_queue);
    m_queue.clear();
    std::vector<LocalMigration> kept;
    for (auto& m : pending) {
        // Read again for each entry, as an operation run for an earlier one may have recorded a
        // result.
        const auto favorites = results(kFavoriteResultsKey), watches = results(kWatchResultsKey);
        const auto f = favorites.find(m.targetUserID), w = watches.find(m.targetUserID);
        const bool favoritesFound = f != favorites.end() && f->second,
                   watchesFound = w != watches.end() && w->second;
        // For target B, favourites {B: false} without a watches entry keeps waiting; watches {B:
        // false} then runs the migration and {B: true} the fallback. One true is enough, even
        // while the other result is missing.
        if (favoritesFound || watchesFound) {
            m.timeout->cancel();
            m.fallbackOperation();
        } else if (f == favorites.end() || w == watches.end()) {
            kept.push_back(std::move(m));
        } else {
            m.timeout->cancel();
            m.migrationOperation();
        }
    }
    // Operations run above may have queued more; keep those behind the ones still waiting.
    kept.insert(kept.end(), std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
    m_queue = std::move(kept);
}

std::map<std::string, UserMigrator::State> UserMigrator::migrationStates() const {
    std::map<std::string, State> out;
    const auto stored = m_defaults.json(kStatusKey);
    if (!stored || !stored->is_object())
        return out;
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        const auto& json = it.value();
        // Malformed entries are skipped one by one, unlike in results. The next write by
        // setMigrationStatus rebuilds the dictionary from this map and so drops them from the
        // defaults.
        if (!json.is_object())
            continue;
        const auto oldID = json.find("oldUserID"), newID = json.find("newUserID"),
                   status = json.find("migrationStatus");
        if (oldID == json.end() || newID == json.end() || status == json.end() || !oldID->is_string() ||
            !newID->is_string() || !status->is_string())
            continue;
        if (auto s = migrationStatusFromRaw(status->get<std::string>()))
            out[it.key()] = {oldID->get<std::string>(), newID->get<std::string>(), *s};
    }
    return out;
}

std::optional<MigrationStatus> UserMigrator::migrationStatus(const std::string& from,
                                                             const std::string& to) const {
    const auto states = migrationStates();
    if (auto it = states.find(pairKey(from, to)); it != states.end())
        return it->second.status;
    return std::nullopt;
}

void UserMigrator::setMigrationStatus(MigrationStatus status, const std::string& from,
                                      const std::string& to) {
    auto states = migrationStates();
    // A pair not stored yet is created here with empty ids and NotStarted, so it passes the check
    // for a final status.
    auto& state = states[pairKey(from, to)];
    if (state.status == MigrationStatus::Completed && !state.oldUserID.empty())
        return; // final: a late failure of a second request must not undo it
    state = {from, to, status};
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, s] : states)
        stored[key] = {
            {"oldUserID", s.oldUserID}, {"newUserID", s.newUserID}, {"migrationStatus", rawValue(s.status)}};
    m_defaults.setJson(kStatusKey, stored);
    m_defaults.synchronize();
}

void UserMigrator::performRemoteMigration(const std::string& from, const std::string& to) {
    const auto status = migrationStatus(from, to);
    if (status == MigrationStatus::Completed)
        return;
    // Stored before the request goes out, so a pair whose answer never arrives is still found by
    // resumeIncompleteMigrations. A pair marked Failed keeps that status during its retry.
    if (!status)
        setMigrationStatus(MigrationStatus::NotStarted, from, to);
    // The answer may come after the migrator is gone. The guarded pointer then skips the status
    // update, while the copied report function still passes on a failure.
    QPointer<UserMigrator> self(this);
    m_migrateFavorites(from, to, [self, from, to, report = m_reportError](Result<void> r) {
        if (r.ok()) {
            LOG_DEBUG("Succeeded in migrating remote Favorites from " + from + " to " + to);
            if (self)
                self->setMigrationStatus(MigrationStatus::Completed, from, to);
            return;
        }
        if (report)
            report(AllErrorDefinitions::serviceAPIError.makeError(
                "Failed migrating remote Favorites from " + from + " to " + to, {}, r.error()));
        if (self)
            self->setMigrationStatus(MigrationStatus::Failed, from, to);
    });
}

void UserMigrator::resumeIncompleteMigrations() {
    // Loops over a copy read from the defaults, so status writes made by these requests do not
    // disturb the iteration.
    for (const auto& [key, state] : migrationStates())
        if (state.status != MigrationStatus::Completed)
            performRemoteMigration(state.oldUserID, state.newUserID);
}

} // namespace ostrel
