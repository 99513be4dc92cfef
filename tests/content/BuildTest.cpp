/*
 * Runs the record builders on hand-made DTOs and reads back what they stored. The show and video
 * tests build inside a store write, keep the returned row id and fetch the record through the main
 * context; the image test fills a plain Image directly. Building the same id again shows which
 * values are cleared, kept or replaced, so the order of the passes within a test matters.
 */
#include "content/ContentFixture.h"

#include "content/build/RecordBuilders.h"

#include <QTimeZone>

using namespace ostrel;

namespace {

class BuildTest : public test::ContentStoreTest {
protected:
    BuildContext b{QUrl("https://img.example.test/base/"), "ostrel", 1798761600, {}};

    // Links default to the images type; the aggregates link passes its own.
    static RelationshipDTO rel(std::vector<std::string> ids, const std::string& type = "images") {
        RelationshipDTO r;
        for (auto& id : ids)
            r.data.push_back({type, id});
        return r;
    }
};

TEST_F(BuildTest, ImagesResolveTheirRenditionsAgainstTheBaseAndKeepOnlyWebAddresses) {
    ImageDTO dto;
    dto.id = "img";
    dto.path = "/originals/key.png";
    dto.derivatives = std::map<Derivative, std::string>{
        {Derivative::SixteenNine1920x1, "/r/1920.jpg"},
        {Derivative::SixteenNine1024x1, "https://cdn.example.test/1024.jpg"},
        {Derivative::SixteenNine640x1, "file:///etc/passwd"},
    };
    Image image;
    build::configureImage(image, dto, b);
    // The leading slash replaces the base URL's whole path, so "/r/1920.jpg" loses "/base/"; the
    // absolute https address passes through as it is.
    EXPECT_EQ(image.urlForSixteenNine1920x1, "https://img.example.test/r/1920.jpg");
    EXPECT_EQ(image.urlForSixteenNine1024x1, "https://cdn.example.test/1024.jpg");
    EXPECT_FALSE(image.urlForSixteenNine640x1);
    EXPECT_FALSE(image.urlForSquare100x2);
    EXPECT_EQ(image.urlForOriginal, "https://img.example.test/originals/key.png");

    ImageDTO bare; // no derivatives: the stored addresses stay
    bare.id = "img";
    build::configureImage(image, bare, b);
    EXPECT_EQ(image.urlForSixteenNine1920x1, "https://img.example.test/r/1920.jpg");
}

TEST_F(BuildTest, AShowIsRewrittenWhileLinksOnlyChangeWhenTheDocumentResolvesThem) {
    ShowDTO dto;
    dto.id = "s1";
    dto.urlAlias = "the-lantern-hours";
    dto.social = ShowDTO::Social{.facebook = "fb", .twitter = "tw"};
    // Both image links name "img", so an empty showKeyArt cannot be put down to a missing include.
    dto.relationships = Relationships{{"image", rel({"img"})},
                                      {"showKeyArt", rel({"img"})},
                                      {"aggregates", rel({"agg"}, "aggregatesShowProperties")}};
    ById<ImageDTO> images{{"img", ImageDTO{.id = "img"}}};
    ById<ShowAggregate> aggregates{{"agg", ShowAggregate{"agg", std::vector<std::int64_t>{3, 1, 2}}}};
    const RowId row = write<RowId>([&](Context& c) {
        return build::show(c, dto, {&images, &aggregates}, b)->row;
    });
    Show show = *main().get<Show>(row);
    EXPECT_EQ(show.name, "the-lantern-hours");
    EXPECT_EQ(show.twitter, "tw");
    EXPECT_TRUE(show.image);
    EXPECT_FALSE(show.showKeyArt); // only "showKeyart" names the key art
    EXPECT_EQ(show.seasonCount(main()), 3);

    ShowDTO again = dto; // no social, no includes: texts cleared, links and seasons kept
    again.social.reset();
    write<RowId>([&](Context& c) { return build::show(c, again, {}, b)->row; });
    show = *main().get<Show>(row);
    EXPECT_FALSE(show.twitter);
    EXPECT_TRUE(show.image);
    EXPECT_EQ(show.seasonCount(main()), 3);

    // One season now replaces three: the store must hold 1 Season row, not 4, and the third pass
    // over "s1" still leaves a single Show.
    aggregates["agg"].seasons = std::vector<std::int64_t>{1};
    write<RowId>([&](Context& c) { return build::show(c, dto, {&images, &aggregates}, b)->row; });
    EXPECT_EQ(main().count<Season>(), 1); // replaced seasons leave the store
    EXPECT_EQ(main().count<Show>(), 1);
}

TEST_F(BuildTest, AVideoTakesItsShowTitleAndReplacesItsWindows) {
    VideoDTO dto;
    dto.id = "v1";
    dto.guid = "g1";
    // The part after the slash becomes the show title.
    dto.categories = std::vector<std::string>{"Series/Harbor Lights"};
    dto.available = QDateTime::fromSecsSinceEpoch(1, QTimeZone::utc());
    dto.expiration = QDateTime::fromSecsSinceEpoch(4102444800, QTimeZone::utc());
    // Two identical windows both get a row, so equal content is not merged.
    dto.tveAuthWindows = {{"a", "tve", dto.available, dto.expiration},
                          {"a", "tve", dto.available, dto.expiration}};
    const RowId row =
        write<RowId>([&](Context& c) { return build::video(c, dto, nullptr, nullptr, b)->row; });
    EXPECT_EQ(main().get<Video>(row)->showTitle, "Harbor Lights");
    EXPECT_EQ(main().get<Video>(row)->channel, "ostrel");
    EXPECT_EQ(main().count<AuthWindow>(), 2);
    // The second pass has one window left. The old rows must go for the count to be 1; adding to
    // them would give 3.
    dto.tveAuthWindows.pop_back();
    dto.categories.reset();
    write<RowId>([&](Context& c) { return build::video(c, dto, nullptr, nullptr, b)->row; });
    EXPECT_EQ(main().count<AuthWindow>(), 1);
    EXPECT_EQ(main().get<Video>(row)->showTitle, "Harbor Lights"); // kept without categories
    EXPECT_EQ(main().count<Video>(), 1);
}

} // namespace
