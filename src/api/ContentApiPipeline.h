#pragma once

// The request pipeline shared by the adapter's operations: only its sources include this.

#include "api/ContentApiAdapter.h"

#include "api/JsonApiParser.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include <atomic>
#include <mutex>
#include <optional>
#include <set>

namespace ostrel {

struct ContentApiAdapter::Shared {
    // Answers are decoded on the pool and handed over on the GUI thread.
    // Every request holds the connector until it completes, so that the outcomes of writes
    // still arrive once the adapter is gone.
    std::shared_ptr<ApiConnector> connector;
    const Clock& clock;

    Shared(const ContentApiCredentials& credentials, SettingsSource s, const Clock& c, ErrorReport r)
        : connector(std::make_shared<ApiConnector>(contentApiSessionConfiguration(credentials),
                                                   CallbackQueue::threadPool()))
        , clock(c)
        , m_settings(std::move(s))
        , m_reportError(std::move(r)) {}

    /// The settings as they are now. The GUI thread asks while the adapter is open; a worker
    /// asks through `moment`.
    ContentApiSettings settings() const {
        std::lock_guard lock(m_gate);
        return m_settings();
    }

    /// What a page asked for from a worker reads of the adapter's owner: none once the
    /// adapter is gone, for the settings and the clock may have gone with it.
    struct Moment {
        ContentApiSettings settings;
        QDateTime now;
    };
    std::optional<Moment> moment() const {
        std::lock_guard lock(m_gate);
        if (!m_open)
            return std::nullopt;
        return Moment{m_settings(), clock.now()};
    }

    /// Errors met while decoding reach the owner's reporter only while the adapter is open.
    void report(const AppError& error) const {
        std::lock_guard lock(m_gate);
        if (m_open && m_reportError)
            m_reportError(error);
    }

    bool isOpen() const { return m_open; }

    /// Called by the adapter as it goes: once this returns, no worker is inside the settings or
    /// the reporter, and nothing started by the adapter reads them, nor answers a read, again.
    void close() {
        std::lock_guard lock(m_gate);
        m_open = false;
    }

private:
    SettingsSource m_settings;
    ErrorReport m_reportError;
    mutable std::mutex m_gate;
    std::atomic<bool> m_open = true;
};

namespace adapter {

template <typename T> inline void deliver(const Completion<T>& done, Result<T> result) {
    CallbackQueue::mainThread().post(
        [done, result = std::move(result)]() mutable { done(std::move(result)); });
}

/// Ids joined by commas for one path segment ("shows/3,20"), in plain text order. None when
/// no id is usable (the bare path would name the whole catalogue); an error when one could
/// leave the segment.
Result<std::optional<std::string>> joinedIds(const std::set<std::string>& ids);

} // namespace adapter

inline std::shared_ptr<ContentApiAdapter::Shared>
ContentApiAdapter::ifOpen(const std::weak_ptr<Shared>& weak) {
    auto alive = weak.lock();
    return alive && alive->isOpen() ? alive : nullptr;
}

template <typename T>
void ContentApiAdapter::deliverWhileOpen(const std::weak_ptr<Shared>& weak, const Completion<T>& done,
                                         Result<T> result) {
    CallbackQueue::mainThread().post([weak, done, result = std::move(result)]() mutable {
        if (ifOpen(weak))
            done(std::move(result));
    });
}

template <typename T, typename Then>
Result<void> ContentApiAdapter::decode(const std::weak_ptr<Shared>& weak, const QByteArray& body,
                                       const std::string& seasonsType,
                                       const std::function<Result<T>(JsonApiParser&)>& parse, Then then) {
    auto alive = ifOpen(weak);
    if (!alive)
        return {};
    const Shared* owner = alive.get();
    auto parser =
        JsonApiParser::parse(body, {[owner](const AppError& error) { owner->report(error); }, seasonsType});
    return then(alive, parser ? parse(parser.value()) : Result<T>(parser.error()));
}

template <typename T>
void ContentApiAdapter::read(const std::shared_ptr<Shared>& shared, const Result<QUrl>& url,
                             const Json& query, ParseFailure form,
                             std::function<Result<T>(JsonApiParser&)> parse, Completion<T> done) {
    if (!url) {
        done(url.error());
        return;
    }
    std::weak_ptr<Shared> weak = shared;
    const std::string seasons = shared->settings().showSeasonsType;
    shared->connector->getData(
        *url, query.is_null() ? nullptr : &query,
        [weak, seasons, form, parse = std::move(parse), done](const QByteArray& body) -> Result<void> {
            return decode<T>(weak, body, seasons, parse, [&](const auto&, Result<T> result) -> Result<void> {
                if (!result && form == ParseFailure::wrapped)
                    return result.error();
                deliverWhileOpen(weak, done, std::move(result));
                return {};
            });
        },
        [weak, done, keep = shared->connector](const AppError& error) {
            deliverWhileOpen(weak, done, Result<T>(error));
        });
}

template <typename T>
void ContentApiAdapter::write(const std::shared_ptr<Shared>& shared, const QUrl& url, const Json& document,
                              const HttpHeaders& headers, std::function<Result<T>(JsonApiParser&)> parse,
                              Completion<T> done) {
    std::weak_ptr<Shared> weak = shared;
    shared->connector->postJSON(
        url, &document, headers, true,
        [weak, parse, done](const QByteArray& body) -> Result<void> {
            return decode<T>(weak, body, {}, parse, [&](const auto&, Result<T> result) -> Result<void> {
                if (!result)
                    return result.error();
                adapter::deliver(done, std::move(result));
                return {};
            });
        },
        [done, keep = shared->connector](const AppError& error) {
            adapter::deliver(done, Result<T>(error));
        });
}

template <typename T>
void ContentApiAdapter::readPaged(const std::shared_ptr<Shared>& shared, const std::string& path,
                                  std::function<Json(const ContentApiSettings&, const QDateTime&, int)> query,
                                  int page, std::function<Result<std::vector<T>>(JsonApiParser&)> parse,
                                  PageHandler<ItemsPage<T>> onPage, std::source_location where) {
    // A later page is asked for on a worker, which may find the adapter gone meanwhile.
    const auto moment = shared->moment();
    if (!moment)
        return;
    std::weak_ptr<Shared> weak = shared;
    auto url = endpoint(moment->settings, path, where);
    if (!url) {
        // The first page answers before the call returns.
        if (page == 1)
            onPage(url.error());
        else
            deliverWhileOpen(weak, onPage, Result<ItemsPage<T>>(url.error()));
        return;
    }
    const Json q = query(moment->settings, moment->now, page);
    const std::function<Result<ItemsPage<T>>(JsonApiParser&)> parsePage =
        [parse](JsonApiParser& parser) -> Result<ItemsPage<T>> {
        auto items = parse(parser);
        if (!items)
            return items.error();
        auto next = parser.parseNextLink();
        if (!next)
            return next.error();
        return ItemsPage<T>{std::move(items).value(), next->has_value()};
    };
    shared->connector->getData(
        *url, &q,
        [weak, path, query, page, parse, parsePage, onPage, where](const QByteArray& body) -> Result<void> {
            return decode<ItemsPage<T>>(
                weak, body, {}, parsePage,
                [&](const std::shared_ptr<Shared>& alive, Result<ItemsPage<T>> result) -> Result<void> {
                    if (!result)
                        return result.error();
                    const bool hasMore = result->hasMore;
                    deliverWhileOpen(weak, onPage, std::move(result));
                    // Delivered first, so that this page reaches the caller before the next one.
                    if (hasMore)
                        readPaged<T>(alive, path, query, page + 1, parse, onPage, where);
                    return {};
                });
        },
        [weak, onPage, keep = shared->connector](const AppError& error) {
            deliverWhileOpen(weak, onPage, Result<ItemsPage<T>>(error));
        });
}

} // namespace ostrel
