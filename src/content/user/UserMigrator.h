#pragma once

#include "foundation/Result.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

enum class MigrationStatus { NotStarted, Failed, Completed };
std::string_view rawValue(MigrationStatus status);
std::optional<MigrationStatus> migrationStatusFromRaw(std::string_view raw);

/// Carries a viewer's favourites and watches over when the content API user id changes.
///
/// Remote: asks the content API to move the favourites of one id to another, once per pair;
/// unfinished pairs are retried when the app becomes active. Local: a queued migration runs
/// its migration once the remote fetches of the target id have found neither favourites nor
/// watches, and its fallback as soon as either found some, either failed, or the wait ran out.
class UserMigrator : public QObject {
public:
    using MigrateFavorites =
        std::function<void(const std::string& from, const std::string& to, Completion<void>)>;
    using ReportError = std::function<void(const AppError&)>;

    UserMigrator(UserDefaults& defaults, Clock& clock, MigrateFavorites migrateFavorites,
                 ReportError reportError, QObject* parent = nullptr);

    void recordRemoteFavoriteFetchResult(const std::string& userID, bool hasItems);
    void recordRemoteWatchFetchResult(const std::string& userID, bool hasItems);
    /// A remote fetch for the id failed: nothing is recorded, and waiting migrations of that
    /// id take their fallback rather than wait for a result that is not coming.
    void recordRemoteFetchFailure(const std::string& userID);

    void queueLocalMigration(const std::string& targetUserID, std::function<void()> migrationOperation,
                             std::function<void()> fallbackOperation, int maxWaitMsec = 30000);

    void performRemoteMigration(const std::string& from, const std::string& to);
    void resumeIncompleteMigrations();

    std::optional<MigrationStatus> migrationStatus(const std::string& from, const std::string& to) const;
    static std::string pairKey(const std::string& from, const std::string& to) { return from + "->" + to; }

    static constexpr const char* kFavoriteResultsKey = "remoteFavoriteFetchResults";
    static constexpr const char* kWatchResultsKey = "remoteWatchFetchResults";
    static constexpr const char* kStatusKey = "vornUserMigrationStatus";

private:
    struct LocalMigration {
        int serial;
        std::string targetUserID;
        std::function<void()> migrationOperation;
        std::function<void()> fallbackOperation;
        std::shared_ptr<TimerHandle> timeout;
    };
    struct State {
        std::string oldUserID, newUserID;
        MigrationStatus status;
    };

    std::map<std::string, bool> results(const char* key) const;
    void record(const char* key, const std::string& userID, bool hasItems);
    void processLocalMigrationQueue();
    void takeFallback(const std::function<bool(const LocalMigration&)>& which);
    std::map<std::string, State> migrationStates() const;
    void setMigrationStatus(MigrationStatus status, const std::string& from, const std::string& to);

    UserDefaults& m_defaults;
    Clock& m_clock;
    MigrateFavorites m_migrateFavorites;
    ReportError m_reportError;
    std::vector<LocalMigration> m_queue;
    int m_nextSerial = 0;
};

} // namespace ostrel
