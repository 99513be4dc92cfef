#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One ad of a stitched break, with where a tap leads and the addresses to report to.
struct AdCue {
    std::string id;
    std::string title;
    double streamStart = 0;
    double duration = 0;
    std::string clickThrough;
    /// "impression", "firstQuartile", "midpoint", "thirdQuartile", "complete", "click" → address.
    std::map<std::string, std::string> tracking;
};

/// One ad break the server spliced into the stream between discontinuities.
struct AdBreakCue {
    enum class Kind { unknown = 0, preroll = 1, midroll = 2, postroll = 3 };
    std::string id;
    Kind kind = Kind::unknown;
    double streamStart = 0;
    double duration = 0;
    /// Content time at which the break stands.
    double contentPosition = 0;
    std::vector<AdCue> ads;

    double streamEnd() const { return streamStart + duration; }
    /// "ZRAdBreakTypePreroll" and its siblings.
    std::string kindName() const;
};

/// Maps stream time (ads included) to content time (ads left out) and back. Saved progress and
/// resume points are content time; the pipeline seeks in stream time.
class AdTimeline {
public:
    AdTimeline() = default;
    explicit AdTimeline(std::vector<AdBreakCue> breaks);

    /// Reads the server's cue list: {"breaks": [{"id", "type", "streamStart", "duration",
    /// "contentPosition", "ads": [{"id", "title", "streamStart", "duration", "clickThrough", "tracking"}]}]}.
    static Result<AdTimeline> fromCueList(const Json& document);

    const std::vector<AdBreakCue>& breaks() const { return m_breaks; }
    /// The content length the cue list gives, 0 when it gives none.
    double contentDuration() const { return m_contentDuration; }
    /// Content seconds at a stream position; inside a break, the content position of that break.
    double toContent(double streamSeconds) const;
    /// Stream seconds of a content position, after every break that stands before it (a break at
    /// the position itself plays first).
    double toStream(double contentSeconds) const;
    /// Stream seconds at which the content of a content position shows: after every break that
    /// stands before it or at it.
    double contentToStream(double contentSeconds) const;
    /// The break playing at a stream position, or none.
    const AdBreakCue* breakAt(double streamSeconds) const;
    /// The ad of that break playing at the position (index into its ads), or none.
    std::optional<size_t> adAt(const AdBreakCue& adBreak, double streamSeconds) const;
    double totalAdSeconds() const;
    /// Break positions as percentages of the content duration.
    std::vector<double> breakPercentages(double contentDuration) const;

private:
    /// Stream seconds of a content position past the breaks before it, and the one at it if asked.
    double streamPast(double contentSeconds, bool breakAtPosition) const;

    std::vector<AdBreakCue> m_breaks; // in stream order
    double m_contentDuration = 0;
};

} // namespace ostrel
