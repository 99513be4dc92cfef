#pragma once

#include <QObject>

#include <functional>

class QNetworkReply;

namespace ostrel {

/// The requests one load of the engine has under way (the cue list, programme lists, probes of
/// the media service, ad beacons): a new load or a stop drops them, and an answer that comes for
/// a load since replaced is heard by no one.
class LoadRequests {
public:
    /// The current load's number; it changes with every `dropAll`.
    int load() const { return m_load; }
    /// Keeps `reply` with the current load: `done` hears its answer unless a new load came since.
    void answer(QNetworkReply* reply, std::function<void(QNetworkReply*)> done);
    /// Keeps `reply` with the current load and lets it go when it is answered, unheard.
    void send(QNetworkReply* reply);
    /// Drops every request under way and starts a new load.
    void dropAll();

private:
    QObject m_scope; // parent of the requests under way
    int m_load = 0;
};

} // namespace ostrel
