// The first picture of a player on the screen, and the pictures it shows after, read by an X
// client of the bench's own: one clock and one way of seeing for the app and every other player.
#include "ScreenWatch.h"

#include "BaselineMarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>

namespace bench {

namespace {

/// At least this often the window is looked at, damaged or not.
constexpr int kLookMsec = 8;
/// Windows smaller than this are a player's helpers, not its picture.
constexpr int kSmallestWindow = 100;
/// The bars a picture after the first must show to count as shown.
constexpr int kBarsWhilePlaying = 4;

/// The damage extension's requests, as its protocol numbers them.
enum DamageRequest : uint8_t { kDamageQueryVersion = 0, kDamageCreate = 1, kDamageSubtract = 3 };
/// The level of report that sends one event as damage appears, until it is taken away.
constexpr uint32_t kReportNonEmpty = 3;

struct Colour {
    bool red, green, blue;
};
/// The bars from the left.
constexpr std::array<Colour, 6> kBars{{{true, false, false},
                                       {false, true, false},
                                       {true, true, false},
                                       {false, false, true},
                                       {true, false, true},
                                       {false, true, true}}};

bool isColour(const unsigned char* pixel, Colour colour) {
    // Blue, green, red: an X server's 24-bit pixels on this machine.
    const int brightest = std::max({pixel[0], pixel[1], pixel[2]});
    if (brightest < 100)
        return false;
    auto level = [brightest](unsigned char value, bool high) {
        return high ? value * 10 >= brightest * 7 : value * 10 <= brightest * 4;
    };
    return level(pixel[2], colour.red) && level(pixel[1], colour.green) && level(pixel[0], colour.blue);
}

/// Changes when any part of the picture moves: every fourth pixel of every fourth row.
uint64_t checksum(const unsigned char* pixels, int width, int height, int stride) {
    uint64_t sum = 1469598103934665603ULL;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, pixels + static_cast<ptrdiff_t>(y) * stride + x * 4, 3);
            sum = (sum ^ pixel) * 1099511628211ULL;
        }
    return sum;
}

} // namespace

bool showsTestPattern(const unsigned char* pixels, int width, int height, int stride, int bars) {
    if (width < 60 || height < 30)
        return false;
    int seen = 0;
    // Clear of the clock (the top fifth) and the label (the bottom fifth).
    constexpr std::array<double, 5> kRows{0.24, 0.36, 0.48, 0.60, 0.72};
    constexpr std::array<double, 3> kAcross{-0.3, 0, 0.3};
    const double bar = width / 6.0;
    for (size_t i = 0; i < kBars.size(); ++i) {
        int matched = 0;
        for (const double across : kAcross)
            for (const double row : kRows) {
                const int x =
                    std::clamp(static_cast<int>(bar * (static_cast<double>(i) + 0.5 + across)), 0, width - 1);
                const int y = std::clamp(static_cast<int>(height * row), 0, height - 1);
                matched += isColour(pixels + static_cast<ptrdiff_t>(y) * stride + x * 4, kBars[i]);
            }
        seen += matched * 5 >= static_cast<int>(kRows.size() * kAcross.size()) * 3;
    }
    return seen >= bars;
}

struct ScreenWatch::Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    uint8_t damageOpcode = 0;
    uint8_t damageEvent = 0;
    uint32_t damage = 0;
    std::set<xcb_window_t> before;

    ~Connection() {
        if (x)
            xcb_disconnect(x);
    }

    /// Sends one of the damage extension's requests, laid out as `words` after its header;
    /// its sequence number.
    unsigned damageRequest(DamageRequest request, std::vector<uint32_t> words, bool reply) {
        words.insert(words.begin(), 0);
        auto* header = reinterpret_cast<uint8_t*>(words.data());
        header[1] = request; // the server's opcode and the length are xcb's to fill in
        std::array<iovec, 4> parts{};
        parts[2].iov_base = words.data();
        parts[2].iov_len = words.size() * sizeof(uint32_t);
        const xcb_protocol_request_t info{2, nullptr, damageOpcode, static_cast<uint8_t>(reply ? 0 : 1)};
        return xcb_send_request(x, reply ? 0 : XCB_REQUEST_CHECKED, parts.data() + 2, &info);
    }

    bool connect() {
        int screen = 0;
        x = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(x))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&screens);
        root = screens.data->root;
        const char name[] = "DAMAGE";
        xcb_query_extension_reply_t* extension =
            xcb_query_extension_reply(x, xcb_query_extension(x, sizeof(name) - 1, name), nullptr);
        const bool present = extension && extension->present;
        if (present) {
            damageOpcode = extension->major_opcode;
            damageEvent = extension->first_event;
        }
        std::free(extension);
        if (!present)
            return false;
        // The extension answers nothing before its version is asked.
        xcb_generic_error_t* error = nullptr;
        void* version = xcb_wait_for_reply(x, damageRequest(kDamageQueryVersion, {1, 1}, true), &error);
        std::free(version);
        std::free(error);
        if (!version)
            return false;
        damage = xcb_generate_id(x);
        xcb_generic_error_t* refused =
            xcb_request_check(x, {damageRequest(kDamageCreate, {damage, root, kReportNonEmpty}, false)});
        std::free(refused);
        if (refused)
            return false;
        for (const xcb_window_t window : topLevel())
            before.insert(window);
        return true;
    }

    std::vector<xcb_window_t> topLevel() {
        std::vector<xcb_window_t> windows;
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            windows.assign(children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return windows;
    }

    /// The largest window mapped since the watch began; none yet.
    xcb_window_t newWindow() {
        xcb_window_t found = 0;
        int area = 0;
        for (const xcb_window_t window : topLevel()) {
            if (before.count(window))
                continue;
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                                  attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
            std::free(attributes);
            const Size size = viewable ? sizeOf(window) : Size{};
            if (size.width >= kSmallestWindow && size.height >= kSmallestWindow &&
                size.width * size.height > area) {
                area = size.width * size.height;
                found = window;
            }
        }
        return found;
    }

    Size sizeOf(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
        const Size size = geometry ? Size{geometry->width, geometry->height} : Size{};
        std::free(geometry);
        return size;
    }
};

ScreenWatch::ScreenWatch(Placement placement, std::optional<Size> resizeTo)
    : m_placement(placement)
    , m_resizeTo(resizeTo)
    , m_x(std::make_unique<Connection>()) {
    m_ok = m_x->connect();
    if (m_ok)
        m_thread = std::thread([this] { run(); });
}

ScreenWatch::~ScreenWatch() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<qint64> ScreenWatch::firstPictureAt() const {
    const std::lock_guard<std::mutex> held(m_lock);
    return m_first;
}

std::optional<qint64> ScreenWatch::waitForPicture(int msec) {
    QElapsedTimer timer;
    timer.start();
    while (m_ok && !firstPictureAt() && timer.elapsed() < msec) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return firstPictureAt();
}

int ScreenWatch::picturesBetween(qint64 from, qint64 to) const {
    const std::lock_guard<std::mutex> held(m_lock);
    return static_cast<int>(
        std::count_if(m_changes.begin(), m_changes.end(), [&](qint64 at) { return at >= from && at < to; }));
}

ScreenWatch::Size ScreenWatch::windowSize() const {
    const std::lock_guard<std::mutex> held(m_lock);
    return m_window;
}

ScreenWatch::Size ScreenWatch::lastWindowSize() const {
    const std::lock_guard<std::mutex> held(m_lock);
    return m_lastWindow;
}

void ScreenWatch::run() {
    xcb_connection_t* x = m_x->x;
    xcb_window_t window = 0;
    uint64_t last = 0;
    while (!m_stop) {
        bool damaged = false;
        auto drain = [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                damaged = damaged || (event->response_type & 0x7f) == m_x->damageEvent;
                std::free(event);
            }
        };
        drain();
        if (!damaged) {
            pollfd wait{xcb_get_file_descriptor(x), POLLIN, 0};
            poll(&wait, 1, kLookMsec);
            drain();
        }
        if (xcb_connection_has_error(x))
            return;
        if (damaged) // re-arms the report for the next damage
            m_x->damageRequest(kDamageSubtract, {m_x->damage, 0, 0}, false);
        const auto resize = [&] {
            const std::array<uint32_t, 2> size{static_cast<uint32_t>(m_resizeTo->width),
                                               static_cast<uint32_t>(m_resizeTo->height)};
            xcb_configure_window(x, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
        };
        if (!window) {
            window = m_x->newWindow();
            if (window && m_resizeTo)
                resize();
        }
        xcb_flush(x);
        if (!window)
            continue;
        const Size size = m_x->sizeOf(window);
        if (size.width == 0) {
            window = 0; // gone: the next window mapped is the player's
            continue;
        }
        {
            const std::lock_guard<std::mutex> held(m_lock);
            m_lastWindow = size;
        }
        // A player that sizes its window again, to its picture say, is given the size once more.
        if (m_resizeTo && !(size == *m_resizeTo)) {
            resize();
            xcb_flush(x);
        }
        // The 16:9 picture letterboxed in the window.
        int width = size.width, height = size.width * 9 / 16;
        if (height > size.height) {
            height = size.height;
            width = size.height * 16 / 9;
        }
        const int left = (size.width - width) / 2;
        const int top = m_placement == Placement::top ? 0 : (size.height - height) / 2;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            x,
            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(left),
                          static_cast<int16_t>(top), static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0U),
            nullptr);
        const qint64 at = nowNanoseconds();
        if (!image)
            continue;
        const unsigned char* pixels = xcb_get_image_data(image);
        const bool whole = xcb_get_image_data_length(image) >= width * height * 4;
        // The first picture shows every bar. A player's own overlays (its controls, an ad's
        // button) may cover two of them later: the pictures after it count with four.
        const int bars = m_first ? kBarsWhilePlaying : static_cast<int>(kBars.size());
        if (whole && showsTestPattern(pixels, width, height, width * 4, bars)) {
            const uint64_t sum = checksum(pixels, width, height, width * 4);
            const std::lock_guard<std::mutex> held(m_lock);
            if (!m_first) {
                m_first = at;
                m_window = size;
            }
            if (sum != last)
                m_changes.push_back(at);
            last = sum;
        }
        std::free(image);
    }
}

} // namespace bench
