/*
 * Defines the two built-in media sets, a full one and a much shorter one for tests, picks between
 * them from the environment, and looks up their entries by name or id.
 */
#include "media/MediaProfile.h"

#include <cstdlib>
#include <string_view>

namespace sandbox::media {

// Every episode of every show plays one of the two episodes here, so their labels name no show.
MediaProfile MediaProfile::full() {
    MediaProfile p;
    p.name = "full";
    p.renditions = {{"hi", 640, 360, 900}, {"lo", 320, 180, 250}};
    p.episodes = {{"ep0", "SAMPLE EPISODE ONE", 180, 440, true},
                  {"ep1", "SAMPLE EPISODE TWO", 150, 523, true}};
    p.ads = {{"ad0", "AD GLENMOOR TEA", 10, 660, false}, {"ad1", "AD VESTRA MOTORS", 10, 784, false}};
    p.live = {"live", "LIVE", 60, 330, true};
    p.midrollEverySeconds = 60;
    p.programmeSeconds = 1800;
    return p;
}

// Uses the same ids and rendition names as full(), so paths and lookups work alike with either
// set.
MediaProfile MediaProfile::test() {
    MediaProfile p;
    p.name = "test";
    p.renditions = {{"hi", 320, 180, 300}, {"lo", 160, 90, 100}};
    p.episodes = {{"ep0", "SAMPLE EPISODE ONE", 12, 440, true}, {"ep1", "SAMPLE EPISODE TWO", 10, 523, true}};
    p.ads = {{"ad0", "AD GLENMOOR TEA", 4, 660, false}, {"ad1", "AD VESTRA MOTORS", 4, 784, false}};
    p.live = {"live", "LIVE", 12, 330, true};
    p.midrollEverySeconds = 6;
    p.programmeSeconds = 20;
    p.liveBreakEverySeconds = 10;
    return p;
}

// Only the exact value "test" selects the short set; unset or anything else gives the full one.
// The programme length is overridden only by a positive number, so "abc" or "0" leaves the
// profile's own value.
MediaProfile MediaProfile::fromEnvironment() {
    const char* name = std::getenv("OSTREL_MEDIA_PROFILE");
    MediaProfile p = name && std::string_view(name) == "test" ? test() : full();
    if (const char* programme = std::getenv("OSTREL_MEDIA_PROGRAMME_SECONDS");
        programme && std::atoi(programme) > 0)
        p.programmeSeconds = std::atoi(programme);
    return p;
}

const Rendition* MediaProfile::rendition(const std::string& name) const {
    for (const auto& r : renditions)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Also matches the live asset, after episodes and ads. The pointer refers into this profile and is
// valid only while the profile lives unchanged; an unknown id gives null.
const Asset* MediaProfile::episodeOrAd(const std::string& id) const {
    for (const auto& a : episodes)
        if (a.id == id)
            return &a;
    for (const auto& a : ads)
        if (a.id == id)
            return &a;
    if (live.id == id)
        return &live;
    return nullptr;
}

} // namespace sandbox::media
