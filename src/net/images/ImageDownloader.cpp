#include "net/images/ImageDownloader.h"

#include "foundation/Handover.h"
#include "net/NetworkThread.h"
#include "net/images/ImageDecoder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace ostrel {
namespace {

const ErrorDefinition& imageError() {
    static const ErrorDefinition definition{ErrorCode::serviceOther, "Image download error", true};
    return definition;
}

bool loadsOverHttp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

/// The oldest-used files go until the cache fits.
void pruneDiskCache(const QString& dir, qint64 limit) {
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
}

bool readsAsPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

} // namespace

struct ImageDownloader::Fetch : ImageRequest, std::enable_shared_from_this<ImageDownloader::Fetch> {
    QPointer<ImageDownloader> owner;
    QUrl url;
    QSize size;
    Completion<QImage> done;
    bool finished = false;               // on the GUI thread
    std::atomic<bool> cancelled = false; // read by the loading threads

    void cancel() override;
};

/// The part of the downloader that runs off the GUI thread: the disk cache, the downloads under
/// way by URL, and decoding. Answers go back to the downloader while it lives.
class ImageDownloader::Loads : public std::enable_shared_from_this<ImageDownloader::Loads> {
public:
    Loads(ImageDownloader* owner, const Options& options)
        : m_owner(owner)
        , m_options(options) {}

    /// From the disk cache, else from the network.
    void load(const std::shared_ptr<Fetch>& fetch) {
        if (fetch->cancelled)
            return;
        const QString path = diskPath(fetch->url);
        if (!path.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite)) {
                file.setFileTime(QDateTime::currentDateTime(),
                                 QFileDevice::FileModificationTime); // recently used
                QImage image = decodeImage(file.readAll(), fetch->size);
                if (!image.isNull())
                    return answer(fetch, std::move(image));
                file.remove(); // a damaged entry: fetch it again
            }
        }
        download(fetch->url, fetch);
    }

    /// Downloads into the disk cache what is neither there nor on its way.
    void prefetch(const QUrl& url) { download(url, nullptr); }

    /// A cancelled fetch no longer waits; its download goes on into the disk cache.
    void forget(const std::shared_ptr<Fetch>& fetch) {
        std::lock_guard lock(m_mutex);
        if (auto it = m_downloads.find(fetch->url); it != m_downloads.end())
            std::erase(it->second, fetch);
    }

    /// Waits for a picture being written to disk; none is written after.
    void ownerGone() {
        {
            std::lock_guard lock(m_mutex);
            m_owner = nullptr;
        }
        std::lock_guard disk(m_diskMutex);
        m_diskOpen = false;
    }

    int requestsStarted() const { return m_requests; }

    void pruneSoon() {
        handover::start(
            *QThreadPool::globalInstance(),
            [dir = m_options.diskCacheDir, limit = m_options.diskCacheBytes] { pruneDiskCache(dir, limit); });
    }

private:
    QString diskPath(const QUrl& url) const {
        if (m_options.diskCacheDir.isEmpty())
            return {};
        const auto hash =
            QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha1);
        return m_options.diskCacheDir + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
    }

    void download(const QUrl& url, const std::shared_ptr<Fetch>& fetch) {
        std::lock_guard lock(m_mutex);
        if (!m_owner)
            return;
        // A prefetch wants the picture on disk: one there, or downloaded and on its way there (asked
        // under the lock the download's end takes, so that it is one or the other), is not fetched
        // again.
        if (!fetch && (m_keeping.contains(url) || QFile::exists(diskPath(url))))
            return;
        auto [it, added] = m_downloads.try_emplace(url);
        if (fetch)
            it->second.push_back(fetch);
        if (!added)
            return;
        ++m_requests;
        HttpRequest request;
        request.url = url;
        // Pictures carry no cookies, and the disk cache is their cache.
        SessionConfiguration session;
        session.disableAllCachingAndCookies();
        session.timeoutMsecs = m_options.timeoutMsec;
        // Handed over from the GUI thread, as every request is, so that none is sent once the
        // app has stopped running events; the request itself is made on the network thread.
        handover::post(m_owner, [self = shared_from_this(), url, request = std::move(request),
                                 session = std::move(session)] {
            sendOnNetworkThread(
                request, session,
                [self, url](HttpExchange exchange) { self->downloaded(url, std::move(exchange)); },
                NetworkLane::pictures);
        });
    }

    void downloaded(const QUrl& url, HttpExchange exchange) {
        const int status = exchange.statusCode().value_or(0);
        const bool failed = exchange.error || !exchange.data || status >= 400 || status == 0;
        std::vector<std::shared_ptr<Fetch>> waiters;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_downloads.find(url);
            if (it == m_downloads.end())
                return;
            waiters = std::move(it->second);
            m_downloads.erase(it);
            if (!failed)
                m_keeping.insert(url);
        }
        if (failed) {
            auto error =
                imageError().makeError("Image download failed with status " + std::to_string(status) + ": " +
                                       exchange.errorText("no body"));
            for (const auto& waiter : waiters)
                answer(waiter, error);
            return;
        }
        // Decoding runs on the pool, not on the network thread.
        handover::start(*QThreadPool::globalInstance(),
                        [self = shared_from_this(), url, waiters = std::move(waiters),
                         bytes = std::move(*exchange.data)] { self->decode(url, waiters, bytes); });
    }

    /// Decodes for every fetch still waiting, keeps a picture on disk, then answers.
    void decode(const QUrl& url, const std::vector<std::shared_ptr<Fetch>>& waiters,
                const QByteArray& bytes) {
        std::vector<std::pair<std::shared_ptr<Fetch>, QImage>> decoded;
        bool picture = false;
        for (const auto& waiter : waiters) {
            if (waiter->cancelled)
                continue;
            QImage image = decodeImage(bytes, waiter->size);
            picture = picture || !image.isNull();
            decoded.emplace_back(waiter, std::move(image));
        }
        // Only what reads as a picture is kept; its pixels are decoded when it is shown.
        const QString path = diskPath(url);
        if (!path.isEmpty() && (picture || (decoded.empty() && readsAsPicture(bytes)))) {
            // Nothing is written once the downloader has gone: its folder may be going too.
            std::lock_guard disk(m_diskMutex);
            if (m_diskOpen) {
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                    file.commit();
                if (++m_writesSincePrune % 32 == 0)
                    pruneDiskCache(m_options.diskCacheDir, m_options.diskCacheBytes);
            }
        }
        {
            std::lock_guard lock(m_mutex);
            m_keeping.erase(url);
        }
        for (auto& [waiter, image] : decoded) {
            if (image.isNull())
                answer(waiter, imageError().makeError("The downloaded data is no image: " +
                                                      url.toDisplayString().toStdString()));
            else
                answer(waiter, std::move(image));
        }
    }

    void answer(const std::shared_ptr<Fetch>& fetch, Result<QImage> result) {
        std::lock_guard lock(m_mutex);
        // The owner cannot go while the answer is posted; once gone, its posted answers go too.
        if (ImageDownloader* owner = m_owner)
            handover::post(owner,
                           [owner, fetch, result = std::move(result)] { owner->answer(fetch, result); });
    }

    std::mutex m_mutex;
    ImageDownloader* m_owner;
    const Options m_options;
    std::map<QUrl, std::vector<std::shared_ptr<Fetch>>> m_downloads; ///< a prefetch waits with none
    std::set<QUrl> m_keeping; ///< downloaded, being decoded and written to disk
    std::atomic<int> m_requests = 0;
    std::atomic<int> m_writesSincePrune = 0;
    std::mutex m_diskMutex;
    bool m_diskOpen = true;
};

void ImageDownloader::Fetch::cancel() {
    if (finished || cancelled || !owner)
        return;
    cancelled = true;
    ImageDownloader* downloader = owner;
    downloader->m_loads->forget(shared_from_this());
    handover::post(downloader,
                   [downloader, self = shared_from_this()] { downloader->deliver(self, QImage()); });
}

ImageDownloader::ImageDownloader(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_memory(static_cast<qsizetype>(std::max<qint64>(1, m_options.memoryCacheBytes / 1024)))
    , m_loads(std::make_shared<Loads>(this, m_options)) {
    if (!m_options.diskCacheDir.isEmpty()) {
        QDir().mkpath(m_options.diskCacheDir);
        m_loads->pruneSoon();
    }
}

ImageDownloader::~ImageDownloader() {
    m_loads->ownerGone();
}

QString ImageDownloader::memoryKey(const QUrl& url, QSize size) {
    return QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + url.toString(QUrl::FullyEncoded);
}

bool ImageDownloader::isCached(const QUrl& url, QSize displaySize) const {
    return m_memory.contains(memoryKey(url, displaySize));
}

int ImageDownloader::networkRequestsStarted() const {
    return m_loads->requestsStarted();
}

std::shared_ptr<ImageRequest> ImageDownloader::fetch(const QUrl& url, QSize displaySize,
                                                     Completion<QImage> done) {
    auto fetch = std::make_shared<Fetch>();
    fetch->owner = this;
    fetch->url = url;
    fetch->size = displaySize;
    fetch->done = std::move(done);

    if (!loadsOverHttp(url)) {
        const ErrorDefinition refused{ErrorCode::unsupportedURLScheme, "Unsupported image URL", false};
        auto error =
            refused.makeError("Images load over http and https only: " + url.toDisplayString().toStdString());
        handover::post(this, [this, fetch, error] { deliver(fetch, error); });
        return fetch;
    }
    if (QImage* cached = m_memory.object(memoryKey(url, displaySize))) {
        QImage image = *cached;
        handover::post(this, [this, fetch, image] { deliver(fetch, image); });
        return fetch;
    }
    handover::start(*QThreadPool::globalInstance(), [loads = m_loads, fetch] { loads->load(fetch); });
    return fetch;
}

void ImageDownloader::prefetch(const QUrl& url) {
    if (m_options.diskCacheDir.isEmpty() || !loadsOverHttp(url))
        return;
    handover::start(*QThreadPool::globalInstance(), [loads = m_loads, url] { loads->prefetch(url); });
}

void ImageDownloader::answer(const std::shared_ptr<Fetch>& fetch, Result<QImage> result) {
    if (result && !fetch->finished && !fetch->cancelled)
        m_memory.insert(memoryKey(fetch->url, fetch->size), new QImage(result.value()),
                        std::max<qsizetype>(1, result.value().sizeInBytes() / 1024));
    deliver(fetch, std::move(result));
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
