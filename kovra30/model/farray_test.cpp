/*
 * Tests true-index access and its bounds checks, empty and unallocated arrays, size overflow
 * reported as bad_alloc, and 1-based sections and rows whose writes reach the owning array.
 */
#include "farray.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(Array, TrueIndicesAndBoundsChecks) {
    Array<double, 2> a({Bounds{0, 4}, Bounds{1990, 1999}}, -99.0);
    EXPECT_EQ(a.size(), 50);
    EXPECT_EQ(a(0, 1990), -99.0);
    a(4, 1999) = 7.0;
    EXPECT_EQ(a(4, 1999), 7.0);
    EXPECT_THROW(a(5, 1999), IndexError);
    EXPECT_THROW(a(-1, 1990), IndexError);
    EXPECT_THROW(a(0, 2000), IndexError);
}

TEST(Array, EmptyRangesAndUnallocated) {
    // Because hi is below lo the range is empty: the array exists, but any index throws.
    Array<double, 2> a({Bounds{1, 0}, Bounds{1990, 1999}});
    EXPECT_TRUE(a.allocated());
    EXPECT_EQ(a.size(), 0);
    EXPECT_THROW(a(1, 1990), IndexError);
    Array<double, 1> none;
    EXPECT_FALSE(none.allocated());
    EXPECT_THROW(none(1), IndexError);
}

TEST(Array, SizeOverflowIsAnAllocationFailure) {
    // The product of the extents exceeds kMaxArrayElements, so the constructor throws before
    // allocating.
    EXPECT_THROW((Array<double, 2>({Bounds{0, 2000000000}, Bounds{0, 2000000000}})),
                 std::bad_alloc);
}

TEST(ArrayView, SectionsAreOneBasedAndWriteThrough) {
    Array<double, 3> a({Bounds{1, 2}, Bounds{0, 5}, Bounds{1990, 1999}}, 0.0);
    auto s = a.section({Bounds{1, 2}, Bounds{2, 4}, Bounds{1992, 1996}});
    EXPECT_EQ(s.extent(0), 2);
    EXPECT_EQ(s.extent(1), 3);
    EXPECT_EQ(s.extent(2), 5);
    s(2, 1, 1) = 3.5;
    EXPECT_EQ(a(2, 2, 1992), 3.5);
    EXPECT_THROW(s(1, 4, 1), IndexError);
    EXPECT_THROW(s(0, 1, 1), IndexError);
    EXPECT_THROW(a.section({Bounds{1, 3}, Bounds{0, 5}, Bounds{1990, 1999}}), IndexError);

    // Offsets add up: sub(1, 3, 4) is s(2, 3, 4), which is a(2, 2 + 2, 1992 + 3).
    auto sub = s.section({Bounds{2, 2}, Bounds{1, 3}, Bounds{1, 4}});  // section of a section
    sub(1, 3, 4) = 9.0;
    EXPECT_EQ(a(2, 4, 1995), 9.0);
}

TEST(ArrayView, RowsOfPeelArrays) {
    Array<double, 2> retro({Bounds{0, 3}, Bounds{1990, 1999}}, -99.0);
    // row takes the true peel 2, but its section is 1-based: positions 3..8 are years 1992..1997.
    auto row2 = retro.row(2).section({Bounds{3, 10 - 2}});
    EXPECT_EQ(row2.extent(0), 6);
    row2(1) = 1.0;
    EXPECT_EQ(retro(2, 1992), 1.0);
    EXPECT_THROW(retro.row(4), IndexError);
    int n = 0;
    retro.view().for_each([&](double& x) { n += x == -99.0; });
    EXPECT_EQ(n, 39);
}

}  // namespace
}  // namespace kovra
