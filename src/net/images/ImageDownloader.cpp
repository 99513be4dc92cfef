#include "net/images/ImageDownloader.h"

#include "net/images/ImageDecoder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent>

namespace ostrel {
namespace {

const ErrorDefinition& imageError() {
    static const ErrorDefinition definition{ErrorCode::serviceOther, "Image download error", true};
    return definition;
}

ImageDownloader* g_shared = nullptr;

} // namespace

struct ImageDownloader::Fetch : ImageRequest, std::enable_shared_from_this<ImageDownloader::Fetch> {
    QPointer<ImageDownloader> owner;
    QUrl url;
    QSize size;
    Completion<QImage> done;
    bool finished = false;
    bool cancelled = false;

    void cancel() override;
};

struct ImageDownloader::Download {
    QPointer<QNetworkReply> reply;
    std::vector<std::shared_ptr<Fetch>> waiters;
};

void ImageDownloader::Fetch::cancel() {
    if (finished || cancelled || !owner)
        return;
    cancelled = true;
    ImageDownloader* downloader = owner;
    // Stop the download when nobody else waits for it.
    if (auto it = downloader->m_downloads.find(url); it != downloader->m_downloads.end()) {
        auto& waiters = it->second->waiters;
        std::erase_if(waiters, [this](const auto& w) { return w.get() == this; });
        if (waiters.empty() && it->second->reply)
            it->second->reply->abort();
    }
    QMetaObject::invokeMethod(
        downloader, [downloader, self = shared_from_this()] { downloader->deliver(self, QImage()); },
        Qt::QueuedConnection);
}

ImageDownloader::ImageDownloader(Options options, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(network ? network : new QNetworkAccessManager(this))
    , m_memory(static_cast<qsizetype>(std::max<qint64>(1, m_options.memoryCacheBytes / 1024))) {
    if (!m_options.diskCacheDir.isEmpty()) {
        QDir().mkpath(m_options.diskCacheDir);
        pruneDiskCache();
    }
}

void ImageDownloader::pruneDiskCache() {
    m_writesSincePrune = 0;
    const QString dir = m_options.diskCacheDir;
    const qint64 limit = m_options.diskCacheBytes;
    // Off the GUI thread: the oldest-used files go until the cache fits.
    (void)QtConcurrent::run([dir, limit] {
        QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
        qint64 total = 0;
        for (const QFileInfo& file : files)
            total += file.size();
        for (const QFileInfo& file : files) {
            if (total <= limit)
                break;
            total -= file.size();
            QFile::remove(file.absoluteFilePath());
        }
    });
}

ImageDownloader::~ImageDownloader() {
    if (g_shared == this)
        g_shared = nullptr;
}

ImageDownloader* ImageDownloader::shared() {
    return g_shared;
}
void ImageDownloader::setShared(ImageDownloader* downloader) {
    g_shared = downloader;
}

QString ImageDownloader::memoryKey(const QUrl& url, QSize size) {
    return QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + url.toString(QUrl::FullyEncoded);
}

QString ImageDownloader::diskPath(const QUrl& url) const {
    if (m_options.diskCacheDir.isEmpty())
        return {};
    const auto hash =
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha1);
    return m_options.diskCacheDir + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
}

bool ImageDownloader::isCached(const QUrl& url, QSize displaySize) const {
    return m_memory.contains(memoryKey(url, displaySize));
}

std::shared_ptr<ImageRequest> ImageDownloader::fetch(const QUrl& url, QSize displaySize,
                                                     Completion<QImage> done) {
    auto fetch = std::make_shared<Fetch>();
    fetch->owner = this;
    fetch->url = url;
    fetch->size = displaySize;
    fetch->done = std::move(done);

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        const ErrorDefinition refused{ErrorCode::unsupportedURLScheme, "Unsupported image URL", false};
        auto error =
            refused.makeError("Images load over http and https only: " + url.toDisplayString().toStdString());
        QMetaObject::invokeMethod(
            this, [this, fetch, error] { deliver(fetch, error); }, Qt::QueuedConnection);
        return fetch;
    }
    if (QImage* cached = m_memory.object(memoryKey(url, displaySize))) {
        QImage image = *cached;
        QMetaObject::invokeMethod(
            this, [this, fetch, image] { deliver(fetch, image); }, Qt::QueuedConnection);
        return fetch;
    }
    const QString path = diskPath(url);
    if (!path.isEmpty() && QFile::exists(path)) {
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, fetch, path] {
            QImage image = watcher->result();
            watcher->deleteLater();
            if (image.isNull()) {
                QFile::remove(path); // a damaged entry: fetch it again
                if (!fetch->cancelled) {
                    startDownload(fetch->url);
                    m_downloads[fetch->url]->waiters.push_back(fetch);
                }
                return;
            }
            m_memory.insert(memoryKey(fetch->url, fetch->size), new QImage(image),
                            std::max<qsizetype>(1, image.sizeInBytes() / 1024));
            deliver(fetch, image);
        });
        watcher->setFuture(QtConcurrent::run([path, displaySize] {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite))
                return QImage();
            file.setFileTime(QDateTime::currentDateTime(),
                             QFileDevice::FileModificationTime); // recently used
            return decodeImage(file.readAll(), displaySize);
        }));
        return fetch;
    }
    startDownload(url);
    m_downloads[url]->waiters.push_back(fetch);
    return fetch;
}

void ImageDownloader::prefetch(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    const QString path = diskPath(url);
    if (path.isEmpty() || m_downloads.count(url) || QFile::exists(path))
        return;
    startDownload(url);
}

void ImageDownloader::startDownload(const QUrl& url) {
    if (m_downloads.count(url))
        return;
    auto download = std::make_shared<Download>();
    QNetworkRequest request(url);
    request.setTransferTimeout(m_options.timeoutMsec);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    download->reply = m_network->get(request);
    ++m_networkRequests;
    QNetworkReply* reply = download->reply;
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finishDownload(url, reply); });
    m_downloads[url] = download;
}

void ImageDownloader::finishDownload(const QUrl& url, QNetworkReply* reply) {
    reply->deleteLater();
    auto found = m_downloads.find(url);
    if (found == m_downloads.end() || found->second->reply != reply)
        return;
    auto waiters = std::move(found->second->waiters);
    m_downloads.erase(found);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400) {
        auto error = imageError().makeError("Image download failed with status " + std::to_string(status) +
                                            ": " + reply->errorString().toStdString());
        for (auto& waiter : waiters)
            deliver(waiter, error);
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (waiters.empty()) {
        keepOnDisk(url, bytes); // a prefetch nobody has asked to see yet
        return;
    }
    bool first = true;
    for (auto& waiter : waiters) {
        decodeFor(waiter, bytes, first);
        first = false;
    }
}

void ImageDownloader::decodeFor(const std::shared_ptr<Fetch>& fetch, QByteArray bytes, bool writeToDisk) {
    const QString path = writeToDisk ? diskPath(fetch->url) : QString();
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, fetch] {
        QImage image = watcher->result();
        watcher->deleteLater();
        if (image.isNull()) {
            deliver(fetch, imageError().makeError("The downloaded data is no image: " +
                                                  fetch->url.toDisplayString().toStdString()));
            return;
        }
        m_memory.insert(memoryKey(fetch->url, fetch->size), new QImage(image),
                        std::max<qsizetype>(1, image.sizeInBytes() / 1024));
        deliver(fetch, image);
    });
    const QSize size = fetch->size;
    if (!path.isEmpty() && ++m_writesSincePrune >= 32)
        pruneDiskCache();
    watcher->setFuture(QtConcurrent::run([bytes, size, path] {
        QImage image = decodeImage(bytes, size);
        if (!image.isNull() && !path.isEmpty()) {
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                file.commit();
        }
        return image;
    }));
}

void ImageDownloader::keepOnDisk(const QUrl& url, QByteArray bytes) {
    const QString path = diskPath(url);
    if (path.isEmpty())
        return;
    if (++m_writesSincePrune >= 32)
        pruneDiskCache();
    (void)QtConcurrent::run([bytes = std::move(bytes), path] {
        // Only what reads as a picture is kept; its pixels are decoded when it is shown.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!QImageReader(&buffer).canRead())
            return;
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    });
}

void ImageDownloader::deliver(const std::shared_ptr<Fetch>& fetch, Result<QImage> result) {
    if (fetch->finished)
        return;
    fetch->finished = true;
    auto done = std::move(fetch->done);
    if (!done)
        return;
    if (fetch->cancelled)
        done(imageError().makeError("Image request cancelled"));
    else
        done(std::move(result));
}

} // namespace ostrel
