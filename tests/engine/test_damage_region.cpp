// The changed part of a frame as a few rectangles: near ones joined, far ones kept apart, one too
// many joined where the box grows least, most of the box covered makes it the box, and nothing
// outside the target or empty kept.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "eng/renderer/DamageRegion.h"

using eng::DamageRegion;
using eng::PixelRect;

namespace {

std::vector<PixelRect> rects(const DamageRegion& d) {
    std::vector<PixelRect> out;
    for (int i = 0; i < d.count(); ++i) out.push_back(d[i]);
    std::sort(out.begin(), out.end(), [](const PixelRect& a, const PixelRect& b) {
        return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0;
    });
    return out;
}

TEST(DamageRegion, MergesIntoAFewRectanglesThatCoverEverythingAdded) {
    const PixelRect window{0, 0, 768, 1024};
    struct Case {
        const char* name;
        std::vector<PixelRect> added;
        std::vector<PixelRect> expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"empty and outside rectangles add nothing",
         {{10, 10, 10, 50}, {800, 0, 900, 10}, {5, 9, 4, 20}},
         {}},
        {"clipped to the target", {{-20, 1000, 30, 1100}}, {{0, 1000, 30, 1024}}},
        {"one inside another", {{100, 100, 200, 200}, {120, 120, 150, 150}}, {{100, 100, 200, 200}}},
        {"the same twice", {{100, 100, 200, 200}, {100, 100, 200, 200}}, {{100, 100, 200, 200}}},
        {"where a picture was and where it is, overlapping",
         {{100, 100, 164, 164}, {110, 104, 174, 168}},
         {{100, 100, 174, 168}}},
        {"far apart stay apart",
         {{0, 0, 50, 50}, {700, 900, 760, 980}},
         {{0, 0, 50, 50}, {700, 900, 760, 980}}},
        {"small and near are joined", {{0, 0, 20, 20}, {30, 0, 50, 20}}, {{0, 0, 50, 20}}},
        {"a joined box that reaches a third joins it too",
         {{0, 0, 100, 100}, {300, 0, 400, 100}, {90, 0, 310, 100}},
         {{0, 0, 400, 100}}},
        {"most of the box covered: the box", {{0, 0, 300, 300}, {0, 340, 300, 640}}, {{0, 0, 300, 640}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageRegion d;
        d.reset(window);
        for (const PixelRect& r : c.added) d.add(r);
        EXPECT_LE(d.count(), DamageRegion::kMaxRects);
        // Every pixel added is in the region.
        for (const PixelRect& r : c.added) {
            const PixelRect in = eng::intersect(r, window);
            for (int y = in.y0; y < in.y1; y += std::max(1, (in.y1 - in.y0) / 7))
                for (int x = in.x0; x < in.x1; x += std::max(1, (in.x1 - in.x0) / 7)) {
                    bool covered = false;
                    for (int i = 0; i < d.count(); ++i)
                        covered = covered || (x >= d[i].x0 && x < d[i].x1 && y >= d[i].y0 && y < d[i].y1);
                    EXPECT_TRUE(covered) << x << "," << y;
                }
        }
        std::vector<PixelRect> expected = c.expected;
        std::sort(expected.begin(), expected.end(), [](const PixelRect& a, const PixelRect& b) {
            return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0;
        });
        EXPECT_EQ(rects(d), expected);
    }
}

TEST(DamageRegion, OneTooManyJoinsThePairWhoseBoxGrowsLeast) {
    DamageRegion d;
    d.reset({0, 0, 768, 1024});
    // Four far apart, then a fifth beside the second: those two join.
    for (const PixelRect& r :
         {PixelRect{0, 0, 10, 10}, PixelRect{300, 0, 310, 10}, PixelRect{600, 0, 610, 10},
          PixelRect{0, 900, 10, 910}, PixelRect{300, 80, 310, 90}})
        d.add(r);
    ASSERT_EQ(d.count(), 4);
    const std::vector<PixelRect> expected = {
        {0, 0, 10, 10}, {0, 900, 10, 910}, {300, 0, 310, 90}, {600, 0, 610, 10}};
    EXPECT_EQ(rects(d), expected);
    // Joining everything gives the bounding box; the whole target covers all.
    d.joinAll();
    EXPECT_EQ(rects(d), (std::vector<PixelRect>{{0, 0, 610, 910}}));
    d.addAll();
    EXPECT_TRUE(d.coversAll());
    EXPECT_EQ(d.area(), 768 * 1024);
}

}  // namespace
