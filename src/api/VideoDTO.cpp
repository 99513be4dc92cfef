/*
 * Decodes a video and its authorisation windows from JSON, with different strictness per field.
 * Identifiers and the available and expiration dates are required, and a bad one fails the whole
 * video. A bad air date, window or relationships block costs just that part. Problems reach the
 * log, the caller's optional ErrorReport or both, depending on the kind of error.
 */
#include "api/VideoDTO.h"

#include "api/JsonRead.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace ostrel {

using namespace jsonread;

namespace {

/// "+5", "-3", "1320"; anything else (blanks, fractions, overflow) gives none.
std::optional<std::int64_t> strictInteger(const std::string& s) {
    std::size_t start = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    // Rejects "" as well as a lone "+" or "-". It also makes the later s[0] valid, since an empty
    // string never gets past this point.
    if (start == s.size())
        return std::nullopt;
    // Rules out a second sign: without this loop "+-5" would have its plus skipped below and come
    // out as -5.
    for (std::size_t i = start; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
    std::int64_t value = 0;
    // std::from_chars accepts a leading minus but not a plus, so the plus alone is stepped over:
    // "+5" is parsed from "5", "-3" from its start.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    // The digits are known to be good by now, so this catches overflow: "9223372036854775808" is
    // one above the largest value and gives none.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::string formatMismatch(const std::string& what, const std::string& raw) {
    return what + " was not in the expected format. Was: " + raw + ", expected: " + kDatePattern;
}

/// A window's own date error, as opposed to the reader's error about a missing key.
bool isWindowDateError(const AppError& error) {
    // Tests the start of the summary, so it depends on the wording AuthWindow::decode passes to
    // formatMismatch. Changing "AuthWindow start date" or "AuthWindow end date" there would stop
    // those errors from being reported.
    return error.summary().rfind("AuthWindow ", 0) == 0;
}

/// Decodes each window on its own: an unreadable one is reported, logged and skipped, and
/// the rest are kept, so that a provider-only episode never loses the window that locks it.
std::vector<VideoDTO::AuthWindow> windowList(const Json& json, std::string_view key,
                                             const std::string& logLabel, const std::string& guid,
                                             const ErrorReport& report) {
    std::vector<VideoDTO::AuthWindow> windows;
    auto logFailure = [&](const AppError& error) {
        LOG_ERROR("Error parsing " + logLabel + " video guid: " + guid + ": " + error.description());
    };
    const Json* list = nullptr;
    try {
        // An error thrown by array is caught here, so it costs this list and not the whole video
        // through the capture in VideoDTO::decode. It is logged but not sent to report.
        list = &array(json, {"attributes", key});
    } catch (const AppError& error) {
        logFailure(error);
        return windows;
    }
    windows.reserve(list->size());
    for (const auto& element : *list) {
        auto window = VideoDTO::AuthWindow::decode(element);
        if (window) {
            windows.push_back(std::move(window).value());
            continue;
        }
        // Date errors go to both report and the log; other window errors are just logged.
        if (isWindowDateError(window.error()) && report)
            report(window.error());
        logFailure(window.error());
    }
    return windows;
}

} // namespace

Result<VideoDTO::AuthWindow> VideoDTO::AuthWindow::decode(const Json& json) {
    return capture<AuthWindow>([&] {
        AuthWindow w;
        w.label = text(json, {"label"});
        w.type = text(json, {"type"});
        // The raw texts are kept because the error message quotes what was received.
        const std::string start = text(json, {"start"});
        const std::string end = text(json, {"end"});
        auto startDate = parseDate(start);
        if (!startDate)
            throw parseError().makeError(formatMismatch("AuthWindow start date", start));
        auto endDate = parseDate(end);
        if (!endDate)
            throw parseError().makeError(formatMismatch("AuthWindow end date", end));
        w.start = *startDate;
        w.end = *endDate;
        return w;
    });
}

// A video without a type is not a full episode. Case is ignored, so "full episode" counts too, but
// the rest of the text must match exactly.
bool VideoDTO::isFullEpisode() const {
    return type &&
           QString::fromStdString(*type).compare(QLatin1String("Full Episode"), Qt::CaseInsensitive) == 0;
}

Result<VideoDTO> VideoDTO::decode(const Json& json, const ErrorReport& report) {
    return capture<VideoDTO>([&] {
        VideoDTO v;
        v.id = text(json, {"id"});
        v.internalId = integer(json, {"attributes", "internalId"});
        // Read early because the date errors and log lines further down identify the video by it.
        v.guid = text(json, {"attributes", "guid"});
        v.mediaId = text(json, {"attributes", "mediaId"});
        auto attr = [&](std::string_view key) { return text(json, {"attributes", key}, Mode::nullTolerant); };
        v.description = attr("description");
        // A run time that is not a whole number, such as "22:00", leaves the field empty without a
        // report or log line.
        if (auto runTime = attr("runTime"))
            v.runTime = strictInteger(*runTime);
        v.entitlement = attr("entitlement");
        v.externalAdId = attr("externalAdId");
        v.showNavigation = boolean(json, {"attributes", "showNavigation"}, Mode::nullTolerant);
        v.vChipRating = attr("vChipRating");
        v.mediaUrl = attr("mediaUrl");
        v.embedUrl = attr("embedUrl");
        v.permalink = attr("permalink");
        v.updated = attr("updated");
        v.seasonNumber = attr("seasonNumber");
        v.episodeNumber = attr("episodeNumber");
        v.type = attr("type");
        v.title = attr("title");
        v.dayPart = attr("dayPart");
        v.genre = attr("genre");

        // Reports the error before throwing it; the throw then leaves the enclosing capture's
        // callable and fails the video. A missing text throws from the read itself and so is not
        // reported here.
        auto requiredDate = [&](std::string_view key, const char* what) {
            const std::string raw = text(json, {"attributes", key});
            auto date = parseDate(raw);
            if (!date) {
                AppError error =
                    parseError().makeError(formatMismatch("video guid: " + v.guid + " " + what, raw));
                if (report)
                    report(error);
                throw error;
            }
            return *date;
        };
        v.available = requiredDate("available", "available date");
        v.expiration = requiredDate("expiration", "expiration date");

        const std::optional<std::string> airdate = dropped([&] {
            return text(json, {"attributes", "airdate"}, Mode::nullTolerant);
        });
        // Unlike the two dates above, an unreadable air date is reported and left unset, and
        // decoding goes on.
        if (airdate) {
            if (auto date = parseDate(*airdate)) {
                if (date->toSecsSinceEpoch() != 0) // the epoch stands for "no air date"
                    v.airdate = date;
            } else if (report) {
                report(
                    parseError().makeError(formatMismatch("video guid: " + v.guid + " airdate", *airdate)));
            }
        }
        const Json* attributes = json::object(json, "attributes");
        v.categories = textList(attributes ? json::member(*attributes, "categories") : nullptr);
        v.ostrelAuthWindows = windowList(json, "ostrelAuthWindow", "ostrelAuthWindow", v.guid, report);
        // The JSON key is singular; the plural form is just the label used in log lines.
        v.tveAuthWindows = windowList(json, "tveAuthWindow", "tveAuthWindows", v.guid, report);

        auto relationships = decodeRelationships(json);
        if (relationships) {
            v.relationships = std::move(relationships).value();
        } else {
            // Logged without calling report, and the video is kept with its relationships unset.
            LOG_ERROR("Error parsing relationships for video guid: " + v.guid +
                      " type: " + (v.type ? "\"" + *v.type + "\"" : std::string("nil")) +
                      " DTO: " + relationships.error().description());
        }
        return v;
    });
}

} // namespace ostrel
