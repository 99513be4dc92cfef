/*
 * Fetches shows and videos through the shared m_api and hands the outcome, value or error, to the
 * caller's callback. The lookups are stacked: showWithSeasons finds its show through
 * availableShowByName, which searches the list from availableShows, which drives a PageIterator
 * over availableShowsPage. A failure at a lower level is passed up unchanged and ends the chain.
 * The callbacks hold their own copies of what they need and never capture this, so the service
 * object may be destroyed while answers are pending.
 */
#include "api/LocalServices.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <mutex>

namespace ostrel {

namespace {
// Pairs one page's values with the window that was asked for, now carrying the server's total. The
// total must come from the document, not from values.size(), because paging continues until that
// total is reached.
template <typename T>
PageServiceResponse<std::vector<T>> pageOf(std::vector<T> values, const JSONAPIResponse& answer,
                                           const PageServiceRequest& request) {
    PageDescriptor page = request.page();
    page.totalCount = answer.doc.count;
    return {std::move(values), page, std::make_shared<PageServiceRequest>(request),
            answer.apiResponse.createdTimestamp};
}
} // namespace

LocalContentServices::LocalContentServices(std::shared_ptr<const VersionedContentApi> api)
    : m_api(std::move(api)) {}

void LocalContentServices::availableShowsPage(
    const PageServiceRequest& request, Completion<PageServiceResponse<std::vector<ShowQo>>> done) const {
    m_api->availableShows(request, [request, done](Result<JSONAPIResponse> answer) {
        if (!answer) {
            done(answer.error());
            return;
        }
        // Only the built values are taken: with five resources of which one fails to build, the
        // page succeeds with four shows.
        ModelBuilder builder(answer->doc);
        done(pageOf(builder.shows().first, answer.value(), request));
    });
}

void LocalContentServices::availableShows(Completion<ServiceResponse<std::vector<ShowQo>>> done) const {
    // The append callback below runs once per page and returns a copy of everything gathered so
    // far; only the last copy reaches done. The vector is shared because the callback outlives
    // this call.
    auto accumulated = std::make_shared<std::vector<ShowQo>>();
    auto api = m_api;
    auto iterator = PageIterator<std::vector<ShowQo>>::make(
        [api](const PageServiceRequest& request, Completion<PageServiceResponse<std::vector<ShowQo>>> page) {
            // A temporary service is enough, since availableShowsPage keeps nothing of its own
            // object once it returns.
            LocalContentServices(api).availableShowsPage(request, std::move(page));
        },
        [accumulated](const std::vector<ShowQo>& page) {
            accumulated->insert(accumulated->end(), page.begin(), page.end());
            return *accumulated;
        },
        std::move(done));
    iterator->start("local.availableShows", 5);
}

void LocalContentServices::availableShowByName(const std::string& name,
                                               Completion<ServiceResponse<ShowQo>> done) const {
    availableShows([name, done](Result<ServiceResponse<std::vector<ShowQo>>> all) {
        if (!all) {
            done(all.error());
            return;
        }
        // Both names are brought to composed form, so an é stored as one code point matches an e
        // followed by a combining accent. Case still counts, and the first match wins.
        const QString wanted = QString::fromStdString(name).normalized(QString::NormalizationForm_C);
        for (const auto& show : all->result) {
            if (QString::fromStdString(show.seriesName).normalized(QString::NormalizationForm_C) == wanted) {
                done(ServiceResponse<ShowQo>{show, all->timestamp, all->cacheTTL});
                return;
            }
        }
        done(AllErrorDefinitions::serviceNoData.makeError("Cannot locate show by name in available shows",
                                                          "Show name=" + name));
    });
}

void LocalContentServices::showWithSeasons(const std::string& name,
                                           Completion<ServiceResponse<ShowQo>> done) const {
    auto api = m_api;
    availableShowByName(name, [api, done](Result<ServiceResponse<ShowQo>> found) {
        if (!found) {
            done(found.error());
            return;
        }
        const ShowQo show = found->result;
        const std::string id = show.id.value_or("");
        // Both links are checked before the first request, so a show lacking either one costs no
        // season fetch.
        if (!show.aggregatesSeasonNumbersWithEpisodesLink) {
            done(AllErrorDefinitions::serviceOther.makeError(
                std::nullopt, "aggregatesSeasonNumbersWithEpisodesLink missing on show " + id));
            return;
        }
        if (!show.aggregatesSeasonNumbersWithSegmentsLink) {
            done(AllErrorDefinitions::serviceOther.makeError(
                std::nullopt, "aggregatesSeasonNumbersWithSegmentsLink missing on show " + id));
            return;
        }
        // Both asked for at once; the episodes' failure wins when both fail.
        struct Join {
            std::mutex mutex;
            std::optional<Result<JSONValueResponse>> episodes, segments;
        };
        auto join = std::make_shared<Join>();
        // Must run with join->mutex held. Each callback fills its slot and calls this under one
        // lock, so the first arrival finds the other slot empty and returns, and the second alone
        // calls done. Without the lock, both could see two filled slots and done would run twice.
        auto finish = [join, show, done] {
            if (!join->episodes || !join->segments)
                return;
            if (!*join->episodes)
                done(join->episodes->error());
            else if (!*join->segments)
                done(join->segments->error());
            else
                done(ServiceResponse<ShowQo>{ShowQo::withSeasons(show, join->episodes->value().doc.root,
                                                                 join->segments->value().doc.root)});
        };
        const ServiceRequest request("local.showWithSeasons");
        api->seasonsForShow(request, *show.aggregatesSeasonNumbersWithEpisodesLink,
                            [join, finish](Result<JSONValueResponse> r) {
                                std::lock_guard lock(join->mutex);
                                join->episodes.emplace(std::move(r));
                                finish();
                            });
        api->seasonsForShow(request, *show.aggregatesSeasonNumbersWithSegmentsLink,
                            [join, finish](Result<JSONValueResponse> r) {
                                std::lock_guard lock(join->mutex);
                                join->segments.emplace(std::move(r));
                                finish();
                            });
    });
}

// The segments flag and the season numbers go into the request alone; the answer is built the same
// way for either kind, and videos that fail to build are left out.
void LocalContentServices::videosForSeasons(
    const PageServiceRequest& request, const std::string& showId, bool segments,
    const std::vector<std::int64_t>& seasonNumbers,
    Completion<PageServiceResponse<std::vector<VideoQo>>> done) const {
    m_api->videosForSeasons(request, showId, segments, seasonNumbers,
                            [request, done](Result<JSONAPIResponse> answer) {
                                if (!answer) {
                                    done(answer.error());
                                    return;
                                }
                                ModelBuilder builder(answer->doc);
                                done(pageOf(builder.videos().first, answer.value(), request));
                            });
}

} // namespace ostrel
