/*
 * Sends the favourites and watches still marked unsynced, then either replaces the store or keeps
 * it and says why. One shared round, held by the timer and by the callbacks of the uploads, counts
 * the answers; the last answer or the timeout, whichever comes first, ends it. With nothing to
 * send it ends at once, before the call returns.
 */
#include "app/StoreReset.h"

#include "content/ContentRuntime.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QPointer>

#include <memory>

namespace ostrel {

namespace {

/// One round of uploads: counts the answers, and ends once, when the last has come or the time is up.
struct PendingUploads {
    std::function<void()> reset;
    std::function<void(std::optional<QString>)> done;
    std::function<void()> beforeReset;
    int waiting = 0;
    int failed = 0;
    bool finished = false;
    std::unique_ptr<TimerHandle> timeout;

    // An answer that comes after the round has ended, say at 31 s, changes nothing, because the
    // outcome has already been told.
    void answered(bool ok) {
        if (finished)
            return;
        --waiting;
        if (!ok)
            ++failed;
        if (waiting == 0)
            finish(false);
    }
    void finish(bool timedOut) {
        if (finished)
            return;
        // Set before the callbacks run, so that an answer arriving from inside them cannot end the
        // round twice.
        finished = true;
        timeout.reset();
        if (failed > 0 || timedOut) {
            // On a timeout the silent uploads count as kept too: of five, with three arrived, one
            // failed and one silent, waiting is 1 and failed is 1, so 2 are reported. Without a
            // timeout waiting is already 0.
            const int kept = timedOut ? waiting + failed : failed;
            LOG_ERROR("The store was kept: " + std::to_string(kept) +
                      " favourites or watches have not reached the server");
            done(QStringLiteral(
                     "The cache was kept: %1 favourites or watches have not reached the server yet.")
                     .arg(kept));
            return;
        }
        if (beforeReset)
            beforeReset();
        reset();
        done(std::nullopt);
    }
};

constexpr int kUploadTimeoutMsec = 30000;

} // namespace

StoreResetParts storeResetParts(ContentRuntime& content, Clock& clock) {
    return StoreResetParts{content.environment().records(), content.favorites(), content.watches(), clock,
                           [&content] { content.resetStore(); }};
}

void resetStoreAfterPendingUploads(StoreResetParts parts, QObject* receiver,
                                   std::function<void(std::optional<QString> kept)> done,
                                   std::function<void()> beforeReset) {
    const Filter unsynced = Filter::of<Favorite>().eq("syncedWithBackend", std::int64_t(0));
    const auto favorites = parts.records.read<Favorite>(unsynced);
    const auto watches =
        parts.records.read<Watch>(Filter::of<Watch>().eq("syncedWithBackend", std::int64_t(0)));
    auto round = std::make_shared<PendingUploads>();
    round->reset = std::move(parts.reset);
    round->done = std::move(done);
    round->beforeReset = std::move(beforeReset);
    // The full count stands before the first upload starts; counting up in the loops would let an
    // early answer bring it to zero and replace the store with uploads still to send.
    round->waiting = static_cast<int>(favorites.size() + watches.size());
    LOG_INFO("Sending " + std::to_string(round->waiting) +
             " favourites and watches before the store is replaced");
    if (round->waiting == 0) {
        round->finish(false);
        return;
    }
    QPointer<QObject> alive(receiver);
    auto answer = [round, alive](bool ok) {
        if (alive)
            round->answered(ok);
    };
    // Started before the uploads, so that a round which ends while they are being sent has its
    // timer to drop.
    round->timeout = parts.clock.after(kUploadTimeoutMsec, receiver, [round] { round->finish(true); });
    for (const Favorite& favorite : favorites)
        parts.favorites.syncWithBackend(
            favorite, [answer](const Favorite&) { answer(true); },
            [answer](const AppError&) { answer(false); });
    for (const Watch& watch : watches)
        parts.watches.syncWithBackend(
            watch, [answer](const Watch&) { answer(true); }, [answer](const AppError&) { answer(false); });
}

} // namespace ostrel
