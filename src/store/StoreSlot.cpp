/*
 * Picks which numbered store file the app works on; the number in the user defaults is the one
 * state shared by all functions here. A failed open and a reset both raise it, so the next open
 * goes to a new file name. Creation either returns a store or ends the app through qFatal, so it
 * has no failure result for callers to handle.
 */
#include "store/StoreSlot.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <QDir>

namespace ostrel {

namespace {

void bumpStoreNumber(UserDefaults& defaults) {
    defaults.setInteger(kDataStoreNumberKey, dataStoreNumber(defaults) + 1);
    defaults.synchronize();
}

void report(const StoreEnvironment& env, const AppError& error) {
    if (env.reportError)
        env.reportError(error);
    LOG_ERROR(error.description());
}

} // namespace

QString dataStoreName(int number) {
    return QStringLiteral("ostrel-portal-datastore-") + QString::number(number);
}

// With nothing saved the number is 0, so a first run opens ostrel-portal-datastore-0.sqlite.
int dataStoreNumber(const UserDefaults& defaults) {
    return static_cast<int>(defaults.integer(kDataStoreNumberKey).value_or(0));
}

std::shared_ptr<DataStore> createDataStore(const StoreEnvironment& env, const Schema& schema) {
    UserDefaults& settings = *env.defaults;
    for (int attempt = 1; attempt <= env.creationRetries; ++attempt) {
        LOG_DEBUG("Attempting to create datastore-" + std::to_string(dataStoreNumber(settings)));
        const QString path = QDir(env.folder).filePath(dataStoreName(dataStoreNumber(settings)) + ".sqlite");
        auto opened = DataStore::openFile(path, schema);
        if (opened.ok())
            return opened.value();
        // Runs after the last failure too: from 4 with three attempts, 4, 5 and 6 are tried and 7
        // stays saved, so a later call starts on an untried name.
        bumpStoreNumber(settings);
        AppError error = AllErrorDefinitions::dataModelError.makeError(
            "Unable to create CoreDataStore",
            "Unable to create CoreDataStore, attempt " + std::to_string(attempt), opened.error());
        report(env, error);
    }
    if (env.showLowDiskSpaceAlert)
        env.showLowDiskSpaceAlert();
    LOG_DEBUG("Attempting to create in-memory datastore");
    auto memory = DataStore::openMemory(schema);
    if (memory.ok())
        return memory.value();
    report(env, AllErrorDefinitions::dataModelError.makeError("Unable to create in-memory datastore", {},
                                                              memory.error()));
    qFatal("Unable to create CoreData storage");
}

void StoreSlot::reset(const StoreEnvironment& env, const Schema& schema) {
    if (auto removed = m_store->removeFiles(); !removed.ok()) {
        AppError error = AllErrorDefinitions::dataModelError.makeError(
            "Unable to delete datastore",
            "Attemped to delete datastore: " + m_store->description().toStdString(), removed.error());
        LOG_ERROR(error.description());
    }
    // Needed even when the removal failed: the fresh store then gets a new name and does not
    // reopen the files left behind.
    bumpStoreNumber(*env.defaults);
    m_store = createDataStore(env, schema);
}

} // namespace ostrel
