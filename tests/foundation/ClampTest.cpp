#include "foundation/Clamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ostrel {
namespace {

TEST(Clamp, HoldsAValueBetweenItsBounds) {
    struct Case {
        double value, min, max, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{-0.5, 0, 1, 0}, Case{1.5, 0, 1, 1}, Case{0.25, 0, 1, 0.25},
                          // Crossed bounds give the upper one.
                          Case{5, 3, 1, 1}, Case{0, 3, 1, 1},
                          // A bound that is not a number has no effect.
                          Case{0.5, nan, 1, 0.5}, Case{2, 0, nan, 2}}) {
        EXPECT_EQ(clamp(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_TRUE(std::isnan(clamp(nan, 0.0, 1.0))) << "a value that is not a number comes back as it is";
    EXPECT_EQ(clamp(7, 2, 5), 5);
    EXPECT_EQ(ostrel::clamp(std::string("m"), std::string("a"), std::string("k")), "k");
}

} // namespace
} // namespace ostrel
