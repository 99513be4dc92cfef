/*
 * Turns a slide collection's document into stored Slide and SlideCollection records, and serves
 * the home carousel from them. slidesOf finds or creates a record for each included slide and has
 * configureSlide fill it; configureCollection then stamps the collection and sets its member list.
 * homepageCollection gives CachedLoad one way to read the stored copy and another to fetch and
 * save a fresh one. The outcome of a fetch goes to the environment's slide queue under the request
 * key.
 */
#include "content/load/Slides.h"

#include "content/build/Includes.h"
#include "content/build/RecordBuilders.h"
#include "content/load/CachedLoad.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel::Slides {

using AllErrorDefinitions::dataModelError;

namespace {

using build::lookup;

// Text and colour fields are overwritten on each call, so a value missing from the document
// replaces the stored one too. The picture and show links change only when the document leads to a
// record for them.
void configureSlide(Context& c, Slide& slide, const SlideDTO& dto, const SlideIncludes& includes,
                    const BuildContext& b) {
    slide.id = dto.id;
    slide.tuneIn = dto.tuneIn;
    slide.tuneInColor = dto.tuneInColor;
    slide.showName = dto.showName;
    slide.showColor = dto.showColor;
    slide.headline = dto.headline;
    slide.headlineColor = dto.headlineColor;
    slide.slideDescription = dto.description;
    slide.slideDescriptionColor = dto.descriptionColor;
    // An empty call to action is read when the document has none, so the four cta fields are reset
    // instead of keeping values from an earlier document. It must live as long as cta, which may
    // refer to it.
    const SlideDTO::CallToAction none;
    const auto& cta = dto.callToAction ? *dto.callToAction : none;
    slide.ctaTitle = cta.ctaTitle;
    slide.ctaColor = cta.ctaColor;
    slide.ctaDestinationType = cta.destinationType;
    slide.ctaLink = cta.ctaLink;
    // Without relationships the links stay as they were and nothing is prefetched.
    if (!dto.relationships)
        return;
    std::vector<QUrl> pictures;
    for (const auto& [name, relationship] : *dto.relationships) {
        if (name == "iosSlides") {
            const IOSSlideDTO* ios = nullptr;
            // The first id found among the includes wins: with ids 7 and 9 and only 9 included,
            // ios is the resource with id 9.
            for (const auto& datum : relationship.data) {
                ios = lookup(includes.iosSlides, datum.id);
                if (ios)
                    break;
            }
            if (!ios || !ios->relationships)
                continue;
            for (const auto& [inner, rel] : *ios->relationships) {
                // Picks the slide field to fill, so both pictures share the code below. Other
                // relationship names give null and are skipped.
                std::optional<RowId>* target = inner == "image"          ? &slide.image
                                               : inner == "compactImage" ? &slide.compactImage
                                                                         : nullptr;
                if (!target)
                    continue;
                // Only the first picture is linked, and the field keeps its earlier row when none
                // is found. A picture without an original URL is still linked but not prefetched.
                if (auto found = build::images(c, rel, includes.images, b)) {
                    *target = found->front().row;
                    if (found->front().urlForOriginal)
                        pictures.emplace_back(QString::fromStdString(*found->front().urlForOriginal));
                }
            }
        } else if (name == "show") {
            // Stops at the first included show, even when no record came of it; slide.show then
            // keeps its earlier value.
            for (const auto& datum : relationship.data)
                if (const ShowDTO* show = lookup(includes.shows, datum.id)) {
                    if (auto s = build::show(c, *show, {}, b))
                        slide.show = s->row;
                    break;
                }
        }
    }
    // The hook is optional. It runs once per slide that has relationships, with an empty list when
    // no picture gave a URL.
    if (b.prefetchImages)
        b.prefetchImages(std::move(pictures));
}

} // namespace

// The slide stores the raw text and it is converted only here, so a type the enum does not know is
// kept as received and reads as Unknown.
CallToActionDestinationType destinationType(const Slide& slide) {
    return callToActionDestinationFromRaw(slide.ctaDestinationType.value_or(""))
        .value_or(CallToActionDestinationType::Unknown);
}

// Keeps the order of the relationship and drops ids that are not included: for ids 1, 2, 3 with 2
// missing, the result is slides 1 and 3. An empty result becomes nullopt, which lets
// configureCollection tell it from a list worth storing.
std::optional<std::vector<Slide>> slidesOf(Context& c, const RelationshipDTO& relationship,
                                           const SlideIncludes& includes, const BuildContext& b) {
    std::vector<Slide> out;
    for (const auto& datum : relationship.data)
        if (const SlideDTO* dto = lookup(includes.slides, datum.id))
            out.push_back(findOrCreate<Slide>(
                c, Filter::of<Slide>().eq("id", dto->id), false, false,
                [&](Slide& s, Context& cc) { configureSlide(cc, s, *dto, includes, b); }));
    return out.empty() ? std::nullopt : std::optional(out);
}

// The name and time stamp are set before the relationships are looked at, so a document without
// slides still renews the collection's age. The member list is replaced as a whole, but only when
// at least one slide was found; otherwise the earlier members stay.
void configureCollection(Context& c, SlideCollection& collection, const std::string& name,
                         const std::optional<Relationships>& relationships, const SlideIncludes& includes,
                         const BuildContext& b) {
    collection.name = name;
    collection.timestamp = b.now;
    if (!relationships)
        return;
    if (auto it = relationships->find("slides"); it != relationships->end())
        if (auto found = slidesOf(c, it->second, includes, b)) {
            std::vector<RowId> rows;
            for (const auto& s : *found)
                rows.push_back(s.row);
            c.setMembers(SlideCollection::slides(), collection.row, rows);
        }
}

// Matches on the name, so a document with another id but the same name refills the existing
// collection instead of adding one.
SlideCollection model(Context& c, const CollectionDTO& dto, const SlideIncludes& includes,
                      const BuildContext& b) {
    return findOrCreate<SlideCollection>(c, Filter::of<SlideCollection>().eq("name", dto.name), false, false,
                                         [&](SlideCollection& s, Context& cc) {
                                             configureCollection(cc, s, dto.name, dto.relationships, includes,
                                                                 b);
                                         });
}

std::vector<Slide> slides(Context& c, const SlideCollection& collection) {
    return c.memberRecords<Slide>(SlideCollection::slides(), collection.row);
}

// collectionName and range shape the request and its key, but not the stored record: reading and
// saving both use the fixed name, and the two must agree or a saved carousel would not be found
// again.
void homepageCollection(ContentEnvironment& env, const std::string& collectionName, int range,
                        std::function<void(const SlideCollection&)> onSuccess,
                        std::function<void(const AppError&)> onFailure) {
    const ModelRequest key{"SlideCollection",
                           "homepageCollection(collectionName:range:appContext:onSuccess:onFailure:)",
                           {collectionName, std::int64_t(range)}};
    auto handler = std::make_shared<ResponseHandler<SlideCollection>>(
        [onSuccess, onFailure](const ResponseData<SlideCollection>& r) {
            if (r.all)
                onSuccess(*r.all);
            else
                onFailure(dataModelError.makeError("No slide collection model returned"));
        },
        onFailure);
    auto* e = &env;
    CachedLoad<SlideCollection>{
        env.slideQueue,
        key,
        "SlideCollection",
        [e]() -> std::optional<std::pair<ResponseData<SlideCollection>, double>> {
            auto copy = e->records().readFirst<SlideCollection>(
                Filter::of<SlideCollection>().eq("name", std::string(kHomepageCollectionName)), std::nullopt,
                true);
            if (!copy)
                return std::nullopt;
            // The cast drops the fraction, so a time stamp of 1700.9 is reported as 1700, while
            // the pair below carries the exact value. A copy without a time stamp counts as 0 in
            // both.
            ResponseData<SlideCollection> r{std::nullopt, *copy, false, true,
                                            static_cast<std::int64_t>(copy->timestamp.value_or(0))};
            return std::pair{r, copy->timestamp.value_or(0)};
        },
        [e] { return e->settings().cacheRefreshSeconds; },
        [e] { return e->now(); },
        [e, key, collectionName, range] {
            e->services().homepage->getHomepageCollection(
                collectionName, range, e->lifetime().bind([e, key](Result<HomepageCollection> r) {
                    // Each way out of the fetch, whether a failed request, a failed save or
                    // success, submits one response under the same key.
                    if (!r.ok()) {
                        e->slideQueue.submitResponse(
                            key, std::nullopt,
                            dataModelError.makeError("Unable to fetch Homepage Collection data", {},
                                                     r.error()));
                        return;
                    }
                    // The save's builder passes raw pointers into this answer as its includes. The
                    // shared pointer it captures keeps them valid after this callback has
                    // returned.
                    auto answer = std::make_shared<HomepageCollection>(std::move(r).value());
                    const BuildContext b = e->buildContext();
                    e->records().save<SlideCollection>(
                        Filter::of<SlideCollection>().eq("name", std::string(kHomepageCollectionName)), false,
                        [answer, b](SlideCollection& s, Context& c) {
                            configureCollection(
                                c, s, kHomepageCollectionName, answer->collection.relationships,
                                {&answer->slides, &answer->iosSlides, &answer->images, &answer->shows}, b);
                        },
                        [e, key](Result<std::optional<SlideCollection>> saved) {
                            if (!saved.ok() || !saved.value()) {
                                e->slideQueue.submitResponse(
                                    key, std::nullopt,
                                    dataModelError.makeError("Unable to save Homepage Collection"));
                                return;
                            }
                            LOG_INFO("returning fresh SlideCollection");
                            // Reading the time stamp without a check relies on
                            // configureCollection, which sets it on each save before anything can
                            // return early.
                            ResponseData<SlideCollection> response{
                                saved.value(), saved.value(), true, true,
                                static_cast<std::int64_t>(*saved.value()->timestamp)};
                            e->slideQueue.submitResponse(key, response);
                        },
                        e);
                }));
        }}
        .run(handler);
}

} // namespace ostrel::Slides
