#pragma once

#include "store/DataStore.h"

#include "platform/UserDefaults.h"

#include <QString>

#include <functional>
#include <memory>

namespace ostrel {

/// What creating or resetting the store needs from the app.
struct StoreEnvironment {
    QString folder;                   ///< where store files live
    UserDefaults* defaults = nullptr; ///< where the store number is kept
    int creationRetries = 3;          ///< data_store_creation_retries
    std::function<void(const AppError&)> reportError;
    std::function<void()> showLowDiskSpaceAlert;
};

/// The store number key and the store's name on disk.
inline constexpr const char* kDataStoreNumberKey = "DataStoreNumberUserDefaultsKey";
QString dataStoreName(int number);
int dataStoreNumber(const UserDefaults& defaults);

/// Opens the store named by the current store number. A store that cannot be opened
/// (corrupt, locked, unwritable, another model) is left where it is and the next number is
/// tried; after the last attempt the app runs on a store in memory.
std::shared_ptr<DataStore> createDataStore(const StoreEnvironment& env, const Schema& schema);

/// The app's current store. Users keep the shared pointer they took, so a reset never
/// pulls a store from under a write in flight.
class StoreSlot {
public:
    explicit StoreSlot(std::shared_ptr<DataStore> store)
        : m_store(std::move(store)) {}
    const std::shared_ptr<DataStore>& current() const { return m_store; }
    DataStore& operator*() const { return *m_store; }
    DataStore* operator->() const { return m_store.get(); }

    /// Removes the current store's files, moves to the next store number and opens a fresh store.
    void reset(const StoreEnvironment& env, const Schema& schema);

private:
    std::shared_ptr<DataStore> m_store;
};

} // namespace ostrel
