/*
 * Turns the player's progress reports into stored watches and answers where an episode should
 * resume. A report passes the filters in record, may wait for the user id to settle, and then has
 * its video looked up by guid before the watches service gets the update. The steps that come back
 * to the recorder later hold a lifetime token, because it may be gone by then.
 */
#include "app/StoreWatchRecorder.h"

#include "account/AuthenticationManager.h"
#include "content/ContentEnvironment.h"
#include "content/load/VideoLoader.h"
#include "content/model/UserRecords.h"
#include "content/user/UserIdManager.h"
#include "content/user/Watches.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"

namespace ostrel {

namespace {
constexpr const char* kFullEpisode = "Full Episode";
}

StoreWatchRecorder::StoreWatchRecorder(Parts parts)
    : m_parts(std::move(parts)) {}

// The callback runs only on a success answer from the watches service: a report that is filtered
// out, lacks a user or finds no video ends without it.
void StoreWatchRecorder::record(const WatchReport& report, std::function<void()> recorded) {
    const std::optional<UserIdState> user = m_parts.user();
    if (!user) {
        LOG_ERROR("Failed to add watch because userID is unknown");
        return;
    }
    // Counted ahead of the filters below, so a clip or a report without a share counts too, while
    // one without a user does not.
    if (m_parts.trialWatch)
        m_parts.trialWatch(TrialWatch{report.guid, report.title, report.showTitle, report.position,
                                      report.duration, report.free});
    // Continue watching keeps full episodes only, and only once they are worth resuming.
    if (report.type != kFullEpisode || !report.share)
        return;
    // The minimum is tested on the normalised share, and that same value is stored.
    const double share = Watch::normalizedPercentViewed(*report.share);
    if (!Watch::meetsMinimumForTracking(share))
        return;
    const LifetimeGuard::Token alive = m_lifetime.token();
    // Progress made as a profile signs out is the signed-out viewer's, as a favourite marked then is.
    auto store = [this, alive, guid = report.guid, share, position = report.position,
                  recorded](const std::optional<UserIdState>& user) {
        if (!alive.alive())
            return;
        // The id may have changed or gone while the work waited, so the parameter is used here and
        // not the id read at the start.
        if (user)
            storeWatch(*user, guid, share, position, recorded);
    };
    if (m_parts.whenSettled)
        m_parts.whenSettled(std::move(store));
    else
        store(user);
}

void StoreWatchRecorder::storeWatch(const UserIdState& user, const std::string& guid, double share,
                                    double position, const std::function<void()>& recorded) {
    const LifetimeGuard::Token alive = m_lifetime.token();
    VideoLoader::videoForGuid(
        m_parts.env, guid,
        [this, alive, user, share, position, recorded](const Video& video) {
            if (!alive.alive())
                return;
            // The watches service answers after the commit and again once uploaded.
            m_parts.watches.updateWatch(
                user, video, share, position, true, firstAnswer([recorded](const Watch& watch) {
                    LOG_DEBUG("Added watch with watchDTO=" + watch.mpxGUID.value_or("") + " at " +
                              std::to_string(watch.percentViewed.value_or(0)));
                    if (recorded)
                        recorded();
                }),
                [](const AppError& error) {
                    LOG_DEBUG("Failed to add watch with error=" + error.description());
                });
        },
        [guid](const AppError& error) {
            LOG_DEBUG("Failed to add watch: no video " + guid + ": " + error.description());
        });
}

// Takes the first video with this guid whose watch is partly viewed and has a duration above zero;
// a stored position of 0 gives nothing, just as a missing watch does.
std::optional<double> StoreWatchRecorder::resumePosition(const std::string& guid) const {
    const std::optional<UserIdState> user = m_parts.user();
    if (!user)
        return std::nullopt;
    auto seconds =
        m_parts.env.records().store().read<std::optional<double>>([&](Context& c) -> std::optional<double> {
            for (const Video& video : c.fetch<Video>(Filter::of<Video>().eq("guid", guid))) {
                const auto watch = video.watchFor(c, user->currentID);
                // A finished episode starts again from the beginning.
                if (watch && Watch::isPartiallyWatched(watch->percentViewed) && watch->watchDuration &&
                    *watch->watchDuration > 0)
                    return watch->watchDuration;
            }
            return std::nullopt;
        });
    // A failed read looks the same to the caller as having nothing to resume.
    return seconds.ok() ? seconds.value() : std::nullopt;
}

} // namespace ostrel
