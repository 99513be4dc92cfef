/*
 * Keeps GET answers as files and serves them until they expire. read builds the request, derives
 * its key and tries load; on a miss it asks the connector, stores the answer through storeEntry
 * and then passes it on. storeEntry, load and purgeFolder share one file layout that begins with
 * the expiry time, so a change to it must be made in all three. Work that may run later captures
 * copies of the folder and the time-to-live, not the cache object.
 */
#include "api/ResponseCache.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThreadPool>
#include <QTimer>

#include <cstring>

namespace ostrel {

std::string APIResponse::description() const {
    // The time is converted to UTC first because the "+0000" in the pattern is fixed text, not a
    // computed offset.
    return "url=>>>" + request.url.toString(QUrl::FullyEncoded).toStdString() +
           "<<<,HTTP status=" + std::to_string(response.status) +
           ", isFromCache=" + (isFromCache ? "true" : "false") + ", created=" +
           createdTimestamp.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")).toStdString();
}

// m_folder is built from m_name, not from the parameter, which has been moved from by then. This
// needs m_name to stay declared before m_folder.
ResponseCache::ResponseCache(QString name, const QString& cachesFolder, double timeToLiveSecs)
    : m_name(std::move(name))
    , m_folder(QDir(cachesFolder).filePath(m_name))
    , m_timeToLive(timeToLiveSecs) {
    QDir dir(m_folder);
    // mkpath also succeeds when the folder is already there, so a later launch takes over the
    // existing entries.
    m_usable = dir.mkpath(QStringLiteral(".")) && QFileInfo(m_folder).isWritable();
    if (m_usable)
        LOG_INFO("Created response cache " + m_name.toStdString() + " with TTL " +
                 std::to_string(qint64(timeToLiveSecs)));
    else
        LOG_ERROR("Response cache " + m_name.toStdString() + " cannot be used in " + m_folder.toStdString() +
                  "; answering uncached");
}

std::string ResponseCache::keyFor(const HttpRequest& request) {
    // Method and encoded URL are all that tell two requests apart here; requests that differ in
    // headers alone share an entry.
    const QByteArray text = QByteArray(methodName(request.method).data()) + ' ' + request.url.toEncoded();
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
    qint64 value = 0;
    // Takes the first 8 of the digest's 32 bytes as a signed number, so a file name may start with
    // a minus sign.
    std::memcpy(&value, digest.constData(), sizeof value);
    return std::to_string(value);
}

std::optional<APIResponse> ResponseCache::load(const std::string& key, const HttpRequest& request) const {
    QFile file(m_folder + QLatin1Char('/') + QString::fromStdString(key));
    if (!m_usable || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    qint64 expiry = 0;
    qint32 status = 0, headerCount = 0;
    in >> expiry >> status >> headerCount;
    // An entry whose expiry equals the present millisecond is already expired. The limits on the
    // header count keep a damaged file from driving a huge loop below.
    if (in.status() != QDataStream::Ok || expiry <= QDateTime::currentMSecsSinceEpoch() || headerCount < 0 ||
        headerCount > 1000)
        return std::nullopt;
    // createdTimestamp keeps its default, the moment of loading, as the file records an expiry but
    // no creation time.
    APIResponse r;
    r.isFromCache = true;
    r.request = request;
    r.key = key;
    r.response.status = status;
    for (qint32 i = 0; i < headerCount; ++i) {
        QByteArray name, value;
        in >> name >> value;
        r.response.headers.set(name.toStdString(), value.toStdString());
    }
    in >> r.data;
    // A stream keeps its first error, so this one check covers the headers and the body: a file
    // cut short anywhere counts as a miss.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return r;
}

namespace {
// A free function, so that the network callback in read can store an answer without touching the
// cache object, which may be gone by then.
void storeEntry(const QString& folder, double timeToLive, const std::string& key,
                const HttpResponseHead& head, const QByteArray& body) {
    QSaveFile file(folder + QLatin1Char('/') + QString::fromStdString(key));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    // The expiry is absolute, in milliseconds: a time-to-live of 1.5 seconds adds 1500 to the
    // present time. The header count must match the pairs written next, since load reads exactly
    // that many.
    out << qint64(QDateTime::currentMSecsSinceEpoch() + qint64(timeToLive * 1000)) << qint32(head.status)
        << qint32(head.headers.size());
    for (const auto& [name, value] : head.headers.lines())
        out << QByteArray::fromStdString(name) << QByteArray::fromStdString(value);
    out << body;
    // QSaveFile puts the new file in place here; leaving without commit would discard it and keep
    // the previous entry.
    file.commit();
}

void purgeFolder(const QString& name, const QString& folder) {
    LOG_INFO("Started purging cache " + name.toStdString());
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + QLatin1Char('/') + name);
        // Zero stands for an expiry that could not be read, so a file that will not open or is too
        // short for one is treated as expired and removal is tried.
        qint64 expiry = 0;
        if (file.open(QIODevice::ReadOnly)) {
            QDataStream in(&file);
            in >> expiry;
        }
        if (expiry <= QDateTime::currentMSecsSinceEpoch())
            QFile::remove(file.fileName());
    }
    LOG_INFO("Finished purging cache " + name.toStdString());
}
} // namespace

void ResponseCache::store(const std::string& key, const HttpResponseHead& head,
                          const QByteArray& body) const {
    if (m_usable)
        storeEntry(m_folder, m_timeToLive, key, head, body);
}

void ResponseCache::remove(const std::string& key) const {
    if (m_usable)
        QFile::remove(m_folder + QLatin1Char('/') + QString::fromStdString(key));
}

// A hit calls onSuccess on the caller's thread before read returns, while a miss answers through
// the connector's callbacks. Callers must cope with both.
void ResponseCache::read(const ApiConnector& connector, const std::string& tag, const QUrl& url,
                         const Json* params, std::function<void(APIResponse)> onSuccess,
                         Failure onFailure) const {
    auto built = ApiConnector::buildURLRequest(url, HttpMethod::get, {}, params, std::nullopt);
    if (!built) {
        onFailure(AllErrorDefinitions::serviceAPIError.makeError(std::nullopt, {}, built.error()),
                  std::nullopt);
        return;
    }
    const HttpRequest request = built.value();
    const std::string key = keyFor(request);
    const std::string shown = request.url.toString(QUrl::FullyEncoded).toStdString();
    if (auto hit = load(key, request)) {
        LOG_DEBUG("Cache hit for tag=" + tag + ", key=" + key + ", request: " + shown);
        onSuccess(std::move(*hit));
        return;
    }
    LOG_DEBUG("Cache miss for tag=" + tag + ", key=" + key + ", request: " + shown);
    // An empty folder name tells the callback not to store, which spares it from reading m_usable.
    const QString folder = m_usable ? m_folder : QString();
    const double ttl = m_timeToLive;
    connector.sendRaw(
        request,
        [folder, ttl, key, request, onSuccess](const HttpExchange& ex) {
            // Both response and data are dereferenced unchecked, so sendRaw must supply them on
            // success. The status is not examined here before the answer is stored.
            APIResponse r{false, request, *ex.response, *ex.data, QDateTime::currentDateTimeUtc(), key};
            if (!folder.isEmpty())
                storeEntry(folder, ttl, key, r.response, r.data);
            // Comes after the store, so a receiver that finds the answer unusable can pass its key
            // to remove and the entry is there to delete.
            onSuccess(std::move(r));
        },
        [onFailure](const HttpExchange& ex) { onFailure(std::nullopt, ex); });
}

void ResponseCache::purgeNow() const {
    if (m_usable)
        purgeFolder(m_name, m_folder);
}

void ResponseCache::purge(double delaySecs) const {
    if (!m_usable)
        return;
    const QString name = m_name;
    const QString folder = m_folder;
    // A timer on the GUI thread, then the work on a worker: no thread waits for it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [name, folder, delaySecs] {
            // The default of 300 seconds becomes 300000 milliseconds. With the application object
            // as context, the timer is dropped if that object goes first.
            QTimer::singleShot(int(delaySecs * 1000), QCoreApplication::instance(), [name, folder] {
                QThreadPool::globalInstance()->start([name, folder] { purgeFolder(name, folder); });
            });
        },
        Qt::QueuedConnection);
}

} // namespace ostrel
