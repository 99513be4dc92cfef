#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace ostrel {

class GlobalNavigation;
class NimbrelEventBus;
struct NimbrelEvent;

/// Brings the casting player back when the app takes up a cast session that still plays (one
/// left open by an earlier run, or one whose receiver answers again). Once the library tells what
/// the receiver plays, the player for that video, or for the live stream, opens over the current
/// screen and takes up the receiver's playback instead of loading it anew. Idle until a session
/// resumes, then waiting for the receiver's media, then done: at most once a process.
class CastSessionResume : public QObject {
public:
    enum class Phase { idle, waiting, done };

    struct Parts {
        NimbrelEventBus& events;
        GlobalNavigation& navigation;
        /// The receiver's player type: 0 on demand, 1 live, 2 anything else.
        std::function<unsigned()> playerType;
        /// A player is open: the viewer (or a link) chose what it plays, and it keeps its place.
        std::function<bool()> playerOpen;
    };

    explicit CastSessionResume(Parts parts, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    /// The launch is over (the splash has gone, a link has been served): a player may open. One
    /// described before then waits for it.
    void navigationReady();

private:
    void statusChanged(const NimbrelEvent& event);
    void mediaChanged(const NimbrelEvent& event);
    void bringBack(const std::string& video);
    void finish();

    Parts m_parts;
    Phase m_phase = Phase::idle;
    bool m_ready = false;
    std::optional<std::string> m_described;
};

} // namespace ostrel
