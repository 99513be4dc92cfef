/*
 * Checks how a flat provider list becomes a short picker of tiles and a full list in lettered
 * sections with a side index. Each setProviders call rebuilds both from the new list.
 */
#include "ProviderListViewModel.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Tier one is the default, so a test names the tier just where it matters.
ProviderRecord provider(std::string id, std::string name, std::optional<std::int64_t> tier = 1) {
    return ProviderRecord{id, name, tier, "", "", ""};
}

std::vector<std::string> ids(const std::vector<ProviderRecord>& list) {
    std::vector<std::string> out;
    for (const auto& p : list)
        out.push_back(p.id.value_or(""));
    return out;
}

TEST(ProviderList, PickerTakesTierOneWithTheTopProviderFirstAndAtMostNine) {
    ProviderListViewModel model;
    std::vector<ProviderRecord> list;
    for (int i = 0; i < 6; ++i)
        list.push_back(provider("p" + std::to_string(i), "P" + std::to_string(i)));
    // Added after the six others, yet it must lead the picker. The tier 2 provider and the one
    // with no tier are left out, which gives seven tiles.
    list.push_back(provider("Hollin_SSO", "Hollin"));
    list.push_back(provider("low", "Low", 2));
    list.push_back(provider("none", "None", std::nullopt));
    model.setProviders(list);
    EXPECT_EQ(ids(model.pickerProviders()),
              (std::vector<std::string>{"Hollin_SSO", "p0", "p1", "p2", "p3", "p4", "p5"}));

    // There are now 13 providers of tier one, 12 numbered ones and the top one, so the limit of
    // nine cuts the list.
    for (int i = 6; i < 12; ++i)
        list.push_back(provider("p" + std::to_string(i), "P" + std::to_string(i)));
    model.setProviders(list);
    EXPECT_EQ(model.pickerProviders().size(), 9u);

    // A top provider of a lower tier never leads: without tier one there are no tiles.
    model.setProviders({provider("Hollin_SSO", "Hollin", 2), provider("x", "X", std::nullopt)});
    EXPECT_TRUE(model.pickerProviders().empty());
    EXPECT_EQ(model.sections().size(), 2u);
}

TEST(ProviderList, SectionsFileByFirstLetterAndSortWithin) {
    ProviderListViewModel model;
    EXPECT_TRUE(model.sections().empty());
    // The 26 letters and "#", whether or not a section exists for them.
    EXPECT_EQ(ProviderListViewModel::sectionIndexTitles().size(), 27);
    // Letter case is ignored, so beta sorts before Bravo. The accented E files under E, while a
    // digit or an empty name goes under "#", which comes last. Letters without providers get no
    // section.
    model.setProviders({provider("b2", "Bravo"), provider("a", "alpha"), provider("d", "Delta"),
                        provider("b1", "beta"), provider("e", "\u00c9toile"), provider("n", "9 Network"),
                        provider("u", "", std::nullopt)});
    EXPECT_EQ(model.sectionTitles(), (QStringList{"A", "B", "D", "E", "#"}));
    EXPECT_EQ(ids(model.sections()[1].providers), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(ids(model.sections()[4].providers), (std::vector<std::string>{"u", "n"}));
}

TEST(ProviderList, SideIndexLandsOnTheSectionOrTheNextAndNeverPastTheEnd) {
    ProviderListViewModel model;
    EXPECT_EQ(model.sectionForIndexTitle("C"), 0);
    model.setProviders(
        {provider("a", "Alpha"), provider("b", "Bravo"), provider("d", "Delta"), provider("w", "Whiskey")});
    struct Case {
        const char* title;
        int section;
    };
    // C has no section and lands on Delta at 2. Z and "#" lie past the last section and stop at 3,
    // and a title outside the index gives 0.
    for (const Case& c : {Case{"A", 0}, Case{"B", 1}, Case{"C", 2}, Case{"D", 2}, Case{"W", 3}, Case{"Z", 3},
                          Case{"#", 3}, Case{"?", 0}})
        EXPECT_EQ(model.sectionForIndexTitle(c.title), c.section) << c.title;
    // A new list replaces the sections.
    model.setProviders({provider("z", "Zulu")});
    EXPECT_EQ(model.sectionTitles(), QStringList{"Z"});
}

} // namespace
} // namespace ostrel
