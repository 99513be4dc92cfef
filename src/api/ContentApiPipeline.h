#pragma once

// The request pipeline shared by the adapter's operations: only its sources include this.

#include "api/ContentApiAdapter.h"

#include "api/JsonApiParser.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include <set>

namespace ostrel {

struct ContentApiAdapter::Shared {
    // Answers are decoded on the pool and handed over on the GUI thread.
    // Every request holds the connector until it completes, so that failures and the
    // acknowledgements of writes still arrive once the adapter is gone.
    std::shared_ptr<ApiConnector> connector;
    SettingsSource settings;
    const Clock& clock;
    ErrorReport reportError;

    Shared(const ContentApiCredentials& credentials, SettingsSource s, const Clock& c, ErrorReport r)
        : connector(std::make_shared<ApiConnector>(contentApiSessionConfiguration(credentials),
                                                   CallbackQueue::threadPool()))
        , settings(std::move(s))
        , clock(c)
        , reportError(std::move(r)) {}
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

template <typename T, typename Then>
Result<void> ContentApiAdapter::decode(const std::weak_ptr<Shared>& weak, const QByteArray& body,
                                       const std::string& seasonsType,
                                       const std::function<Result<T>(JsonApiParser&)>& parse, Then then) {
    auto alive = weak.lock();
    if (!alive)
        return {};
    auto parser = JsonApiParser::parse(body, {alive->reportError, seasonsType});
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
                CallbackQueue::mainThread().post([weak, done, result = std::move(result)]() mutable {
                    if (!result || !weak.expired())
                        done(std::move(result));
                });
                return {};
            });
        },
        [done, keep = shared->connector](const AppError& error) {
            adapter::deliver(done, Result<T>(error));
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
                                  std::function<Json(int)> query, int page,
                                  std::function<Result<std::vector<T>>(JsonApiParser&)> parse,
                                  PageHandler<ItemsPage<T>> onPage, std::source_location where) {
    const ContentApiSettings settings = shared->settings();
    auto url = endpoint(settings, path, where);
    if (!url) {
        // The first page answers before the call returns; a later one is asked for on a worker.
        if (page == 1)
            onPage(url.error());
        else
            adapter::deliver(onPage, Result<ItemsPage<T>>(url.error()));
        return;
    }
    std::weak_ptr<Shared> weak = shared;
    const Json q = query(page);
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
                    adapter::deliver(onPage, std::move(result));
                    // Delivered first, so that this page reaches the caller before the next one.
                    if (hasMore)
                        readPaged<T>(alive, path, query, page + 1, parse, onPage, where);
                    return {};
                });
        },
        [onPage, keep = shared->connector](const AppError& error) {
            adapter::deliver(onPage, Result<ItemsPage<T>>(error));
        });
}

} // namespace ostrel
