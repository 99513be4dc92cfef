#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

class Clock;
class ContentRuntime;
class Favorites;
class Records;
class Watches;

/// What replacing the store works with.
struct StoreResetParts {
    Records& records;
    Favorites& favorites;
    Watches& watches;
    Clock& clock;
    /// Replaces the store (every kept model then loads again, see `storeDidReset`).
    std::function<void()> reset;
};
StoreResetParts storeResetParts(ContentRuntime& content, Clock& clock);

/// Replaces the store with a fresh one without losing what the viewer changed: the favourites
/// and watches that have not reached the content API are sent first, and only once each has
/// arrived is the store replaced. An upload that fails, or does not answer within 30 s, keeps the
/// store; `done` then hears why. `beforeReset` runs right before the store is replaced (a new
/// content API address, which the uploads must not reach). Nothing happens after `receiver` has gone.
void resetStoreAfterPendingUploads(StoreResetParts parts, QObject* receiver,
                                   std::function<void(std::optional<QString> kept)> done,
                                   std::function<void()> beforeReset = {});

} // namespace ostrel
