/*
 * Checks the two steps that turn root collections into displayable rows. The first keeps the roots
 * whose name is a prefix plus a whole number and orders them by that number. The second replaces
 * each root by one of the sub-collections it refers to, looked up by id, and attaches the root's
 * name and a poster image. Both work on plain values built here, without any request.
 */
#include "api/CollectionsPostProcessor.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

CollectionDTO collection(const std::string& id, const std::string& name, const std::string& type,
                         std::vector<std::string> children = {},
                         const std::string& relationship = "collections") {
    CollectionDTO c(id, name, type);
    // Without children the relationships stay unset rather than empty.
    if (!children.empty()) {
        RelationshipDTO r{"/" + id, {}};
        for (auto& child : children)
            r.data.push_back({"collections", child});
        c.relationships = Relationships{{relationship, r}};
    }
    return c;
}

std::vector<std::string> names(const std::vector<CollectionDTO>& list) {
    std::vector<std::string> out;
    for (const auto& c : list)
        out.push_back(c.name);
    return out;
}

TEST(CollectionsPostProcessor, OrdersRootsByTheirNumber) {
    std::vector<CollectionDTO> roots;
    // The prefix is removed wherever it occurs, so "row-1row-" counts as 1 and sorts between -1
    // and 2, and "07" counts as 7. Names without a whole number, with another letter case or with
    // a value beyond the signed 64-bit range are dropped.
    for (const char* name : {"row-10", "row-2", "row-x", "other", "row-07", "row--1", "row-1row-", "row-",
                             "row-1.5", "row-9223372036854775807", "row-9223372036854775808", "Row-3"})
        roots.push_back(collection(name, name, "collections"));
    EXPECT_EQ(names(CollectionsPostProcessor::sortedByNumericSuffix(roots, "row-")),
              (std::vector<std::string>{"row--1", "row-1row-", "row-2", "row-07", "row-10",
                                        "row-9223372036854775807"}));
    // Canonically equal prefixes match: "é" precomposed against e + combining accent.
    std::vector<CollectionDTO> accented{collection("a", "s\u00e9rie-2", "x"),
                                        collection("b", "se\u0301rie-1", "x")};
    EXPECT_EQ(names(CollectionsPostProcessor::sortedByNumericSuffix(accented, "se\u0301rie-")).size(), 2u);
    EXPECT_TRUE(CollectionsPostProcessor::sortedByNumericSuffix({}, "row-").empty());
}

TEST(CollectionsPostProcessor, ReplacesEachRootByItsContent) {
    std::map<std::string, CollectionDTO> subs;
    subs["shows"] = collection("shows", "drama-shows", "shows");
    subs["videos"] = collection("videos", "drama-videos", "videos");
    subs["art"] = collection("art", "drama-art", "images", {"img1"}, "images");
    subs["slides"] = collection("slides", "drama-slides", "slides");
    std::map<std::string, ImageDTO> images;
    images["img1"].id = "img1";
    // "gone" has no entry in subs and is skipped. The second root offers only slides and yields no
    // row, hence two results from three roots. Naming the art twice in the third root does no
    // harm.
    const std::vector<CollectionDTO> roots{
        collection("r1", "row-1", "collections", {"videos", "shows", "art", "gone"}),
        collection("r2", "row-2", "collections", {"slides"}),
        collection("r3", "row-3", "collections", {"videos", "art", "art"})};
    auto combined = CollectionsPostProcessor::combine(roots, subs, images);
    ASSERT_EQ(combined.size(), 2u);
    EXPECT_EQ(combined[0].id, "shows"); // shows before videos
    EXPECT_EQ(combined[0].parentCollectionName, "row-1");
    ASSERT_TRUE(combined[0].posterImageDTO);
    EXPECT_EQ(combined[0].posterImageDTO->id, "img1");
    EXPECT_EQ(combined[1].id, "videos");
    EXPECT_EQ(combined[1].parentCollectionName, "row-3");
}

} // namespace
} // namespace ostrel
