#pragma once

#include "net/HttpTypes.h"
#include "net/SessionConfiguration.h"

#include <functional>

namespace ostrel {

/// Sends a request from the one thread that owns the process's QNetworkAccessManager.
/// `done` runs on that thread with the exchange: the body already inflated, the transport
/// failure (no connection, time-out, too large, corrupt encoding) in `error`.
/// Status codes are not judged here; that is the connector's business.
void sendOnNetworkThread(HttpRequest request, SessionConfiguration session,
                         std::function<void(HttpExchange)> done);

} // namespace ostrel
