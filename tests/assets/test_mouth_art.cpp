// The mouth's pictures against the numbers the game places them by: each tooth picture, drawn
// where the rooms and the studio draw it, shows one tooth whose visible part (what the gums and
// lips in front leave to be seen) is centred on that tooth's mark (where the studio tests for a
// touch and puts its sticker), and the teeth together make a tidy row without one painted over
// its neighbour.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BuiltPictures.h"
#include "eng/base/FileUtils.h"
#include "eng/renderer/Texture2D.h"

namespace {

const std::string kAssets = TC_ASSET_DIR;

struct Mark {
    float x, y;
};
// The teeth's marks in design units, 1 to 9 above and 1 to 8 below.
const std::vector<Mark> kUpper = {{207.29f, 578.59f}, {234.75f, 598.06f}, {273.18f, 611.53f},
                                  {320.1f, 619.02f},  {371.52f, 620.52f}, {425.43f, 619.02f},
                                  {478.84f, 609.54f}, {525.77f, 596.56f}, {556.22f, 586.07f}};
const std::vector<Mark> kLower = {{226.26f, 492.23f}, {258.71f, 476.26f}, {305.13f, 459.28f},
                                  {358.54f, 451.3f},  {413.45f, 452.3f},  {470.86f, 459.78f},
                                  {516.28f, 476.26f}, {551.72f, 494.23f}};

// A tooth picture's painted pixels in design units, the picture centred at `at` (anchor 0.5).
struct Tooth {
    std::vector<bool> painted;
    int width = 0, height = 0;
    float left = 0, bottom = 0;
    double cx = 0, cy = 0;
    size_t area = 0;

    /// Loads the picture centred at `at`; with `front`, only what it leaves uncovered counts.
    bool load(const std::string& file, Mark at, const Tooth* front = nullptr) {
        eng::Image img;
        if (!tc::test::loadBuiltPicture(kAssets, file, img)) return false;
        width = img.width;
        height = img.height;
        left = at.x - static_cast<float>(width) / 2.0f;
        bottom = at.y - static_cast<float>(height) / 2.0f;
        painted.assign(static_cast<size_t>(width) * static_cast<size_t>(height), false);
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                const size_t i =
                    static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px);
                const double x = left + px + 0.5, y = bottom + (height - 1 - py) + 0.5;
                if (img.rgba[i * 4 + 3] <= 128 || (front && front->paintedAt(x, y))) continue;
                painted[i] = true;
                ++area;
                cx += x;
                cy += y;
            }
        if (area) cx /= static_cast<double>(area), cy /= static_cast<double>(area);
        return true;
    }
    /// Share of the disc of radius r round m that is painted.
    double cover(Mark m, double r) const {
        int n = 0, in = 0;
        for (double y = m.y - r; y <= m.y + r; y += 1.0)
            for (double x = m.x - r; x <= m.x + r; x += 1.0)
                if (std::hypot(x - m.x, y - m.y) <= r) ++n, in += paintedAt(x, y);
        return n ? static_cast<double>(in) / n : 0.0;
    }
    bool paintedAt(double x, double y) const {
        const int px = static_cast<int>(std::floor(x - left));
        const int py = height - 1 - static_cast<int>(std::floor(y - bottom));
        if (px < 0 || py < 0 || px >= width || py >= height) return false;
        return painted[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
    }
};

struct Row {
    const char* format;
    Mark at;
    const std::vector<Mark>* marks;
};
const Row kRows[] = {{"Char_Up_teeth%d.png", {384.0f, 527.97f}, &kUpper},
                     {"Char_Down_teeth%d.png", {383.0f, 530.97f}, &kLower}};

std::string numbered(const char* format, size_t n) {
    char name[64];
    std::snprintf(name, sizeof name, format, static_cast<int>(n));
    return name;
}

class MouthArt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tc::test::pictureBuilt(kAssets, "Char_Up_teeth1.png"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
    }
};

}  // namespace

TEST_F(MouthArt, EachToothIsCentredOnItsMarkAndLeavesItsNeighboursAlone) {
    Tooth front;
    ASSERT_TRUE(front.load("Open_mouth2.png", {384.0f, 529.97f}));
    for (const Row& row : kRows) {
        std::vector<Tooth> teeth(row.marks->size());
        for (size_t i = 0; i < teeth.size(); ++i) {
            const std::string file = numbered(row.format, i + 1);
            SCOPED_TRACE(file);
            ASSERT_TRUE(teeth[i].load(file, row.at, &front));
            const Mark m = (*row.marks)[i];
            EXPECT_EQ(teeth[i].width, 520);
            EXPECT_EQ(teeth[i].height, 360);
            // A real tooth (not a speck, not the whole mouth) whose visible middle is near the
            // mark and which covers a finger-tip round it.
            EXPECT_GT(teeth[i].area, 1000u);
            EXPECT_LT(teeth[i].area, 6000u);
            EXPECT_GE(teeth[i].cover(m, 8.0), 0.95);
            EXPECT_NEAR(teeth[i].cx, m.x, 4.0);
            EXPECT_NEAR(teeth[i].cy, m.y, 8.0);
        }
        // Neighbours meet along a seam: neither covers the other's mark nor much of its area.
        for (size_t i = 0; i + 1 < teeth.size(); ++i) {
            SCOPED_TRACE(numbered(row.format, i + 1) + " and the next");
            EXPECT_EQ(teeth[i].cover((*row.marks)[i + 1], 8.0), 0.0);
            EXPECT_EQ(teeth[i + 1].cover((*row.marks)[i], 8.0), 0.0);
            size_t shared = 0;
            for (size_t k = 0; k < teeth[i].painted.size(); ++k)
                shared += teeth[i].painted[k] && teeth[i + 1].painted[k];
            EXPECT_LT(static_cast<double>(shared),
                      0.25 * static_cast<double>(std::min(teeth[i].area, teeth[i + 1].area)));
        }
    }
}

TEST_F(MouthArt, TheSmallMarksShowTheSameTeeth) {
    // A "Dumy_" picture is its tooth alone on a tight canvas: laid on its mark, it covers the
    // tooth's visible part and stays within the whole tooth.
    Tooth front;
    ASSERT_TRUE(front.load("Open_mouth2.png", {384.0f, 529.97f}));
    for (const Row& row : kRows)
        for (size_t i = 0; i < row.marks->size(); ++i) {
            const std::string big = numbered(row.format, i + 1);
            SCOPED_TRACE(big);
            Tooth whole, visible, mark;
            ASSERT_TRUE(whole.load(big, row.at));
            ASSERT_TRUE(visible.load(big, row.at, &front));
            ASSERT_TRUE(mark.load("Dumy_" + big, (*row.marks)[i]));
            EXPECT_LT(mark.width, 160);
            EXPECT_LT(mark.height, 160);
            size_t inWhole = 0;
            for (int py = 0; py < mark.height; ++py)
                for (int px = 0; px < mark.width; ++px) {
                    const double x = mark.left + px + 0.5, y = mark.bottom + (mark.height - 1 - py) + 0.5;
                    inWhole += mark.paintedAt(x, y) && whole.paintedAt(x, y);
                }
            EXPECT_GE(static_cast<double>(inWhole), 0.9 * static_cast<double>(mark.area));
            EXPECT_GE(static_cast<double>(mark.area), 0.9 * static_cast<double>(visible.area));
        }
}
