// The region a surface's drawing changed: rectangles join when they meet,
// there are never more than a few, and nothing added is ever left out.
#include "platform/raster/ChangedRegion.h"

#include "tests/NamedCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace qv {

// Google Test finds this printer by argument-dependent lookup, so it must stay in namespace qv;
// failure messages then show a rectangle as {left,top,right,bottom}.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// The region's own order is not part of what is tested. Sorting by left, then top, lets each case
// list its expected rectangles in that one order.
std::vector<Rect> Sorted(const ChangedRegion& region) {
    std::vector<Rect> rects(region.begin(), region.end());
    std::sort(rects.begin(), rects.end(),
              [](const Rect& a, const Rect& b) { return a.left != b.left ? a.left < b.left : a.top < b.top; });
    return rects;
}

// Rectangles are half-open: a pixel on the right or bottom edge is outside.
bool Covers(const ChangedRegion& region, int x, int y) {
    return std::any_of(region.begin(), region.end(),
                       [&](const Rect& r) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; });
}

struct Case {
    const char* name;
    std::vector<Rect> added;
    std::vector<Rect> expected; // sorted by left, then top
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ChangedRegionTest : public ::testing::TestWithParam<Case> {};

TEST_P(ChangedRegionTest, JoinsWhatMeetsAndKeepsTheRestApart) {
    ChangedRegion region;
    for (const Rect& r : GetParam().added) {
        region.Add(r);
    }
    EXPECT_EQ(Sorted(region), GetParam().expected);
}

// Nine boxes in a row, 100 apart but for two that are 10 apart.
std::vector<Rect> NineBoxes() {
    std::vector<Rect> boxes;
    for (int i = 0; i < 9; ++i) {
        // The first five boxes start at 0, 100, 200, 300 and 400, and the last four at 410, 510,
        // 610 and 710. So only boxes 4 and 5 are 10 apart.
        const int left = i < 5 ? i * 100 : i * 100 - 90;
        boxes.push_back({left, 0, left + 5, 5});
    }
    return boxes;
}

std::vector<Rect> NineBoxesWithTheNearPairJoined() {
    std::vector<Rect> boxes = NineBoxes();
    // Boxes 4 and 5 become the single span from 400 to 415, and box 5 is removed.
    boxes[4] = {400, 0, 415, 5};
    boxes.erase(boxes.begin() + 5);
    return boxes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRegionTest,
    ::testing::Values(
        Case{"Empty", {{5, 5, 5, 9}, {3, 3, 1, 1}}, {}},
        Case{"Overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        Case{"Touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        Case{"Inside", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
        Case{"Apart", {{0, 0, 10, 10}, {11, 11, 20, 20}}, {{0, 0, 10, 10}, {11, 11, 20, 20}}},
        Case{"AJoinThatReachesAThird", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, {{0, 0, 30, 10}}},
        Case{"BeyondTheMostTheNearestTwoJoin", NineBoxes(), NineBoxesWithTheNearPairJoined()}),
    test::CaseName());

TEST(ChangedRegionCoverTest, RandomBoxesAreAlwaysCoveredByAFewRectangles) {
    // The fixed seed makes every run draw the same boxes, so a failure can be repeated.
    std::mt19937 random(20261212U);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 50; ++trial) {
        ChangedRegion region;
        std::vector<Rect> added;
        for (int i = 0; i < 40; ++i) {
            const int left = below(120);
            const int top = below(80);
            // Sides run from 1 to 15 pixels, so no added box is empty.
            added.push_back({left, top, left + 1 + below(15), top + 1 + below(15)});
            region.Add(added.back());
            // The bound is checked after each addition, not only once a trial ends.
            ASSERT_LE(region.Size(), ChangedRegion::kMostRects);
        }
        for (const Rect& r : added) {
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    // Each pixel of each added box must still lie inside some rectangle of the
                    // region.
                    ASSERT_TRUE(Covers(region, x, y)) << "trial " << trial << ", pixel " << x << "," << y;
                }
            }
        }
    }
}

} // namespace
} // namespace qv
