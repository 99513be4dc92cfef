#pragma once

#include "foundation/AppError.h"

#include <QObject>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace ostrel {

/// One parameter that selects the data of a request.
using RequestParam = std::variant<std::monostate, std::int64_t, bool, double, std::string>;

/// Which load, with which parameters. Two requests are the same load exactly when the
/// operation and every parameter value are equal.
struct ModelRequest {
    std::string model;
    std::string selector;
    std::vector<RequestParam> params;
    bool operator==(const ModelRequest&) const = default;
};

struct ModelRequestHash {
    size_t operator()(const ModelRequest& request) const;
};

/// One response of a load.
template <typename T> struct ResponseData {
    std::optional<T> updated;
    std::optional<T> all;
    bool firstUpdateWithFreshData = false;
    bool lastUpdate = false;
    std::int64_t requestToken = 0;
};

/// A waiting caller. Its identity matters: registering the same handler again restarts the load.
template <typename T> class ResponseHandler {
public:
    ResponseHandler(std::function<void(const ResponseData<T>&)> onSuccess,
                    std::function<void(const AppError&)> onFailure)
        : m_onSuccess(std::move(onSuccess))
        , m_onFailure(std::move(onFailure)) {}
    void handleSuccess(const ResponseData<T>& response) const {
        if (m_onSuccess)
            m_onSuccess(response);
    }
    void handleFailure(const AppError& error) const {
        if (m_onFailure)
            m_onFailure(error);
    }

private:
    std::function<void(const ResponseData<T>&)> m_onSuccess;
    std::function<void(const AppError&)> m_onFailure;
};

namespace detail {
/// Posts a call to the GUI thread's event queue, behind everything posted before it.
void postToGui(QObject* anchor, std::function<void()> fn);
AppError emptyModelResponse(std::source_location where = std::source_location::current());
} // namespace detail

/// Lets callers that ask for the same data while it loads share one load. Bookkeeping runs
/// in order on the GUI thread's event queue; loads and handlers run there too, never inside
/// the caller's own call.
template <typename T> class ModelQueueManager {
public:
    using Handler = std::shared_ptr<ResponseHandler<T>>;

    ModelQueueManager() = default;
    ModelQueueManager(const ModelQueueManager&) = delete;
    ModelQueueManager& operator=(const ModelQueueManager&) = delete;

    /// Registers `handler` under the key; the load runs only for the first registration
    /// while nothing waits (or when the same handler registers again).
    void queueRequest(ModelRequest key, Handler handler, std::function<void()> performRequest) {
        detail::postToGui(&m_anchor, [this, key = std::move(key), handler = std::move(handler),
                                      performRequest = std::move(performRequest)]() mutable {
            auto& list = m_registry[key];
            bool first = list.empty();
            const bool known = handler && std::find(list.begin(), list.end(), handler) != list.end();
            if (known)
                first = true;
            else if (handler)
                list.push_back(handler);
            if (auto kept = m_latest.find(key); kept != m_latest.end())
                submit(key, kept->second, std::nullopt, false);
            if (first)
                detail::postToGui(&m_anchor, std::move(performRequest));
        });
    }

    /// Hands a response or an error to every handler waiting under the key. A clearing
    /// submission ends the load; otherwise the response is kept for late subscribers.
    void submitResponse(ModelRequest key, std::optional<ResponseData<T>> response,
                        std::optional<AppError> error = std::nullopt, bool clearHandlers = true) {
        // One copy serves the kept response and every handler: lists run to thousands.
        submit(std::move(key),
               response ? std::make_shared<const ResponseData<T>>(std::move(*response)) : nullptr,
               std::move(error), clearHandlers);
    }

    /// Whether any handler or load is registered under the key (for diagnostics and tests).
    bool isRegistered(const ModelRequest& key) const { return m_registry.count(key) > 0; }

private:
    using Shared = std::shared_ptr<const ResponseData<T>>;

    void submit(ModelRequest key, Shared response, std::optional<AppError> error, bool clearHandlers) {
        detail::postToGui(&m_anchor, [this, key = std::move(key), response = std::move(response),
                                      error = std::move(error), clearHandlers]() mutable {
            std::vector<Handler> handlers;
            if (auto it = m_registry.find(key); it != m_registry.end())
                handlers = it->second;
            if (clearHandlers) {
                m_registry.erase(key);
                m_latest.erase(key);
            } else if (response) {
                m_latest[key] = response;
            } else {
                m_latest.erase(key);
            }
            for (const auto& handler : handlers)
                detail::postToGui(&m_anchor, [handler, response, error] {
                    if (error)
                        handler->handleFailure(*error);
                    else if (response)
                        handler->handleSuccess(*response);
                    else
                        handler->handleFailure(detail::emptyModelResponse());
                });
        });
    }

    QObject m_anchor;
    std::unordered_map<ModelRequest, std::vector<Handler>, ModelRequestHash> m_registry;
    std::unordered_map<ModelRequest, Shared, ModelRequestHash> m_latest;
};

} // namespace ostrel
