#include "content/model/Collections.h"

namespace ostrel {

std::optional<std::string> Collection::name(Context& c) const {
    if (type == "shows" && showCollection)
        if (auto s = c.get<ShowCollection>(*showCollection))
            return s->name;
    if (type == "videos" && videoCollection)
        if (auto v = c.get<VideoCollection>(*videoCollection))
            return v->name;
    if (type == "slides" && slideCollection)
        if (auto s = c.get<SlideCollection>(*slideCollection))
            return s->name;
    return std::nullopt;
}

std::optional<std::string> Collection::displayTitle(Context& c) const {
    if (type == "shows" && showCollection)
        if (auto s = c.get<ShowCollection>(*showCollection))
            return s->displayTitle;
    if (type == "videos" && videoCollection)
        if (auto v = c.get<VideoCollection>(*videoCollection))
            return v->displayTitle;
    return std::nullopt;
}

} // namespace ostrel
