// The GUI thread's work in each frame, and a list scrolled at a steady pace while it is counted.
#include "FrameTiming.h"

#include "InProcessApp.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <ctime>
#include <memory>

namespace bench {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

FrameTimes::FrameTimes(QQuickWindow* window, std::vector<double>& perFrame)
    : m_perFrame(perFrame)
    , m_last(threadSeconds()) {
    m_connection = QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] {
        const double now = threadSeconds();
        m_perFrame.push_back((now - m_last) * 1000.0);
        m_last = now;
        if (onFrame)
            onFrame();
    });
}

FrameTimes::~FrameTimes() {
    QObject::disconnect(m_connection);
}

double listEnd(const QQuickItem* list) {
    auto value = [list](const char* name) { return list->property(name).toDouble(); };
    return value("originY") + value("contentHeight") + value("bottomMargin") - list->height();
}

double listStart(const QQuickItem* list) {
    return list->property("originY").toDouble() - list->property("topMargin").toDouble();
}

bool atListEnd(QQuickItem* list) {
    // Within half a point: the end is a sum of fractional row heights.
    const double y = list->property("contentY").toDouble();
    if (y < listEnd(list) - 0.5)
        return false;
    const int count = list->property("count").toInt();
    if (count == 0)
        return true;
    QQuickItem* last = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, count - 1));
    // The last row made and its foot in view, clear of the bottom margin.
    const double viewFoot = y + list->height() - list->property("bottomMargin").toDouble();
    return last && last->y() + last->height() <= viewFoot + 0.5;
}

ScrollRun scrollThrough(InProcessApp& app, QQuickItem* list, double step,
                        const std::function<bool()>& complete, std::vector<double>& perFrame, int msec,
                        FrameTimes* frames) {
    std::unique_ptr<FrameTimes> own;
    if (!frames) {
        own = std::make_unique<FrameTimes>(app.window(), perFrame);
        frames = own.get();
    }
    ScrollRun run;
    auto end = [&] { return listEnd(list); };
    auto atEnd = [&] { return atListEnd(list); };
    bool moving = false; // the frame being prepared follows a step of the scroll
    auto stepOn = [&] {
        list->setProperty("contentY", std::min(end(), list->property("contentY").toDouble() + step));
        moving = true;
    };
    frames->onFrame = [&] {
        moving = false;
        if (!atEnd()) {
            ++run.frames;
            stepOn();
        }
    };
    stepOn();
    app.window()->update();
    run.done = app.waitFor(
        [&] {
            if (moving)
                return false;
            if (atEnd())
                return complete();
            // The end moved on while the scroll stood at it (the list grew): go on.
            ++run.waits;
            stepOn();
            app.window()->update();
            return false;
        },
        msec);
    frames->onFrame = nullptr;
    return run;
}

} // namespace bench
