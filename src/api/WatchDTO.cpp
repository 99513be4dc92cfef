/*
 * Builds watch records from three sources: playback progress, a stored watch and the server's
 * JSON. The first two write their dates as ISO 8601 text and share takeVideo for the video and
 * show fields, while the JSON path keeps the date texts it reads. A stored watch is refused when a
 * required value is absent; JSON is refused only over its id.
 */
#include "api/WatchDTO.h"

#include "api/JsonRead.h"
#include "foundation/DateUtil.h"
#include "foundation/ErrorDefinitions.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace ostrel {

using namespace jsonread;

void WatchDTO::assignFields(const WatchDTO& other) {
    // The id is set aside because the whole-record copy overwrites it. Copying the whole record
    // also means a field added later is carried over without a change here.
    std::string keep = std::move(id);
    *this = other;
    id = std::move(keep);
}

std::optional<std::int64_t> parseSignedDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // An empty text, or a lone "+" once its sign is taken off, holds no number, and a second plus
    // is refused.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches text without digits and values beyond 64 bits,
    // the end pointer catches trailing characters. "12" gives 12, while "12a" stops at the "a" and
    // gives none.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {
void takeVideo(WatchDTO& w, const WatchDTO::VideoFields& video) {
    w.mpxGUID = video.guid;
    w.videoId = video.id;
    w.showName = video.showName;
    w.showId = video.showId;
    // A season that is absent or does not parse becomes none; it does not fail the record.
    w.seasonNumber = video.seasonNumber ? parseSignedDecimal(*video.seasonNumber) : std::nullopt;
}
} // namespace

WatchDTO WatchDTO::forProgress(const std::optional<std::string>& existingWatchId, const VideoFields& video,
                               double percentViewed, double watchDuration, bool onContinueWatchingList,
                               const QDateTime& now) {
    WatchDTO w;
    w.id = existingWatchId.value_or("");
    w.percentViewed = percentViewed;
    w.watchDuration = watchDuration;
    w.onContinueWatchingList = onContinueWatchingList;
    // One reading of the clock serves both fields, so a fresh progress record has equal texts in
    // them.
    w.updated = w.dateTimeWatched = DateUtil::iso8601String(now).toStdString();
    takeVideo(w, video);
    return w;
}

Result<WatchDTO> WatchDTO::fromStored(const StoredWatch& watch) {
    auto missing = [](const char* what) {
        return AllErrorDefinitions::missingWatchDataError.makeError("Watch." + std::string(what) +
                                                                    " is missing");
    };
    if (!watch.id)
        return missing("id");
    if (!watch.video)
        return missing("video");
    if (!watch.percentViewed)
        return missing("percentViewed");
    if (!watch.watchDuration)
        return missing("watchDuration");
    if (!watch.updateTimestamp)
        return missing("updateTimestamp");
    if (!watch.dateTimeWatched)
        return missing("dateTimeWatched");
    WatchDTO w;
    w.id = *watch.id;
    w.percentViewed = *watch.percentViewed;
    w.watchDuration = *watch.watchDuration;
    w.updated = DateUtil::iso8601String(*watch.updateTimestamp).toStdString();
    w.dateTimeWatched = DateUtil::iso8601String(*watch.dateTimeWatched).toStdString();
    // Not among the required values: a stored watch without the flag counts as on the list, as it
    // does in decode.
    w.onContinueWatchingList = watch.onContinueWatchingList.value_or(true);
    takeVideo(w, *watch.video);
    return w;
}

Result<WatchDTO> WatchDTO::decode(const Json& json) {
    return capture<WatchDTO>([&] {
        WatchDTO w;
        // Read outside `opt`, so a failure here fails the whole decode.
        w.id = text(json, {"id"});
        auto opt = [&](auto read) { return dropped([&] { return std::optional(read()); }); };
        w.percentViewed = opt([&] { return number(json, {"attributes", "percentViewed"}); }).value_or(0);
        w.mpxGUID = opt([&] { return text(json, {"attributes", "mpxGUID"}); });
        w.watchDuration = opt([&] { return number(json, {"attributes", "watchDuration"}); }).value_or(0);
        w.updated = opt([&] { return text(json, {"attributes", "updated"}); }).value_or("");
        w.onContinueWatchingList = opt([&] {
                                       return boolean(json, {"attributes", "onContinueWatchingList"});
                                   }).value_or(true);
        w.videoId = opt([&] { return text(json, {"relationships", "videos", "data", "id"}); });
        w.dateTimeWatched = opt([&] { return text(json, {"attributes", "dateTimeWatched"}); }).value_or("");
        w.showName = opt([&] { return text(json, {"attributes", "show"}); });
        // An integer here, whereas a stored video's season is text and goes through
        // parseSignedDecimal.
        w.seasonNumber = opt([&] { return integer(json, {"attributes", "seasonNumber"}); });
        w.showId = opt([&] { return text(json, {"relationships", "shows", "data", "id"}); });
        return w;
    });
}

} // namespace ostrel
