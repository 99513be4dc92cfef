#pragma once

#include "store/Context.h"

namespace ostrel {

/// A snapshot of the latest videos of a named collection.
struct VideoCollection {
    RowId row = 0;
    std::optional<std::string> id, name;
    std::optional<double> timestamp;
    std::optional<std::int64_t> range;
    std::optional<bool> isFullEpisodes;
    std::optional<std::string> displayTitle, displaySubtitle, tagline;
    std::optional<RowId> posterImage;
    static const Entity<VideoCollection>& entity();
    static const Link& videos();
};

/// A named, ordered list of shows.
struct ShowCollection {
    RowId row = 0;
    std::optional<std::string> id;
    std::optional<double> timestamp;
    std::optional<bool> isComplete;
    std::optional<std::string> name, tagline, displayTitle, displaySubtitle;
    std::optional<RowId> posterImage;
    static const Entity<ShowCollection>& entity();
    static const Link& allShows();
    static const Link& lastUpdatedShows();
};

/// One page of the home carousel.
struct Slide {
    RowId row = 0;
    std::optional<std::string> id, tuneIn, tuneInColor, showName, showColor, headline, headlineColor,
        slideDescription, slideDescriptionColor, ctaTitle, ctaColor, ctaDestinationType, ctaLink;
    std::optional<RowId> image, compactImage, show;
    static const Entity<Slide>& entity();
};

/// A named, ordered list of slides.
struct SlideCollection {
    RowId row = 0;
    std::optional<std::string> name;
    std::optional<double> timestamp;
    static const Entity<SlideCollection>& entity();
    static const Link& slides();
};

/// One member of a collection of collections: a row of a collection-driven page.
struct Collection {
    RowId row = 0;
    std::optional<std::string> id, parentName;
    std::optional<std::int64_t> ordinal;
    std::optional<double> timestamp;
    std::optional<std::string> type;
    std::optional<RowId> showCollection, videoCollection, slideCollection;
    static const Entity<Collection>& entity();

    bool isShowCollection() const { return type == "shows"; }
    bool isVideoCollection() const { return type == "videos"; }
    bool isSlideCollection() const { return type == "slides"; }
    std::optional<std::string> name(Context& c) const;
    std::optional<std::string> displayTitle(Context& c) const;
};

/// The range of every video collection a member builds or looks up.
inline constexpr int kDefaultCollectionItemCount = 50;

} // namespace ostrel
