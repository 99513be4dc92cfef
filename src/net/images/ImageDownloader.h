#pragma once

#include "foundation/Result.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

namespace ostrel {

/// A running image fetch. Cancelling it (or letting the last handle go) stops delivery: the
/// completion then reports the cancellation instead of an image, so a reused cell never shows
/// the picture of its previous item.
class ImageRequest {
public:
    virtual ~ImageRequest() = default;
    virtual void cancel() = 0;
};

/// Fetches pictures over http and https with a memory cache of decoded images and a disk
/// cache of downloaded bytes. The GUI thread looks only at the memory cache and hands a
/// download over: the disk, the request (on the pictures' own network thread) and the
/// decoding, at the size the picture is shown, run off it, so that a list making tiles as it
/// scrolls pays little for each picture. Identical downloads in flight share one network request; a download
/// whose fetches were all cancelled still ends in the disk cache. Every fetch ends in exactly one call of its
/// completion on the GUI thread: an image, an error or the cancellation.
class ImageDownloader : public QObject {
public:
    struct Options {
        QString diskCacheDir;                         ///< empty: no disk cache
        qint64 memoryCacheBytes = 96ll * 1024 * 1024; ///< decoded pixels kept in memory
        qint64 diskCacheBytes =
            256ll * 1024 * 1024; ///< downloaded bytes kept on disk, least recent first out
        int timeoutMsec = 30000;
    };

    explicit ImageDownloader(Options options, QObject* parent = nullptr);
    ~ImageDownloader() override;

    std::shared_ptr<ImageRequest> fetch(const QUrl& url, QSize displaySize, Completion<QImage> done);
    /// Downloads a picture into the disk cache ahead of being shown, without decoding it: the
    /// size it will be shown at is not known yet, and the memory cache keeps pictures by size.
    /// Does nothing without a disk cache, or when the picture is on disk or on its way.
    void prefetch(const QUrl& url);

    /// Whether a decoded image of that URL and size is in memory (a fetch would answer at once).
    bool isCached(const QUrl& url, QSize displaySize) const;
    int networkRequestsStarted() const;
    void clearMemoryCache() { m_memory.clear(); }

private:
    struct Fetch;
    class Loads;
    void answer(const std::shared_ptr<Fetch>& fetch, Result<QImage> result);
    void deliver(const std::shared_ptr<Fetch>& fetch, Result<QImage> result);
    static QString memoryKey(const QUrl& url, QSize size);

    Options m_options;
    QCache<QString, QImage> m_memory;
    std::shared_ptr<Loads> m_loads; ///< shared with the loading threads, which may outlive this
};

} // namespace ostrel
