#pragma once

#include "api/ContentServices.h"
#include "api/SlideDTO.h"
#include "screens/pass/PassActions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

struct VideoItem;

/// A home carousel slide, as the featured-episode search reads it.
struct PassSlide {
    std::optional<CallToActionDestinationType> destination;
    /// A video slide's permalink; empty when it has none.
    std::string link;
    /// A show slide's show, by its URL alias; none when the slide names none.
    std::optional<std::string> showAlias;
};

/// Finds the one episode a pass screen offers: the episode of a guid, or the featured episode
/// behind the home carousel's slides, one slide at a time. A video slide offers its own full
/// episode when that needs a credit; a show slide the highest-numbered episode on the first page
/// of its newest season that has any. A slide that offers nothing, or whose lookup fails, hands
/// on to the next. Every search answers once; an owner that must not hear a late answer guards
/// its own callback.
class PassEpisodeLoader {
public:
    using Done = std::function<void(std::optional<PassEpisode>)>;

    /// Both services outlive the loader and every search it starts.
    PassEpisodeLoader(VideoService& videos, ShowsService& shows);

    void loadEpisode(const std::string& guid, Done done) const;
    void findFeaturedEpisode(std::vector<PassSlide> slides, Done done) const;

private:
    VideoService& m_videos;
    ShowsService& m_shows;
};

/// The episode as a pass screen shows it.
PassEpisode passEpisode(const VideoItem& video);

/// Episode numbers compared as a viewer reads them: runs of digits by their value ("11" after
/// "9"), the rest by character. Negative, zero or positive, as `a` comes before, with or after `b`.
int compareEpisodeNumbers(const std::string& a, const std::string& b);

} // namespace ostrel
