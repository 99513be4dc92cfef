#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bench {

/// When a player's pictures show on the screen, seen from outside the player, the same way for
/// every player: an X client of the bench's own finds the first window that is mapped after it
/// starts, and on every damage to the screen (and at least every 8 ms) grabs only the part of that
/// window where a 16:9 picture lies, letterboxed, and looks for the test pattern's six colour bars
/// at several points inside each. Times are on the timing marks' clock (the system clock, in
/// nanoseconds since 1970). A window asked to be of a size is made that size as soon as it is found,
/// and again whenever it is seen at another.
class ScreenWatch {
public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    /// Where the picture lies in the window: the players centre it; the app's player on an
    /// upright phone puts it along the window's top, the episode's details below it.
    enum class Placement { centred, top };
    /// Watches for windows mapped from now on; `resizeTo` is the size to give the one found.
    explicit ScreenWatch(Placement placement, std::optional<Size> resizeTo = std::nullopt);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    /// Whether it could watch: a display, and its damage extension.
    bool ok() const { return m_ok; }
    /// When the pattern was first seen; none yet.
    std::optional<qint64> firstPictureAt() const;
    /// Waits (running this process's events) for the first picture.
    std::optional<qint64> waitForPicture(int msec);
    /// The pictures seen from `from` to `to` that differed from the one before: the pattern
    /// moves with every picture of the stream, so this counts the pictures shown.
    int picturesBetween(qint64 from, qint64 to) const;
    /// The size of the window watched when its first picture came.
    Size windowSize() const;
    /// The size of the window watched when it was last looked at.
    Size lastWindowSize() const;

private:
    void run();

    Placement m_placement;
    std::optional<Size> m_resizeTo;
    bool m_ok = false;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_lock;
    std::optional<qint64> m_first;
    std::vector<qint64> m_changes;
    Size m_window;
    Size m_lastWindow;
    struct Connection;
    std::unique_ptr<Connection> m_x;
    std::thread m_thread;
};

/// Whether an image of the 16:9 picture (32-bit pixels, blue in the lowest byte, `stride` bytes
/// a row) shows the test pattern: of its six bars, red, green, yellow, blue, magenta and cyan from
/// the left, at least `bars` in their places, each recognised at three in five of fifteen points
/// inside it, clear of the clock at the top left and the label at the foot, so that the band and
/// squares that cross the bars do not hide them. A colour is told by its channels against the
/// brightest, so that a picture dimmed under a player's controls still shows its bars.
bool showsTestPattern(const unsigned char* pixels, int width, int height, int stride, int bars = 6);

} // namespace bench
