#pragma once

#include "api/ContentServices.h"
#include "content/build/BuildContext.h"
#include "content/model/Image.h"
#include "content/model/Show.h"
#include "content/model/Video.h"

namespace ostrel {

/// The included resources a show document may carry, by id. Absent and empty are alike.
struct ShowIncludes {
    const ById<ImageDTO>* images = nullptr;
    const ById<ShowAggregate>* aggregates = nullptr;
    const ById<IOSPropertiesDTO>* iosProperties = nullptr;
    const ById<TVOSPropertiesDTO>* tvosProperties = nullptr;
    const ById<CollectionDTO>* collections = nullptr;
};

/// Building stored records from transfer objects, inside a write. Records are found by
/// their content id (videos by guid) and rewritten; nothing here commits.
namespace build {

void configureImage(Image& image, const ImageDTO& dto, const BuildContext& b);
std::optional<Image> image(Context& c, const ImageDTO& dto, const BuildContext& b);
/// The collection's poster image, when the collection carries one.
std::optional<RowId> posterImage(Context& c, const CollectionDTO& dto, const BuildContext& b);
/// The images a relationship names that the document includes, in its order; none when none.
std::optional<std::vector<Image>> images(Context& c, const RelationshipDTO& relationship,
                                         const ById<ImageDTO>* dtos, const BuildContext& b);

void updateShow(Context& c, Show& show, const ShowDTO& dto, const ShowIncludes& includes,
                const BuildContext& b);
std::optional<Show> show(Context& c, const ShowDTO& dto, const ShowIncludes& includes, const BuildContext& b);
/// The shows a video's show relationship names; none when none of them is included.
std::optional<std::vector<Show>> shows(Context& c, const RelationshipDTO& relationship,
                                       const ById<ShowDTO>* dtos, const BuildContext& b);
/// New seasons for the aggregates a relationship names; none when it yields none.
std::optional<std::vector<Season>> seasons(Context& c, const RelationshipDTO& relationship,
                                           const ById<ShowAggregate>* aggregates, RowId show);

/// Fills a video from its resource; `isTemporary` is cleared when none is given.
void configureVideo(Context& c, Video& video, const VideoDTO& dto, const ById<ImageDTO>* images,
                    const ById<ShowDTO>* shows, std::optional<bool> isTemporary, const BuildContext& b);
/// The video with the resource's guid, found or created, filled as a page or collection member.
std::optional<Video> video(Context& c, const VideoDTO& dto, const ById<ImageDTO>* images,
                           const ById<ShowDTO>* shows, const BuildContext& b);

} // namespace build
} // namespace ostrel
