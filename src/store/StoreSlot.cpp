#include "store/StoreSlot.h"

#include "foundation/Log.h"

#include <QDir>

namespace ostrel {

namespace {

const ErrorDefinition kDataModelError{ErrorCode::dataModelError, "Data Model error", false};

void bumpStoreNumber(QSettings& settings) {
    settings.setValue(kDataStoreNumberKey, dataStoreNumber(settings) + 1);
    settings.sync();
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

int dataStoreNumber(QSettings& settings) {
    return settings.value(kDataStoreNumberKey, 0).toInt();
}

std::shared_ptr<DataStore> createDataStore(const StoreEnvironment& env, const Schema& schema) {
    QSettings& settings = *env.settings;
    for (int attempt = 1; attempt <= env.creationRetries; ++attempt) {
        LOG_DEBUG("Attempting to create datastore-" + std::to_string(dataStoreNumber(settings)));
        const QString path = QDir(env.folder).filePath(dataStoreName(dataStoreNumber(settings)) + ".sqlite");
        auto opened = DataStore::openFile(path, schema);
        if (opened.ok())
            return opened.value();
        bumpStoreNumber(settings);
        AppError error = kDataModelError.makeError(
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
    report(env, kDataModelError.makeError("Unable to create in-memory datastore", {}, memory.error()));
    qFatal("Unable to create CoreData storage");
}

void StoreSlot::reset(const StoreEnvironment& env, const Schema& schema) {
    if (auto removed = m_store->removeFiles(); !removed.ok()) {
        AppError error = kDataModelError.makeError(
            "Unable to delete datastore",
            "Attemped to delete datastore: " + m_store->description().toStdString(), removed.error());
        LOG_ERROR(error.description());
    }
    bumpStoreNumber(*env.settings);
    m_store = createDataStore(env, schema);
}

} // namespace ostrel
