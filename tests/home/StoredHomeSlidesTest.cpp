/*
 * Runs the home page's slide fetch against a store file in a temporary directory and a scripted
 * homepage service. Carousel wires the fake service, the clock and the store into a
 * ContentEnvironment, and its fetch() turns the two callbacks into one Result the tests can check.
 * What outlives a Carousel is the file at its path, so two built in turn on one path act as two
 * launches sharing stored data.
 */
#include "store/Waiting.h"

#include "content/ContentEnvironment.h"
#include "content/model/ContentSchema.h"
#include "foundation/ErrorDefinitions.h"
#include "platform/Clock.h"
#include "screens/home/StoredHomePages.h"
#include "store/DataStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

/// The homepage service: the carousel it was asked for, answered with two slides or a failure.
class FakeHomepage : public HomepageService {
public:
    std::vector<std::pair<std::string, int>> asked;
    bool fails = false;
    void getHomepageCollection(const std::string& name, int range,
                               Completion<HomepageCollection> done) override {
        // Recorded before the failure check, so a request that fails is listed too.
        asked.emplace_back(name, range);
        if (fails)
            return done(AllErrorDefinitions::serviceNoData.makeError("carousel"));
        HomepageCollection answer;
        answer.collection = CollectionDTO("carousel", name, "slides");
        RelationshipDTO members;
        // The ids run against alphabetical order: a result sorted by id would read first, second
        // and fail the tests' comparison. The relationship list is what carries this order.
        for (const char* id : {"second", "first"}) {
            SlideDTO slide;
            slide.id = id;
            slide.headline = std::string("Headline ") + id;
            answer.slides[id] = slide;
            members.data.push_back({"slides", id});
        }
        answer.collection.relationships = Relationships{{"slides", members}};
        done(std::move(answer));
    }
};

struct Carousel {
    explicit Carousel(const QString& path)
        : slot(DataStore::openFile(path, contentSchema()).value())
        , env(slot, clock, ContentServices{.homepage = &homepage}, [] { return ContentSettings{}; }, {})
        , pages(env, [] { return QStringLiteral("winter-carousel"); }) {}
    // The body runs before any member is destroyed, so the slot is drained while the service,
    // environment and pages still exist.
    ~Carousel() { slot->drain(); }
    Result<std::vector<HomeSlide>> fetch() {
        std::optional<Result<std::vector<HomeSlide>>> out;
        pages.fetchHomepageSlides([&](std::vector<HomeSlide> slides) { out.emplace(std::move(slides)); },
                                  [&](const AppError& error) { out.emplace(error); });
        EXPECT_TRUE(test::runUntil([&] { return out.has_value(); }));
        return std::move(*out);
    }
    // Members are built in this order and destroyed in reverse: env takes the slot, clock and
    // homepage, and pages takes env, so each must stay below what it uses.
    SystemClock clock;
    FakeHomepage homepage;
    StoreSlot slot;
    ContentEnvironment env;
    StoredHomePages pages;
};

std::vector<std::string> ids(const std::vector<HomeSlide>& slides) {
    std::vector<std::string> out;
    for (const auto& slide : slides)
        out.push_back(slide.id);
    return out;
}

TEST(StoredHomeSlidesTest, TheConfiguredCarouselComesInItsOrderAndThenFromTheStore) {
    // Declared first so that it is destroyed last, removing the directory only after the Carousel
    // using the file is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite");
    {
        // The inner scope ends this Carousel before the second one opens the same path.
        Carousel carousel(path);
        auto slides = carousel.fetch();
        ASSERT_TRUE(slides.ok()) << slides.error().description();
        EXPECT_EQ(ids(slides.value()), (std::vector<std::string>{"second", "first"}));
        EXPECT_EQ(carousel.homepage.asked,
                  (std::vector<std::pair<std::string, int>>{{"winter-carousel", 10}}));
    }
    // The next launch answers from the stored copy, also while the service fails.
    Carousel again(path);
    again.homepage.fails = true;
    auto stored = again.fetch();
    ASSERT_TRUE(stored.ok()) << stored.error().description();
    EXPECT_EQ(ids(stored.value()), (std::vector<std::string>{"second", "first"}));
}

TEST(StoredHomeSlidesTest, AFailedFetchWithoutAStoredCopyIsTheCallersFailure) {
    QTemporaryDir dir;
    Carousel carousel(dir.filePath("store.sqlite"));
    // The directory is new, so no earlier fetch can have left slides to fall back on.
    carousel.homepage.fails = true;
    EXPECT_FALSE(carousel.fetch().ok());
}

} // namespace
