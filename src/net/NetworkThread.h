#pragma once

#include "net/HttpTypes.h"
#include "net/SessionConfiguration.h"

#include <functional>

namespace ostrel {

/// Which of the process's two network threads sends a request. Pictures have their own, with
/// its own connections, so that a screen full of them never queues the content behind them.
enum class NetworkLane { content, pictures };

/// Sends a request from the thread of its lane, which owns a QNetworkAccessManager.
/// `done` runs on that thread with the exchange: the body already inflated, the transport
/// failure (no connection, time-out, too large, corrupt encoding) in `error`.
/// Status codes are not judged here; that is the connector's business.
void sendOnNetworkThread(HttpRequest request, SessionConfiguration session,
                         std::function<void(HttpExchange)> done, NetworkLane lane = NetworkLane::content);

} // namespace ostrel
