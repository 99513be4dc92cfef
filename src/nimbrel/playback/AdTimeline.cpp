/*
 * Reads a server's cue list into breaks kept in stream order, then converts between stream time
 * and content time by walking them. Errors are thrown as AppError within the reading and handed
 * back as a Result at its edge. The walks add up break durations and may stop at the first break
 * that lies ahead, so they need stream starts and content positions to rise together.
 */
#include "nimbrel/playback/AdTimeline.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrel {

namespace {

AdBreakCue::Kind kindFromName(const std::string& name) {
    if (name == "ZRAdBreakTypePreroll")
        return AdBreakCue::Kind::preroll;
    if (name == "ZRAdBreakTypeMidroll")
        return AdBreakCue::Kind::midroll;
    if (name == "ZRAdBreakTypePostroll")
        return AdBreakCue::Kind::postroll;
    // A type this build does not know keeps its break: the ads still count in the time mapping.
    return AdBreakCue::Kind::unknown;
}

AppError cueError(const std::string& details) {
    return ErrorDefinition{ErrorCode::videoPlaybackError, "Video Playback Error"}.makeError(
        "Unreadable ad cue list", details);
}

// Times are required, unlike the texts below: a missing key, a quoted "30" or a negative number
// makes the whole list unreadable, since one wrong time would shift each later position.
double seconds(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        throw cueError(std::string("\"") + key + "\" is not a number");
    const double value = it->get<double>();
    if (value < 0)
        throw cueError(std::string("\"") + key + "\" is negative");
    return value;
}

// A missing or non-string value becomes an empty string, so ids, titles and links may be left out.
std::string text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::string AdBreakCue::kindName() const {
    switch (kind) {
    case Kind::preroll:
        return "ZRAdBreakTypePreroll";
    case Kind::midroll:
        return "ZRAdBreakTypeMidroll";
    case Kind::postroll:
        return "ZRAdBreakTypePostroll";
    case Kind::unknown:
        break;
    }
    return "ZRAdBreakTypeUnknown";
}

AdTimeline::AdTimeline(std::vector<AdBreakCue> breaks)
    : m_breaks(std::move(breaks)) {
    // toContent and streamPast stop at the first break ahead, which holds only for sorted breaks.
    std::sort(m_breaks.begin(), m_breaks.end(),
              [](const AdBreakCue& a, const AdBreakCue& b) { return a.streamStart < b.streamStart; });
}

Result<AdTimeline> AdTimeline::fromCueList(const Json& document) {
    try {
        if (!document.is_object() || !document.contains("breaks") || !document["breaks"].is_array())
            throw cueError("no \"breaks\" list");
        std::vector<AdBreakCue> breaks;
        for (const Json& b : document["breaks"]) {
            if (!b.is_object())
                throw cueError("a break is not an object");
            AdBreakCue cue{text(b, "id"),          kindFromName(text(b, "type")), seconds(b, "streamStart"),
                           seconds(b, "duration"), seconds(b, "contentPosition"), {}};
            if (b.contains("ads") && b["ads"].is_array()) {
                for (const Json& a : b["ads"]) {
                    if (!a.is_object())
                        throw cueError("an ad is not an object");
                    AdCue ad{text(a, "id"),          text(a, "title"),        seconds(a, "streamStart"),
                             seconds(a, "duration"), text(a, "clickThrough"), {}};
                    if (a.contains("tracking") && a["tracking"].is_object())
                        for (const auto& [event, url] : a["tracking"].items())
                            if (url.is_string())
                                ad.tracking[event] = url.get<std::string>();
                    cue.ads.push_back(std::move(ad));
                }
            }
            breaks.push_back(std::move(cue));
        }
        // This compares neighbours as the list gives them, before the constructor sorts, so a list
        // out of stream order is refused too. Breaks may touch: 0 to 30 followed by one starting
        // at 30 passes.
        for (size_t i = 1; i < breaks.size(); ++i)
            if (breaks[i].streamStart < breaks[i - 1].streamEnd())
                throw cueError("breaks overlap");
        AdTimeline timeline(std::move(breaks));
        if (document.contains("contentDuration") && document["contentDuration"].is_number())
            timeline.m_contentDuration = std::max(0.0, document["contentDuration"].get<double>());
        return timeline;
    } catch (const AppError& error) {
        return error;
    }
}

// With a 30 s pre-roll and a 30 s break at content 300 (stream 330 to 360), stream 100 gives 70,
// 345 gives 300, and 400 gives 340.
double AdTimeline::toContent(double stream) const {
    double ads = 0;
    for (const AdBreakCue& b : m_breaks) {
        if (stream < b.streamStart)
            break;
        if (stream < b.streamEnd())
            return b.contentPosition;
        ads += b.duration;
    }
    return std::max(0.0, stream - ads);
}

double AdTimeline::toStream(double content) const {
    // A break standing exactly at the position plays: resuming or seeking there shows it.
    return streamPast(content, false);
}

double AdTimeline::contentToStream(double content) const {
    return streamPast(content, true);
}

// With the breaks of that example, content 300 gives 330 when the break at it is left out, which
// is where it starts, and 360 when it is counted. Content 0 gives 0 or 30 in the same way.
double AdTimeline::streamPast(double content, bool breakAtPosition) const {
    double stream = content;
    for (const AdBreakCue& b : m_breaks) {
        if (b.contentPosition > content || (b.contentPosition == content && !breakAtPosition))
            break;
        stream += b.duration;
    }
    return stream;
}

// The end is exclusive, so of two touching breaks the later one owns the shared instant. The
// pointer leads into m_breaks and lasts as long as that list is unchanged.
const AdBreakCue* AdTimeline::breakAt(double stream) const {
    for (const AdBreakCue& b : m_breaks)
        if (stream >= b.streamStart && stream < b.streamEnd())
            return &b;
    return nullptr;
}

// Ad starts are measured on the stream, not from the start of their break. A gap between ads gives
// none.
std::optional<size_t> AdTimeline::adAt(const AdBreakCue& adBreak, double stream) const {
    for (size_t i = 0; i < adBreak.ads.size(); ++i) {
        const AdCue& ad = adBreak.ads[i];
        if (stream >= ad.streamStart && stream < ad.streamStart + ad.duration)
            return i;
    }
    return std::nullopt;
}

double AdTimeline::totalAdSeconds() const {
    double total = 0;
    for (const AdBreakCue& b : m_breaks)
        total += b.duration;
    return total;
}

std::vector<double> AdTimeline::breakPercentages(double contentDuration) const {
    std::vector<double> out;
    // An unknown length has no percentages, and dividing by zero is avoided. A break at 300 of
    // 1200 gives 25.
    if (contentDuration <= 0)
        return out;
    for (const AdBreakCue& b : m_breaks)
        out.push_back(std::min(100.0, b.contentPosition * 100.0 / contentDuration));
    return out;
}

} // namespace ostrel
