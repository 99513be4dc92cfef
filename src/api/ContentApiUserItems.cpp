/*
 * Reads and changes what is stored for one user: favorite shows and watches. User and item ids
 * become parts of the URL path, so each operation checks them with isSafePathSegment first and
 * answers a refusal at once, without a request. The lists go through readPaged, which hands over
 * page after page while the adapter is open. Writes that need the server's answer go through
 * write; deleting, migrating and updating a watch ignore the body and take its arrival as success.
 */
#include "api/ContentApiPipeline.h"

#include "foundation/DateUtil.h"

namespace ostrel {
namespace {

// The default argument is evaluated at the call, so the error carries the place of the operation
// that refused the id, not of this helper. Callers with another result type take only its error().
Result<void> unsafeId(std::source_location where = std::source_location::current()) {
    return AllErrorDefinitions::serviceOther.makeError("Unable to construct valid URL to endpoint", {},
                                                       where);
}

std::string now(const Clock& clock) {
    return DateUtil::iso8601String(clock.now()).toStdString();
}

/// The acknowledgement of a write whose body is not read; it arrives even after the adapter.
BodyHandler acknowledge(Completion<void> done) {
    // The handler reports success to the connector straight away, whatever the body holds, while
    // done runs later on the GUI thread.
    return [done](const QByteArray&) -> Result<void> {
        CallbackQueue::mainThread().post([done] { done(Result<void>()); });
        return {};
    };
}

// The handler never uses keep. Holding it keeps the connector alive as long as the handler exists,
// so a failure can still be reported after the adapter has let go of its own reference.
FailureHandler failWith(Completion<void> done, std::shared_ptr<ApiConnector> keep) {
    return [done, keep](const AppError& error) {
        CallbackQueue::mainThread().post([done, error] { done(error); });
    };
}

} // namespace

void ContentApiAdapter::getShowFavorites(const std::string& userId,
                                         PageHandler<ItemsPage<ShowFavoritesDTO>> onPage) {
    if (!isSafePathSegment(userId)) {
        onPage(unsafeId().error());
        return;
    }
    // The query is passed as a function because readPaged calls it again for each page, on a
    // worker after the first, with the settings of that moment. It must therefore use only its
    // arguments and not reach into the adapter. Page 2 is sent as the text "2".
    readPaged<ShowFavoritesDTO>(
        m_shared, "users/" + userId + "/favorites",
        [](const ContentApiSettings& settings, const QDateTime&, int page) {
            return Json{{"page[number]", std::to_string(page)},
                        {"page[size]", std::to_string(settings.videoPageSize)}};
        },
        1, [](JsonApiParser& parser) { return parser.parseFavorites(); }, std::move(onPage),
        std::source_location::current());
}

// Marks a show as a favorite of the user and answers with the record the server created. The URL
// is checked before the show id, so when both are unusable the caller hears about the URL.
void ContentApiAdapter::postShowFavorite(const std::string& userId, const std::optional<std::string>& showId,
                                         Completion<ShowFavoritesDTO> done) {
    const ContentApiSettings settings = m_shared->settings();
    Result<QUrl> url =
        isSafePathSegment(userId)
            ? endpoint(settings, "users/" + userId + "/favorites", std::source_location::current(),
                       "Unable to construct valid URL to Favorites endpoint")
            : AllErrorDefinitions::serviceOther.makeError(
                  "Unable to construct valid URL to Favorites endpoint");
    if (!url) {
        done(url.error());
        return;
    }
    // The show id goes into the document and not into the path, so it has to be present but is not
    // checked as a path segment.
    if (!showId) {
        done(AllErrorDefinitions::serviceOther.makeError(
            "Unable to construct request data - showID unavailable"));
        return;
    }
    // The doubled braces make an object with a single key: relationships holds show, show holds
    // data, and data holds the type and id of the show.
    const Json document = {
        {"data",
         {{"type", "favorites"},
          {"attributes", {{"userId", userId}, {"device", "IOS"}, {"favoriteType", "shows"}}},
          {"relationships", {{"show", {{"data", {{"type", "shows"}, {"id", *showId}}}}}}}}}};
    write<ShowFavoritesDTO>(
        m_shared, *url, document, {}, [](JsonApiParser& parser) { return parser.parseFavorite(); },
        std::move(done));
}

void ContentApiAdapter::deleteShowFavorite(const FavoriteRef& favorite, Completion<void> done) {
    const ContentApiSettings settings = m_shared->settings();
    // Never a request to the collection itself, nor one that an id could send elsewhere.
    if (!favorite.userId || !favorite.id || !isSafePathSegment(*favorite.userId) ||
        !isSafePathSegment(*favorite.id)) {
        done(unsafeId());
        return;
    }
    // User "u1" and favorite "7" give "users/u1/favorites/7". Both optionals were checked above,
    // so they can be dereferenced here.
    auto url = endpoint(settings, "users/" + *favorite.userId + "/favorites/" + *favorite.id,
                        std::source_location::current());
    if (!url) {
        done(url.error());
        return;
    }
    // Both handlers get their own copy of done, since either may be the one that answers.
    m_shared->connector->deleteData(*url, {}, nullptr, acknowledge(done),
                                    failWith(done, m_shared->connector));
}

// Asks the server to move favorites from one user to another. The order of the ids in the path
// gives the direction: "users/a/migrate/b" goes from a to b.
void ContentApiAdapter::migrateShowFavorite(const std::string& fromUserId, const std::string& toUserId,
                                            Completion<void> done) {
    const ContentApiSettings settings = m_shared->settings();
    // Built before the checks because both ways of failing use it. It must stay a named variable:
    // endpoint receives a pointer into its text.
    const std::string summary =
        "Unable to construct valid URL to Favorites migration endpoint (from user: " + fromUserId +
        " to user: " + toUserId + ")";
    Result<QUrl> url = isSafePathSegment(fromUserId) && isSafePathSegment(toUserId)
                           ? endpoint(settings, "users/" + fromUserId + "/migrate/" + toUserId,
                                      std::source_location::current(), summary.c_str())
                           : AllErrorDefinitions::serviceOther.makeError(summary);
    if (!url) {
        done(url.error());
        return;
    }
    // No document is sent, because the path already says everything the request needs.
    m_shared->connector->postJSON(*url, nullptr, {}, false, acknowledge(done),
                                  failWith(done, m_shared->connector));
}

void ContentApiAdapter::getWatches(const std::string& userId, PageHandler<ItemsPage<WatchDTO>> onPage) {
    if (!isSafePathSegment(userId)) {
        onPage(unsafeId().error());
        return;
    }
    readPaged<WatchDTO>(
        m_shared, "users/" + userId + "/watches",
        [](const ContentApiSettings& settings, const QDateTime& now, int page) {
            // The time comes from the pipeline together with the settings, and not from the
            // adapter's clock, because later pages are prepared on a worker when the clock's owner
            // may be gone. The lower bound is therefore worked out anew for each page.
            const TimeStepDefaults defaults{settings.timeStepMinutes, settings.timeZone, now};
            return Json{
                {"filter[dateTimeWatched][value]", std::to_string(qint64(DateUtil::timestamp(90, defaults)))},
                {"filter[dateTimeWatched][operator]", ">"},
                {"sort", "dateTimeWatched"},
                {"page[number]", std::to_string(page)},
                {"page[size]", std::to_string(settings.videoPageSize)}};
        },
        1, [](JsonApiParser& parser) { return parser.parseWatches(); }, std::move(onPage),
        std::source_location::current());
}

// An empty id marks a watch the server has not stored yet, so it is created; any other id is
// updated in place.
void ContentApiAdapter::saveWatch(const WatchDTO& watch, const std::string& userId,
                                  Completion<WatchDTO> done) {
    if (watch.id.empty())
        postNewWatch(watch, userId, std::move(done));
    else
        updateWatch(watch, userId, std::move(done));
}

// Creates a watch. The user id and then the video id are checked before anything is sent, and
// either failure is answered within the call.
void ContentApiAdapter::postNewWatch(const WatchDTO& watch, const std::string& userId,
                                     Completion<WatchDTO> done) const {
    const ContentApiSettings settings = m_shared->settings();
    Result<QUrl> url = isSafePathSegment(userId) ? endpoint(settings, "users/" + userId + "/watches",
                                                            std::source_location::current())
                                                 : Result<QUrl>(unsafeId().error());
    if (!url) {
        done(url.error());
        return;
    }
    if (!watch.videoId) {
        done(AllErrorDefinitions::serviceOther.makeError("VideoId unavailable"));
        return;
    }
    const Clock& clock = m_shared->clock;
    Json attributes = {{"userId", userId},
                       {"device", "IOS"},
                       {"platform", "IOS"},
                       {"created", now(clock)},
                       {"updated", now(clock)},
                       {"dateTimeWatched", now(clock)},
                       {"percentViewed", watch.percentViewed},
                       {"watchDuration", watch.watchDuration},
                       {"onContinueWatchingList", watch.onContinueWatchingList}};
    // Optional values that are missing are left out of the document altogether, not sent as null.
    if (watch.mpxGUID)
        attributes["mpxGUID"] = *watch.mpxGUID;
    if (watch.showName)
        attributes["showName"] = *watch.showName;
    if (watch.seasonNumber)
        attributes["seasonNumber"] = *watch.seasonNumber;
    // The video is required and was checked above; the show is related only when its id is known.
    Json relationships = {{"videos", {{"data", {{"type", "videos"}, {"id", *watch.videoId}}}}}};
    if (watch.showId)
        relationships["shows"] = {{"data", {{"type", "shows"}, {"id", *watch.showId}}}};
    const Json document = {
        {"data", {{"type", "watches"}, {"attributes", attributes}, {"relationships", relationships}}}};
    // The answer is the watch that was sent, with the id the server gave it.
    write<WatchDTO>(
        m_shared, *url, document, {},
        [watch](JsonApiParser& parser) -> Result<WatchDTO> {
            // The handler works on its own copy of the watch, because the caller's reference may
            // no longer be valid when the answer is parsed.
            auto created = parser.parseWatch();
            if (!created)
                return created.error();
            WatchDTO result = std::move(created).value();
            result.assignFields(watch);
            return result;
        },
        std::move(done));
}

void ContentApiAdapter::updateWatch(const WatchDTO& watch, const std::string& userId,
                                    Completion<WatchDTO> done) const {
    const ContentApiSettings settings = m_shared->settings();
    // saveWatch never comes here with an empty id. The check covers direct calls, for which the
    // path would end in "watches/" and name no single watch.
    if (watch.id.empty()) {
        done(AllErrorDefinitions::serviceOther.makeError(
            "Unable to update watch because watchDTO.id is empty"));
        return;
    }
    Result<QUrl> url =
        isSafePathSegment(userId) && isSafePathSegment(watch.id)
            ? endpoint(settings, "users/" + userId + "/watches/" + watch.id, std::source_location::current())
            : Result<QUrl>(unsafeId().error());
    if (!url) {
        done(url.error());
        return;
    }
    const Clock& clock = m_shared->clock;
    // Only progress, list membership and times are sent. The user, the video, the show and the
    // creation time stay out of the document.
    const Json document = {{"data",
                            {{"type", "watches"},
                             {"id", watch.id},
                             {"attributes",
                              {{"percentViewed", watch.percentViewed},
                               {"watchDuration", watch.watchDuration},
                               {"dateTimeWatched", now(clock)},
                               {"onContinueWatchingList", watch.onContinueWatchingList},
                               {"updated", now(clock)}}}}}};
    // Sent as a POST whose header asks the server to treat it as a PATCH, a change to part of the
    // record.
    m_shared->connector->postJSON(
        *url, &document, {{"X-HTTP-Method-Override", "PATCH"}}, true,
        [watch, done](const QByteArray&) -> Result<void> {
            // The caller gets back an unchanged copy of the watch it passed in, not the server's
            // version. No check for an open adapter is made, so the outcome arrives even after
            // closing.
            adapter::deliver(done, Result<WatchDTO>(watch));
            return {};
        },
        [done, keep = m_shared->connector](const AppError& error) {
            adapter::deliver(done, Result<WatchDTO>(error));
        });
}

} // namespace ostrel
