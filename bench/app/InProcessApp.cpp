#include "InProcessApp.h"

#include "platform/Device.h"
#include "platform/Platform.h"
#include "support/ItemSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

/// Scrolls the lists that hold the item until it is in the middle of the window, as a user
/// scrolls before tapping.
void bringIntoView(QQuickItem* item) {
    for (QQuickItem* list = item->parentItem(); list; list = list->parentItem()) {
        if (!list->inherits("QQuickFlickable"))
            continue;
        auto* content = qvariant_cast<QQuickItem*>(list->property("contentItem"));
        if (!content)
            continue;
        const QPointF at = item->mapToItem(content, QPointF(item->width() / 2, item->height() / 2));
        const qreal top = list->property("originY").toReal();
        const qreal bottom = top + list->property("contentHeight").toReal() - list->height();
        const qreal y = std::clamp(at.y() - list->height() / 2, top, std::max(top, bottom));
        if (list->property("contentHeight").toReal() > list->height())
            list->setProperty("contentY", y);
    }
}

} // namespace

InProcessApp::InProcessApp(const QString& origin, const QString& dataDir, const QString& link) {
    ostrel::LaunchOptions options;
    options.dataDir = dataDir;
    options.services = QUrl(origin);
    options.link = link;
    ostrel::AppShell::Overrides overrides;
    overrides.listenForLinks = false;
    overrides.simulatedDevice = true;
    const QString resources =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/ostrel"));
    QString error;
    m_shell = ostrel::AppShell::launch(options, resources, overrides, error);
    if (!m_shell) {
        std::fprintf(stderr, "bench: the app did not start: %s\n", qPrintable(error));
        return;
    }
    m_shell->platform().device().setConnection(ostrel::ReachabilityStatus::reachableViaWiFi);
}

InProcessApp::~InProcessApp() {
    m_shell.reset();
    // Deferred deletions of the screens' items.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QQuickItem* InProcessApp::find(const QString& objectName) const {
    return ostrel::testing::findItem(window()->contentItem(), objectName,
                                     ostrel::testing::ItemSearch::visibleOnly);
}

bool InProcessApp::waitFor(const std::function<bool()>& condition, int msec) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > msec)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside a running event loop objects given to deleteLater() would wait for ever; the
        // app's own loop deletes them as soon as their handlers return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

bool InProcessApp::tap(const QString& objectName) {
    QQuickItem* item = find(objectName);
    if (!item)
        return false;
    bringIntoView(item);
    // Let the lists lay out at their new place before the press lands.
    QCoreApplication::processEvents();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // A page still sliding in, or a list not yet laid out, leaves the item out of reach.
    if (!window()->contentItem()->contains(centre))
        return false;
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool InProcessApp::tapUntil(const QString& objectName, const std::function<bool()>& condition, int msec) {
    QElapsedTimer sinceTap;
    int taps = 0;
    const bool held = waitFor(
        [&] {
            if (condition())
                return true;
            if ((!sinceTap.isValid() || sinceTap.elapsed() >= 1000) && tap(objectName)) {
                ++taps;
                sinceTap.start();
            }
            return condition();
        },
        msec);
    if (taps > 1)
        std::fprintf(stderr, "bench: %s took %d taps%s\n", qPrintable(objectName), taps,
                     held ? "" : ", in vain");
    return held;
}

int itemsUnder(const QQuickItem* item) {
    int count = 1;
    for (const QQuickItem* child : item->childItems())
        count += itemsUnder(child);
    return count;
}

} // namespace bench
