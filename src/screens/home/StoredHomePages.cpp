#include "screens/home/StoredHomePages.h"

#include "content/ContentEnvironment.h"
#include "content/load/CollectionsOfCollections.h"
#include "content/model/Image.h"
#include "ui/tiles/StoredItems.h"

#include <QPointer>

namespace ostrel {
namespace {

QString text(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(""));
}

QUrl imageUrl(Context& c, const std::optional<RowId>& row, std::optional<std::string> Image::*rendition) {
    if (!row)
        return {};
    auto image = c.get<Image>(*row);
    return image && *image.*rendition ? QUrl(QString::fromStdString(*(*image.*rendition))) : QUrl();
}

std::vector<HomeSlide> storedSlides(Context& c, const SlideCollection& collection) {
    std::vector<HomeSlide> out;
    for (const Slide& stored : c.memberRecords<Slide>(SlideCollection::slides(), collection.row)) {
        HomeSlide slide;
        slide.id = stored.id.value_or("");
        slide.headline = text(stored.headline);
        slide.showName = text(stored.showName);
        slide.tuneIn = text(stored.tuneIn);
        slide.description = text(stored.slideDescription);
        slide.image = imageUrl(c, stored.image, &Image::urlForSixteenNine1920x1);
        slide.compactImage = imageUrl(c, stored.compactImage, &Image::urlForSixteenNine1024x1);
        if (slide.compactImage.isEmpty())
            slide.compactImage = imageUrl(c, stored.image, &Image::urlForSixteenNine1024x1);
        slide.ctaTitle = text(stored.ctaTitle);
        slide.link = stored.ctaLink.value_or("");
        slide.hasDestination = stored.ctaDestinationType.has_value();
        if (stored.ctaDestinationType)
            slide.destination = callToActionDestinationFromRaw(*stored.ctaDestinationType);
        if (stored.show)
            if (auto show = c.get<Show>(*stored.show))
                slide.showId = show->id;
        out.push_back(std::move(slide));
    }
    return out;
}

HomePage storedPage(Context& c, const CollectionsSnapshot& snapshot,
                    const std::optional<std::string>& userId) {
    HomePage page;
    for (const Collection& member : snapshot.nonEmptyCollections(c)) {
        const std::string name = member.name(c).value_or(member.id.value_or(""));
        HomeShelf shelf{name, text(member.displayTitle(c))};
        if (member.isShowCollection() && member.showCollection) {
            shelf.showsShows = true;
            for (const Show& show : c.memberRecords<Show>(ShowCollection::allShows(), *member.showCollection))
                if (auto tile = makeShowTile(showFields(c, show)))
                    shelf.shows.push_back(*tile);
            page.shelves.push_back(std::move(shelf));
        } else if (member.isVideoCollection() && member.videoCollection) {
            for (const Video& video :
                 c.memberRecords<Video>(VideoCollection::videos(), *member.videoCollection))
                shelf.videos.push_back(videoItem(c, video, userId));
            page.shelves.push_back(std::move(shelf));
        } else if (member.isSlideCollection() && member.slideCollection &&
                   name.find("dynamic") != std::string::npos) {
            if (auto slides = c.get<SlideCollection>(*member.slideCollection))
                page.slides = storedSlides(c, *slides);
        }
    }
    return page;
}

} // namespace

StoredHomePages::StoredHomePages(ContentEnvironment& env,
                                 std::function<std::optional<std::string>()> currentUserId, QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_currentUserId(std::move(currentUserId)) {}

void StoredHomePages::loadPage(const std::string& name, Completion<HomePage> done) {
    QPointer<StoredHomePages> self(this);
    auto failed = std::make_shared<Completion<HomePage>>(done);
    CollectionsOfCollections::queueCollectionsLoad(
        m_env, name,
        [self, done](CollectionsPointer snapshot) {
            if (!self)
                return;
            const auto userId = self->m_currentUserId();
            auto page = self->m_env.records().store().read<HomePage>(
                [&](Context& c) { return storedPage(c, *snapshot, userId); });
            if (!page.ok()) {
                done(page.error());
                return;
            }
            done(std::move(page).value());
        },
        [self, failed](const AppError& error) {
            if (self)
                (*failed)(error);
        });
}

} // namespace ostrel
