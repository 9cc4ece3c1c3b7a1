// The built atlases: no texture the game loads is over 2048 pixels on a side (the largest many
// OpenGL ES 2 phones take), and every picture the art pipeline drew is in the picture index and
// comes out of its pages as it was drawn: the same premultiplied pixels, from pieces that do not
// overlap and meet corner to corner.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BuiltPictures.h"
#include "eng/renderer/AtlasText.h"
#include "eng/renderer/Texture2D.h"

namespace fs = std::filesystem;

namespace {

const std::string kAssets = TC_ASSET_DIR;
// Where the pipeline rendered the pictures before packing them, beside the asset folder in the
// build that made it (assets/CMakeLists.txt); builds that take another build's assets use its.
const std::string kDrawn = (fs::path(TC_ASSET_DIR).parent_path() / "art_work" / "pictures").string();
constexpr int kLargestSide = 2048;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool decode(const fs::path& p, eng::Image& img) {
    const std::string bytes = readFile(p);
    return img.decodePng(bytes.data(), bytes.size());
}

int premultiplied(const eng::Image& img, size_t i) {
    const int a = img.rgba[i | 3];
    return (i & 3) == 3 ? a : (img.rgba[i] * a + 127) / 255;
}

class BuiltAtlases : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kAssets + "/pictures.atlas")) GTEST_SKIP() << "assets not built in " << kAssets;
    }
};

}  // namespace

TEST_F(BuiltAtlases, NoTextureIsOver2048PixelsOnASide) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kAssets)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png") {
            ++files;
            eng::Image img;
            ASSERT_TRUE(decode(entry.path(), img)) << name;
            EXPECT_LE(std::max(img.width, img.height), kLargestSide) << name;
        } else if (entry.path().extension() == ".atlas") {
            // What the atlases say their pages are, the size a page is loaded at.
            for (const eng::AtlasPageText& page : eng::parseAtlasText(readFile(entry.path()), "", name).pages)
                EXPECT_LE(std::max(page.width, page.height), kLargestSide) << name << ": " << page.file;
        }
    }
    EXPECT_GT(files, 20);
}

// A region marked opaque is drawn unblended: every texel a filtered sample of it can read (its
// stored rectangle and the ring of one texel round it) must be fully opaque on its page, or the
// picture would change. The whole-screen backgrounds at least are marked.
TEST_F(BuiltAtlases, RegionsMarkedOpaqueHoldOnlyOpaqueTexels) {
    int marked = 0;
    for (const auto& entry : fs::directory_iterator(kAssets)) {
        if (entry.path().extension() != ".atlas") continue;
        const std::string name = entry.path().filename().string();
        const eng::AtlasText atlas = eng::parseAtlasText(readFile(entry.path()), "", name);
        for (const eng::AtlasPageText& page : atlas.pages) {
            if (page.opaqueRects.empty()) continue;
            SCOPED_TRACE(name + ": " + page.file);
            eng::Image img;
            ASSERT_TRUE(decode(kAssets + "/" + page.file, img));
            for (const eng::TexelRect& r : page.opaqueRects) {
                ++marked;
                int translucent = 0;
                for (int y = std::max(0, r.y - 1); y < std::min(img.height, r.y + r.h + 1); ++y)
                    for (int x = std::max(0, r.x - 1); x < std::min(img.width, r.x + r.w + 1); ++x)
                        translucent += img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                                                 static_cast<size_t>(x)) *
                                                    4 +
                                                3] != 255;
                EXPECT_EQ(translucent, 0)
                    << "the rectangle at " << r.x << ", " << r.y << " (" << r.w << " x " << r.h << ")";
            }
        }
    }
    EXPECT_GE(marked, 4);
}

TEST_F(BuiltAtlases, EveryDrawnPictureComesOutOfItsPagesAsItWasDrawn) {
    if (!fs::is_directory(kDrawn)) GTEST_SKIP() << "the drawn pictures are not in " << kDrawn;
    const eng::AtlasText index = eng::parseAtlasText(readFile(kAssets + "/pictures.atlas"), "", "index");
    std::map<std::string, std::vector<const eng::AtlasRegionText*>> pieces;
    for (const eng::AtlasRegionText& r : index.regions) pieces[r.name].push_back(&r);
    int pictures = 0, cut = 0, smaller = 0;
    for (const auto& entry : fs::directory_iterator(kDrawn)) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++pictures;
        ASSERT_TRUE(pieces.count(name)) << "not in the picture index";
        const auto& parts = pieces[name];
        cut += parts.size() > 1;
        const int scale = parts.front()->scale;
        smaller += scale > 1;
        // The pieces do not overlap in the picture, and where they meet they meet corner to
        // corner: a corner of one on the edge of another would leave the renderer two lines for
        // one seam, and a pixel on it drawn twice or not at all.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = 0; j < parts.size(); ++j) {
                if (i == j) continue;
                const eng::AtlasRegionText &a = *parts[i], &b = *parts[j];
                const int ax1 = a.offsetX + a.width, ay1 = a.offsetY + a.height;
                const int bx1 = b.offsetX + b.width, by1 = b.offsetY + b.height;
                const bool apart =
                    ax1 <= b.offsetX || bx1 <= a.offsetX || ay1 <= b.offsetY || by1 <= a.offsetY;
                EXPECT_TRUE(apart) << "pieces " << i << " and " << j;
                for (const auto& [cx, cy] : {std::pair{b.offsetX, b.offsetY}, std::pair{bx1, b.offsetY},
                                             std::pair{b.offsetX, by1}, std::pair{bx1, by1}}) {
                    const bool onTopOrBottom = (cy == a.offsetY || cy == ay1) && cx > a.offsetX && cx < ax1;
                    const bool onASide = (cx == a.offsetX || cx == ax1) && cy > a.offsetY && cy < ay1;
                    EXPECT_FALSE(onTopOrBottom || onASide) << "a corner of piece " << j << " (" << cx << ", "
                                                           << cy << ") on an edge of piece " << i;
                }
            }
        eng::Image drawn, packed;
        ASSERT_TRUE(decode(entry.path(), drawn));
        ASSERT_TRUE(tc::test::loadBuiltPicture(kAssets, name, packed));
        ASSERT_EQ(packed.width, drawn.width);
        ASSERT_EQ(packed.height, drawn.height);
        // Premultiplied, as drawn: only what a transparent pixel's colour was is lost. A smooth
        // picture stored smaller is within one step, the un-premultiplying of the helper within
        // one more.
        int worst = 0;
        for (size_t i = 0; i < drawn.rgba.size(); ++i)
            worst = std::max(worst, std::abs(premultiplied(drawn, i) - premultiplied(packed, i)));
        EXPECT_LE(worst, scale > 1 ? 2 : 1);
    }
    EXPECT_GT(pictures, 300);
    EXPECT_GT(cut, 10) << "sparse pictures are stored in pieces";
    EXPECT_GE(smaller, 2) << "the dim layers are stored smaller";
}
