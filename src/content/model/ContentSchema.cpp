#include "content/model/ContentSchema.h"

#include "content/debug/ServiceDebugData.h"
#include "content/model/Collections.h"
#include "content/model/Image.h"
#include "content/model/Page.h"
#include "content/model/Schedules.h"
#include "content/model/Show.h"
#include "content/model/UserRecords.h"
#include "content/model/Video.h"

namespace ostrel {

namespace {
constexpr auto kCascade = OnTargetDelete::cascade;
constexpr auto kClear = OnTargetDelete::clear;
constexpr bool kReleases = true;
} // namespace

const Entity<Image>& Image::entity() {
    static const Entity<Image> e("Image",
                                 {
                                     attribute("id", &Image::id, true),
                                     attribute("urlForSixteenNine1920x1", &Image::urlForSixteenNine1920x1),
                                     attribute("urlForSixteenNine1024x1", &Image::urlForSixteenNine1024x1),
                                     attribute("urlForSixteenNine640x1", &Image::urlForSixteenNine640x1),
                                     attribute("urlForSixteenNine640x2", &Image::urlForSixteenNine640x2),
                                     attribute("urlForSixteenNine350x2", &Image::urlForSixteenNine350x2),
                                     attribute("urlForFiveFour1024x1", &Image::urlForFiveFour1024x1),
                                     attribute("urlForFiveFour750x1", &Image::urlForFiveFour750x1),
                                     attribute("urlForFiveFour480x2", &Image::urlForFiveFour480x2),
                                     attribute("urlForSquare100x2", &Image::urlForSquare100x2),
                                     attribute("urlForOriginal", &Image::urlForOriginal),
                                 });
    return e;
}

const Entity<Show>& Show::entity() {
    static const Entity<Show> e(
        "Show", {
                    attribute("active", &Show::active),
                    attribute("applyHighlight", &Show::applyHighlight),
                    attribute("appTuneIn", &Show::appTuneIn),
                    attribute("category", &Show::category),
                    attribute("dayPart", &Show::dayPart),
                    attribute("facebook", &Show::facebook),
                    attribute("frontends", &Show::frontends),
                    attribute("genre", &Show::genre),
                    attribute("googleplus", &Show::googleplus),
                    attribute("id", &Show::id, true),
                    attribute("instagram", &Show::instagram),
                    attribute("longShowDescription", &Show::longShowDescription),
                    attribute("name", &Show::name, true),
                    attribute("pinterest", &Show::pinterest),
                    attribute("shortShowDescription", &Show::shortShowDescription),
                    attribute("shortTitle", &Show::shortTitle),
                    attribute("showCollectionName", &Show::showCollectionName),
                    attribute("sortTitle", &Show::sortTitle),
                    attribute("tuneIn", &Show::tuneIn),
                    attribute("twitter", &Show::twitter),
                    attribute("type", &Show::type),
                    attribute("youtube", &Show::youtube),
                    attribute("gradientColorStart", &Show::gradientColorStart),
                    attribute("gradientColorEnd", &Show::gradientColorEnd),
                    reference("image", &Show::image, &entityOf<Image>),
                    reference("keyArtCompact", &Show::keyArtCompact, &entityOf<Image>),
                    reference("keyArtRegular", &Show::keyArtRegular, &entityOf<Image>),
                    reference("landingBackground", &Show::landingBackground, &entityOf<Image>),
                    reference("showKeyArt", &Show::showKeyArt, &entityOf<Image>),
                    reference("posterImage", &Show::posterImage, &entityOf<Image>),
                });
    return e;
}

const Entity<Season>& Season::entity() {
    static const Entity<Season> e("Season", {attribute("number", &Season::number),
                                             reference("show", &Season::show, &entityOf<Show>, kCascade)});
    return e;
}

const Entity<Video>& Video::entity() {
    static const Entity<Video> e("Video", {
                                              attribute("id", &Video::id, true),
                                              attribute("guid", &Video::guid, true),
                                              attribute("title", &Video::title),
                                              attribute("videoDescription", &Video::videoDescription),
                                              attribute("videoType", &Video::videoType),
                                              attribute("episodeNumber", &Video::episodeNumber),
                                              attribute("seasonNumber", &Video::seasonNumber),
                                              attribute("showTitle", &Video::showTitle),
                                              attribute("channel", &Video::channel),
                                              attribute("dayPart", &Video::dayPart),
                                              attribute("duration", &Video::duration),
                                              attribute("entitlement", &Video::entitlement),
                                              attribute("externalAdvertiseId", &Video::externalAdvertiseId),
                                              attribute("genre", &Video::genre),
                                              attribute("permalink", &Video::permalink, true),
                                              attribute("rating", &Video::rating),
                                              attribute("aired", &Video::aired),
                                              attribute("available", &Video::available),
                                              attribute("expires", &Video::expires),
                                              attribute("isTemporary", &Video::isTemporary),
                                              attribute("mediaToken", &Video::mediaToken),
                                              reference("show", &Video::show, &entityOf<Show>),
                                              reference("image", &Video::image, &entityOf<Image>),
                                          });
    return e;
}

const Entity<AuthWindow>& AuthWindow::entity() {
    static const Entity<AuthWindow> e(
        "AuthWindow", {
                          attribute("start", &AuthWindow::start),
                          attribute("end", &AuthWindow::end),
                          attribute("type", &AuthWindow::type),
                          attribute("label", &AuthWindow::label),
                          reference("videoWithOstrelAuthWindow", &AuthWindow::videoWithOstrelAuthWindow,
                                    &entityOf<Video>, kCascade),
                          reference("videoWithTVEAuthWindow", &AuthWindow::videoWithTVEAuthWindow,
                                    &entityOf<Video>, kCascade),
                      });
    return e;
}

const Entity<Page>& Page::entity() {
    static const Entity<Page> e("Page", {
                                            attribute("showID", &Page::showID, true),
                                            attribute("fullEpisodes", &Page::fullEpisodes),
                                            attribute("seasonNumber", &Page::seasonNumber),
                                            attribute("pageNumber", &Page::pageNumber),
                                            attribute("sort", &Page::sort),
                                            attribute("hasNextPage", &Page::hasNextPage),
                                            attribute("timestamp", &Page::timestamp),
                                        });
    return e;
}

const Link& Page::videos() {
    static const Link l("Page_videos", &entityOf<Page>, &entityOf<Video>);
    return l;
}

const Entity<VideoCollection>& VideoCollection::entity() {
    static const Entity<VideoCollection> e(
        "VideoCollection", {
                               attribute("id", &VideoCollection::id),
                               attribute("name", &VideoCollection::name, true),
                               attribute("timestamp", &VideoCollection::timestamp),
                               attribute("range", &VideoCollection::range),
                               attribute("isFullEpisodes", &VideoCollection::isFullEpisodes),
                               attribute("displayTitle", &VideoCollection::displayTitle),
                               attribute("displaySubtitle", &VideoCollection::displaySubtitle),
                               attribute("tagline", &VideoCollection::tagline),
                               reference("posterImage", &VideoCollection::posterImage, &entityOf<Image>),
                           });
    return e;
}

const Link& VideoCollection::videos() {
    static const Link l("VideoCollection_videos", &entityOf<VideoCollection>, &entityOf<Video>);
    return l;
}

const Entity<ShowCollection>& ShowCollection::entity() {
    static const Entity<ShowCollection> e(
        "ShowCollection", {
                              attribute("id", &ShowCollection::id),
                              attribute("timestamp", &ShowCollection::timestamp),
                              attribute("isComplete", &ShowCollection::isComplete),
                              attribute("name", &ShowCollection::name, true),
                              attribute("tagline", &ShowCollection::tagline),
                              attribute("displayTitle", &ShowCollection::displayTitle),
                              attribute("displaySubtitle", &ShowCollection::displaySubtitle),
                              reference("posterImage", &ShowCollection::posterImage, &entityOf<Image>),
                          });
    return e;
}

const Link& ShowCollection::allShows() {
    static const Link l("ShowCollection_allShows", &entityOf<ShowCollection>, &entityOf<Show>);
    return l;
}

const Link& ShowCollection::lastUpdatedShows() {
    static const Link l("ShowCollection_lastUpdatedShows", &entityOf<ShowCollection>, &entityOf<Show>);
    return l;
}

const Entity<Slide>& Slide::entity() {
    static const Entity<Slide> e("Slide",
                                 {
                                     attribute("id", &Slide::id, true),
                                     attribute("tuneIn", &Slide::tuneIn),
                                     attribute("tuneInColor", &Slide::tuneInColor),
                                     attribute("showName", &Slide::showName),
                                     attribute("showColor", &Slide::showColor),
                                     attribute("headline", &Slide::headline),
                                     attribute("headlineColor", &Slide::headlineColor),
                                     attribute("slideDescription", &Slide::slideDescription),
                                     attribute("slideDescriptionColor", &Slide::slideDescriptionColor),
                                     attribute("ctaTitle", &Slide::ctaTitle),
                                     attribute("ctaColor", &Slide::ctaColor),
                                     attribute("ctaDestinationType", &Slide::ctaDestinationType),
                                     attribute("ctaLink", &Slide::ctaLink),
                                     reference("image", &Slide::image, &entityOf<Image>),
                                     reference("compactImage", &Slide::compactImage, &entityOf<Image>),
                                     reference("show", &Slide::show, &entityOf<Show>),
                                 });
    return e;
}

const Entity<SlideCollection>& SlideCollection::entity() {
    static const Entity<SlideCollection> e("SlideCollection",
                                           {attribute("name", &SlideCollection::name, true),
                                            attribute("timestamp", &SlideCollection::timestamp)});
    return e;
}

const Link& SlideCollection::slides() {
    static const Link l("SlideCollection_slides", &entityOf<SlideCollection>, &entityOf<Slide>);
    return l;
}

const Entity<Collection>& Collection::entity() {
    // A member takes its show or video collection with it when it is the last to hold it;
    // slide collections are shared by name and outlive their members.
    static const Entity<Collection> e(
        "Collection",
        {
            attribute("id", &Collection::id),
            attribute("parentName", &Collection::parentName, true),
            attribute("ordinal", &Collection::ordinal),
            attribute("timestamp", &Collection::timestamp),
            attribute("type", &Collection::type),
            reference("showCollection", &Collection::showCollection, &entityOf<ShowCollection>, kClear,
                      kReleases),
            reference("videoCollection", &Collection::videoCollection, &entityOf<VideoCollection>, kClear,
                      kReleases),
            reference("slideCollection", &Collection::slideCollection, &entityOf<SlideCollection>),
        });
    return e;
}

const Entity<Program>& Program::entity() {
    static const Entity<Program> e("Program",
                                   {attribute("id", &Program::id), attribute("title", &Program::title),
                                    attribute("longDescription", &Program::longDescription)});
    return e;
}

const Entity<Schedule>& Schedule::entity() {
    // Every listing has its own copies of its programme and series; they go with it.
    static const Entity<Schedule> e(
        "Schedule", {
                        attribute("id", &Schedule::id),
                        attribute("startTime", &Schedule::startTime),
                        attribute("endTime", &Schedule::endTime),
                        attribute("rating", &Schedule::rating),
                        attribute("audioDescription", &Schedule::audioDescription),
                        reference("program", &Schedule::program, &entityOf<Program>, kClear, kReleases),
                        reference("series", &Schedule::series, &entityOf<Program>, kClear, kReleases),
                    });
    return e;
}

const Entity<ScheduleList>& ScheduleList::entity() {
    static const Entity<ScheduleList> e(
        "ScheduleList", {
                            attribute("stationCallsign", &ScheduleList::stationCallsign, true),
                            attribute("startTime", &ScheduleList::startTime),
                            attribute("endTime", &ScheduleList::endTime),
                            attribute("timestamp", &ScheduleList::timestamp),
                            attribute("complete", &ScheduleList::complete),
                        });
    return e;
}

const Link& ScheduleList::allListings() {
    static const Link l("ScheduleList_allListings", &entityOf<ScheduleList>, &entityOf<Schedule>);
    return l;
}

const Link& ScheduleList::updatedListings() {
    static const Link l("ScheduleList_updatedListings", &entityOf<ScheduleList>, &entityOf<Schedule>);
    return l;
}

const Entity<FavoriteCollection>& FavoriteCollection::entity() {
    static const Entity<FavoriteCollection> e("FavoriteCollection",
                                              {attribute("userID", &FavoriteCollection::userID, true),
                                               attribute("timestamp", &FavoriteCollection::timestamp)});
    return e;
}

const Entity<Favorite>& Favorite::entity() {
    static const Entity<Favorite> e("Favorite",
                                    {
                                        attribute("id", &Favorite::id),
                                        attribute("userID", &Favorite::userID, true),
                                        attribute("added", &Favorite::added),
                                        attribute("syncedWithBackend", &Favorite::syncedWithBackend),
                                        attribute("requiresDeletion", &Favorite::requiresDeletion),
                                        attribute("revision", &Favorite::revision),
                                        attribute("posted", &Favorite::posted),
                                        reference("show", &Favorite::show, &entityOf<Show>),
                                        reference("favoriteCollection", &Favorite::favoriteCollection,
                                                  &entityOf<FavoriteCollection>, kCascade),
                                    });
    return e;
}

const Entity<WatchCollection>& WatchCollection::entity() {
    static const Entity<WatchCollection> e("WatchCollection",
                                           {attribute("userID", &WatchCollection::userID, true),
                                            attribute("timestamp", &WatchCollection::timestamp)});
    return e;
}

const Entity<Watch>& Watch::entity() {
    static const Entity<Watch> e(
        "Watch",
        {
            attribute("id", &Watch::id),
            attribute("mpxGUID", &Watch::mpxGUID, true),
            attribute("percentViewed", &Watch::percentViewed),
            attribute("watchDuration", &Watch::watchDuration),
            attribute("dateTimeWatched", &Watch::dateTimeWatched),
            attribute("updateTimestamp", &Watch::updateTimestamp),
            attribute("onContinueWatchingList", &Watch::onContinueWatchingList),
            attribute("userID", &Watch::userID, true),
            attribute("syncedWithBackend", &Watch::syncedWithBackend),
            attribute("revision", &Watch::revision),
            reference("video", &Watch::video, &entityOf<Video>),
            reference("watchCollection", &Watch::watchCollection, &entityOf<WatchCollection>, kCascade),
        });
    return e;
}

const Schema& contentSchema() {
    static const Schema s{
        2,
        {&Image::entity(), &Show::entity(), &Season::entity(), &Video::entity(), &AuthWindow::entity(),
         &Page::entity(), &VideoCollection::entity(), &ShowCollection::entity(), &Slide::entity(),
         &SlideCollection::entity(), &Collection::entity(), &Program::entity(), &Schedule::entity(),
         &ScheduleList::entity(), &FavoriteCollection::entity(), &Favorite::entity(),
         &WatchCollection::entity(), &Watch::entity(), &ServiceDebugData::entity()},
        {&Page::videos(), &VideoCollection::videos(), &ShowCollection::allShows(),
         &ShowCollection::lastUpdatedShows(), &SlideCollection::slides(), &ScheduleList::allListings(),
         &ScheduleList::updatedListings()},
    };
    return s;
}

std::vector<Filter> orphanRules() {
    Filter schedule = Filter::of<Schedule>().notMember(ScheduleList::allListings());

    // A show whose videos are in a collection or watched stays, as does one on a slide,
    // so a carousel or continue-watching entry never loses its show.
    Filter listedOrWatched =
        Filter::of<Video>().either(Filter::of<Video>().isMember(VideoCollection::videos()),
                                   Filter::of<Video>().hasReferrers(Watch::entity(), "video"));
    Filter show = Filter::of<Show>()
                      .notMember(ShowCollection::allShows())
                      .notMember(ShowCollection::lastUpdatedShows())
                      .noReferrers(Favorite::entity(), "show")
                      .noReferrers(Slide::entity(), "show")
                      .noReferrers(listedOrWatched, "show");

    Filter slide = Filter::of<Slide>().notMember(SlideCollection::slides());

    Filter video = Filter::of<Video>()
                       .notMember(VideoCollection::videos())
                       .notMember(Page::videos())
                       .isNull("show")
                       .noReferrers(Watch::entity(), "video");

    Filter image = Filter::of<Image>()
                       .noReferrers(ShowCollection::entity(), "posterImage")
                       .noReferrers(VideoCollection::entity(), "posterImage")
                       .noReferrers(Slide::entity(), "compactImage")
                       .noReferrers(Slide::entity(), "image")
                       .noReferrers(Video::entity(), "image");
    for (const char* role :
         {"image", "keyArtCompact", "keyArtRegular", "landingBackground", "posterImage", "showKeyArt"})
        image.noReferrers(Show::entity(), role);

    return {schedule, show, slide, video, image};
}

} // namespace ostrel
