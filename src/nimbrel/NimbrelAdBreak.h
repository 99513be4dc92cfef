#pragma once

#include <string>
#include <vector>

namespace ostrel {

/// ZRAdBreakType: the kind of an ad break.
enum class NimbrelAdBreakType : unsigned { unknown = 0, preroll = 1, midroll = 2, postroll = 3 };

/// One ad inside a break, with where a tap leads and what to report.
struct NimbrelAd {
    std::string id;
    double duration = 0;
    std::string clickThroughUrl;
    std::vector<std::string> impressionUrls;
    std::vector<std::string> completionUrls;
};

/// One server-stitched ad break. Times are in stream seconds; `contentPosition` is the content time at
/// which the break stands, so saved progress can skip ad time.
struct NimbrelAdBreak {
    NimbrelAdBreakType type = NimbrelAdBreakType::unknown;
    int index = 0;
    double streamStart = 0;
    double duration = 0;
    double contentPosition = 0;
    std::vector<NimbrelAd> ads;
};

} // namespace ostrel
