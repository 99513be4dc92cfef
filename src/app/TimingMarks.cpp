#include "app/TimingMarks.h"

#include "app/AppShell.h"
#include "screens/navigation/NavigationContainer.h"
#include "ui/images/RemoteImageView.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <mutex>

namespace ostrel {
namespace {

qint64 nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Every picture in view is ready to draw, and there is at least one. A picture that failed has not
/// arrived: home is then not drawn with its pictures, and the mark waits (a retry may still bring it).
bool picturesInViewArrived(QQuickItem* item, const QRectF& view, int& seen) {
    if (!item->isVisible())
        return true;
    if (auto* image = qobject_cast<RemoteImageView*>(item); image && !image->url().isEmpty()) {
        if (image->mapRectToScene(image->boundingRect()).intersects(view)) {
            ++seen;
            if (image->status() != RemoteImageView::Ready)
                return false;
        }
    }
    for (QQuickItem* child : item->childItems()) {
        if (!picturesInViewArrived(child, view, seen))
            return false;
    }
    return true;
}

} // namespace

struct TimingMarks::State {
    explicit State(const QString& path)
        : file(path) {}

    void write(const char* mark, qint64 at) {
        const std::lock_guard lock(mutex);
        file.write(QByteArray(mark) + ' ' + QByteArray::number(at) + '\n');
        file.flush();
    }

    QFile file;
    std::mutex mutex; // frames are swapped on the render thread
    std::atomic<bool> firstFrameSeen = false;
    std::atomic<bool> homeReady = false;  // seen on the GUI thread while preparing a frame
    std::atomic<bool> homeSynced = false; // that frame reached the render thread
    std::atomic<bool> homeDrawn = false;
    bool splashEnded = false;
};

std::unique_ptr<TimingMarks> TimingMarks::attachIfRequested(AppShell& shell) {
    const QString path = qEnvironmentVariable("OSTREL_TIMING_MARKS");
    if (path.isEmpty() || !shell.window())
        return nullptr;
    return std::unique_ptr<TimingMarks>(new TimingMarks(shell, path));
}

TimingMarks::TimingMarks(AppShell& shell, const QString& path)
    : m(std::make_unique<State>(path)) {
    if (!m->file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    State* state = m.get();
    QQuickWindow* window = shell.window();
    NavigationContainer* navigation = &shell.navigation();
    QObject::connect(navigation, &NavigationContainer::splashEnding, window, [state] {
        if (!state->splashEnded)
            state->write("splash-ended", nowNanoseconds());
        state->splashEnded = true;
    });
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [state, window, navigation] {
        if (!state->splashEnded || state->homeReady || navigation->topDestination() != QLatin1String("home"))
            return;
        int seen = 0;
        const QRectF view(QPointF(), window->size());
        if (picturesInViewArrived(window->contentItem(), view, seen) && seen > 0)
            state->homeReady = true;
    });
    // These two run on the render thread: the frame being synchronised is the one prepared with
    // home complete, and is swapped after it.
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [state] {
            if (state->homeReady)
                state->homeSynced = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state] {
            const qint64 at = nowNanoseconds();
            if (!state->firstFrameSeen.exchange(true))
                state->write("first-frame", at);
            if (state->homeSynced && !state->homeDrawn.exchange(true))
                state->write("home-drawn", at);
        },
        Qt::DirectConnection);
}

TimingMarks::~TimingMarks() = default;

} // namespace ostrel
