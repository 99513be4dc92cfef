#pragma once

#include <functional>

class QNetworkReply;
class QObject;

namespace ostrel {

/// Calls `handler` once when `reply` has finished, on `context`'s thread, unless `context` or the
/// reply has gone first. The handler is kept as the reply's child and goes with the reply, on its
/// thread: Qt may let go of a reply's connections on its network thread, where the captures of a
/// handler held by the connection would be freed without an edge the thread sanitizer sees. The
/// handler may delete the reply.
void whenFinished(QNetworkReply* reply, QObject* context, std::function<void()> handler);

} // namespace ostrel
