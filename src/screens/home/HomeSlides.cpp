/*
 * Builds the carousel's slides and publishes them as a Qt list model. homeSlides joins the slide
 * records with their artwork, call to action and show, and presentedSlides then adapts that list
 * to the viewer's sign-in and preview pass. setSlides compares the outcome with the rows held,
 * while setVideoTitle fills in a title that arrives later.
 */
#include "screens/home/HomeSlides.h"

#include "net/UrlEncoding.h"
#include "ui/text/Strings.h"

namespace ostrel {

// An unrelated image, or one without a path, gives an empty QUrl, which is how a slide says it has
// no artwork of that size.
static QUrl originalUrl(const std::optional<Relationships>& relationships, const char* name,
                        const ById<ImageDTO>& images) {
    const ImageDTO* image = relatedRecord(relationships, name, images);
    return image && image->path ? parseUrlOr(*image->path) : QUrl();
}

static QString text(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(""));
}

// The result follows the order of slideIds, and an id without a record is skipped: three ids with
// one unknown give two slides.
std::vector<HomeSlide> homeSlides(const std::vector<std::string>& slideIds, const ById<SlideDTO>& slides,
                                  const ById<IOSSlideDTO>& iosSlides, const ById<ImageDTO>& images,
                                  const ById<ShowDTO>& shows) {
    std::vector<HomeSlide> out;
    for (const auto& id : slideIds) {
        auto it = slides.find(id);
        if (it == slides.end())
            continue;
        const SlideDTO& dto = it->second;
        HomeSlide slide;
        slide.id = dto.id;
        slide.headline = text(dto.headline);
        slide.showName = text(dto.showName);
        slide.tuneIn = text(dto.tuneIn);
        slide.description = text(dto.description);
        if (const IOSSlideDTO* ios = relatedRecord(dto.relationships, "iosSlides", iosSlides)) {
            slide.image = originalUrl(ios->relationships, "image", images);
            slide.compactImage = originalUrl(ios->relationships, "compactImage", images);
        }
        if (dto.callToAction) {
            slide.ctaTitle = text(dto.callToAction->ctaTitle);
            slide.link = dto.callToAction->ctaLink.value_or("");
            // The raw text is kept beside the parsed value, so that an error report can quote what
            // was written whatever the parser makes of it.
            slide.destinationText = dto.callToAction->destinationType;
            slide.hasDestination = dto.callToAction->destinationType.has_value();
            if (dto.callToAction->destinationType)
                slide.destination = callToActionDestinationFromRaw(*dto.callToAction->destinationType);
        }
        slide.showId = firstRelatedId(dto.relationships, "show");
        if (const ShowDTO* show = relatedRecord(dto.relationships, "show", shows)) {
            const bool tv =
                show->frontends && std::ranges::find(*show->frontends, "tv") != show->frontends->end();
            // A missing active flag counts as inactive and a missing front-end list as not on TV;
            // in both cases showId stays set while showAlias stays empty.
            if (show->active.value_or(false) && show->urlAlias && tv)
                slide.showAlias = show->urlAlias;
        }
        out.push_back(std::move(slide));
    }
    return out;
}

std::vector<HomeSlide> presentedSlides(std::vector<HomeSlide> slides, bool providerSignedIn,
                                       bool trialNotStarted) {
    if (providerSignedIn)
        std::erase_if(slides, [](const HomeSlide& slide) { return slide.isTrial(); });
    for (auto& slide : slides) {
        if (!slide.isTrial())
            continue;
        // The button title has to be copied before the next statement overwrites it: a title of
        // "Watch" becomes the show name, and the button takes the sign-in wording.
        slide.showName = slide.ctaTitle;
        slide.ctaTitle = Strings::text(trialNotStarted ? QStringLiteral("Trial-Slide-NotStarted-Copy")
                                                       : QStringLiteral("Trial-Slide-InProgress-Copy"));
    }
    return slides;
}

void HomeSlideListModel::setVideoTitle(const std::string& slideId, const std::string& link,
                                       const QString& title) {
    for (int i = 0; i < count(); ++i) {
        HomeSlide& slide = m_slides[i];
        // Id and link must both match, so a late answer for a link the slide no longer has changes
        // nothing. The loop goes on after a hit, so a slide listed twice gets the title in both
        // rows.
        if (slide.id != slideId || slide.link != link || slide.videoTitle == title)
            continue;
        slide.videoTitle = title;
        emit dataChanged(index(i), index(i), {VideoTitleRole});
    }
}

void HomeSlideListModel::setSlides(std::vector<HomeSlide> slides) {
    const int oldCount = count(), newCount = static_cast<int>(slides.size());
    replaceRows({0, oldCount, newCount, [this](int n) { m_slides.resize(n); },
                 [this, &slides](int i) {
                     // Equality covers the looked-up video title too, so incoming slides must
                     // already carry the known titles or a shown one would be blanked.
                     if (m_slides[i] == slides[i])
                         return false;
                     m_slides[i] = slides[i];
                     return true;
                 },
                 [this, &slides, oldCount] {
                     // Appends only the tail: going from 3 slides to 5 adds those at 3 and 4. The
                     // range is valid only when the new list is the longer one.
                     m_slides.insert(m_slides.end(), slides.begin() + oldCount, slides.end());
                 }});
    if (newCount != oldCount)
        emit countChanged();
}

int HomeSlideListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant HomeSlideListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const HomeSlide& slide = m_slides[index.row()];
    switch (role) {
    case HeadlineRole:
        return slide.headline;
    case ShowNameRole:
        return slide.showName;
    case TuneInRole:
        return slide.tuneIn;
    case DescriptionRole:
        return slide.description;
    case CtaRole:
        return slide.ctaTitle;
    case ImageRole:
        return slide.image;
    case CompactImageRole:
        return slide.compactImage;
    case VideoTitleRole:
        return slide.videoTitle;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeSlideListModel::roleNames() const {
    return {{HeadlineRole, "headline"},
            {ShowNameRole, "showName"},
            {TuneInRole, "tuneIn"},
            {DescriptionRole, "slideDescription"},
            {CtaRole, "ctaTitle"},
            {ImageRole, "imageUrl"},
            {CompactImageRole, "compactImageUrl"},
            {VideoTitleRole, "videoTitle"}};
}

} // namespace ostrel
