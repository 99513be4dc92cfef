#pragma once

#include <QMetaObject>

#include <functional>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace bench {

class InProcessApp;

/// Processor time of the calling thread so far, in seconds.
double threadSeconds();

/// Records the GUI thread's processor time of every frame while it lives, taken where each frame's
/// animations advance, and runs `onFrame` after each.
class FrameTimes {
public:
    FrameTimes(QQuickWindow* window, std::vector<double>& perFrame);
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    std::function<void()> onFrame;

private:
    std::vector<double>& m_perFrame;
    double m_last;
    QMetaObject::Connection m_connection;
};

/// The furthest `list`'s content can be scrolled: its `contentY` at its end and at its start. A
/// list view estimates the place of the rows it has not made from those it has (in whole points),
/// so its `contentHeight` alone misses the end by that estimate's error over every row not made;
/// its `originY` moves by as much the other way, and the margins lie outside both.
double listEnd(const QQuickItem* list);
double listStart(const QQuickItem* list);
/// The list stands at its end with its last row made: there is nothing more to scroll to.
bool atListEnd(QQuickItem* list);

struct ScrollRun {
    bool done = false;
    int frames = 0; ///< frames that took a step
    int waits = 0;  ///< times the scroll waited at the end for the list to grow
};

/// Moves `list` `step` points a frame from where it stands to its end, each frame's time into
/// `perFrame` (through `frames`, when the caller records already), until `complete` holds at the
/// end. Where the end comes first it waits there, as a finger would, and goes on once the list has
/// grown; the frames drawn meanwhile count as well.
ScrollRun scrollThrough(InProcessApp& app, QQuickItem* list, double step,
                        const std::function<bool()>& complete, std::vector<double>& perFrame,
                        int msec = 300'000, FrameTimes* frames = nullptr);

} // namespace bench
