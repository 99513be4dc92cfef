/*
 * Holds the parts that the adapter's service calls share: building endpoints, query fragments and
 * id lists, plus the raw-response call. Settings are fetched for a call and passed down to the
 * helpers, so one request is built from one snapshot. State that must outlast a call sits in a
 * shared block; callbacks hold it weakly and check that it is still open before they answer.
 */
#include "api/ContentApiAdapter.h"

#include "api/ContentApiPipeline.h"
#include "foundation/DateUtil.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel {

namespace adapter {
// The set makes the result sorted as text and free of duplicates: "7" and "12" give "12,7". One
// unusable id fails the whole list, and no ids give an empty optional instead of an empty string.
Result<std::optional<std::string>> joinedIds(const std::set<std::string>& ids) {
    std::string joined;
    for (const auto& id : ids) {
        // The comma is refused here because it separates the ids: "4,5" would read as two.
        if (!isSafePathSegment(id) || id.find(',') != std::string::npos)
            return AllErrorDefinitions::serviceOther.makeError("Unable to construct valid URL to endpoint");
        joined += (joined.empty() ? "" : ",") + id;
    }
    if (joined.empty())
        return std::optional<std::string>();
    return std::optional<std::string>(joined);
}
} // namespace adapter

bool isSafePathSegment(std::string_view id) {
    // Dots matter only when they are the entire id, so "v1.2" passes.
    if (id.empty() || id == "." || id == "..")
        return false;
    return id.find_first_of("/?#%\\") == std::string_view::npos;
}

ContentApiAdapter::ContentApiAdapter(const ContentApiCredentials& credentials, SettingsSource settings,
                                     const Clock& clock, ErrorReport reportError)
    : m_shared(std::make_shared<Shared>(credentials, std::move(settings), clock, std::move(reportError))) {}

ContentApiAdapter::~ContentApiAdapter() {
    // Requests under way may keep the shared block alive after this object, so dropping the
    // pointer would not be enough to tell them that the adapter is gone.
    m_shared->close();
}

// The caller passes its own source location, so a failure points at the service method instead of
// this helper.
Result<QUrl> ContentApiAdapter::endpoint(const ContentApiSettings& settings, const std::string& path,
                                         std::source_location where, const char* summary) {
    auto url = ApiConnector::buildURL(settings.baseUrl, path);
    if (!url)
        return AllErrorDefinitions::serviceOther.makeError(
            summary ? summary : "Unable to construct valid URL to endpoint", {}, where);
    return url;
}

std::map<std::string, std::string>
ContentApiAdapter::tveAuthWindowParameters(const ContentApiSettings& settings) const {
    return tveWindow(*m_shared, settings);
}

// Static and fed with the shared block, so it can also serve code that has no adapter at hand.
std::map<std::string, std::string> ContentApiAdapter::tveWindow(const Shared& shared,
                                                                const ContentApiSettings& settings) {
    if (!settings.tveAuthWindowsEnabled)
        return {};
    // The clock is read once, so both ends of the window belong to the same step.
    const QDateTime now = shared.clock.now();
    const TimeStepDefaults defaults{settings.timeStepMinutes, settings.timeZone, now};
    const RoundedDateRange window = DateUtil::timeStepWindow(now, now, std::nullopt, std::nullopt, defaults);
    // The operators ask for authorization windows that cover the whole step: for a step from 10:00
    // to 10:30, start before 10:00 and end after 10:30. The values stay the same until the next
    // step begins.
    return {{"filter[tveAuthWindow][value][start]", DateUtil::iso8601String(window.startDate).toStdString()},
            {"filter[tveAuthWindow][operator][start]", "<"},
            {"filter[tveAuthWindow][value][end]", DateUtil::iso8601String(window.endDate).toStdString()},
            {"filter[tveAuthWindow][operator][end]", ">"}};
}

void ContentApiAdapter::addTveWindow(Json& query, const ContentApiSettings& settings) const {
    for (auto& [key, value] : tveAuthWindowParameters(settings))
        query[key] = value;
}

void ContentApiAdapter::addEpisodeTypeFilter(Json& query, const ContentApiSettings& settings,
                                             bool clipsOperator) {
    // Each type gets its own index: types A and B become "filter[type][value][0]" = A and
    // "filter[type][value][1]" = B.
    for (std::size_t i = 0; i < settings.showEpisodesType.size(); ++i)
        query["filter[type][value][" + std::to_string(i) + "]"] = settings.showEpisodesType[i];
    // The operator turns the list round: the types named above are then the ones left out.
    if (clipsOperator)
        query["filter[type][operator]"] = "<>";
}

Json ContentApiAdapter::videoQueryBase(bool withShows) {
    Json q = {{"fields[videos]", VideoDTO::fields},
              {"fields[images]", ImageDTO::fields},
              {"derivatives", ImageDTO::derivativesParameter()}};
    if (withShows)
        q["fields[shows]"] = ShowDTO::fields;
    return q;
}

// Returns the address as text at once, while the answer comes later on the main thread. An address
// that cannot be built is the exception: onFailure then runs inside this call, before it returns.
std::string ContentApiAdapter::getRawResponse(const std::string& endpointPath,
                                              std::function<void(std::string)> onSuccess,
                                              std::function<void(std::string)> onFailure) {
    const ContentApiSettings settings = m_shared->settings();
    std::string shown = settings.baseUrl + endpointPath;
    auto url = ApiConnector::buildURL(settings.baseUrl, endpointPath);
    if (!url) {
        onFailure("Unable to construct valid URL to " + endpointPath);
        return shown;
    }
    auto toText = [](const AppError& e) { return "Error: " + e.description(); };
    // A weak reference lets the callbacks notice a closed adapter without keeping its state alive.
    std::weak_ptr<Shared> weak = m_shared;
    m_shared->connector->getData(
        *url, nullptr,
        [weak, onSuccess](const QByteArray& body) -> Result<void> {
            auto value = json::parse(std::string_view(body.constData(), std::size_t(body.size())));
            // Valid JSON is not enough: a top-level array or a bare number is refused as well.
            if (!value || !value->is_object())
                return AllErrorDefinitions::serviceJSONParseError.makeError(
                    "Could not serialize response data into a String");
            // The replace handler puts a substitute character where a string holds invalid UTF-8;
            // the default handler would throw.
            std::string pretty = value->dump(2, ' ', false, Json::error_handler_t::replace);
            CallbackQueue::mainThread().post([weak, onSuccess, pretty = std::move(pretty)] {
                // Checked when the posted call runs, because the adapter may go away while it
                // waits in the queue.
                if (ifOpen(weak))
                    onSuccess(pretty);
            });
            return {};
        },
        [weak, onFailure, toText, keep = m_shared->connector](const AppError& error) {
            // The text is made before posting, so the queued call carries a plain string. The
            // enclosing handler also holds the connector, which therefore lives at least as long
            // as the handler.
            CallbackQueue::mainThread().post([weak, onFailure, text = toText(error)] {
                if (ifOpen(weak))
                    onFailure(text);
            });
        });
    return shown;
}

} // namespace ostrel
