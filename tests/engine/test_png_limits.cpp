// Pictures too big to show are refused from their header, before the decoder allocates: a
// valid 1-bit PNG of 16384 x 16384 (about 30 KB on disk, a gigabyte decoded), a 54-byte header
// claiming 13825 x 13824, and anything over the renderer's largest texture or the byte budget.
// A refused picture is logged once and gives no texture, as any unreadable one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Bounded.h"
#include "GLTestEnv.h"
#include "PngBytes.h"
#include "eng/base/FileUtils.h"
#include "eng/renderer/PngDecoder.h"
#include "eng/renderer/Texture2D.h"

namespace {

bool decodes(const std::string& png, const eng::Image::Limits& limits = {}) {
    eng::Image img;
    return img.decodePng(png.data(), png.size(), limits);
}

}  // namespace

TEST(PngLimits, HugePicturesAreRefusedFromTheirHeaderBeforeAnythingIsAllocated) {
    const std::string valid16k = tc::test::makePng(16384, 16384, 1, 0);
    const std::string header = tc::test::makePng(13825, 13824, 8, 6, false);
    ASSERT_LT(valid16k.size(), size_t{1} << 20);
    EXPECT_EQ(header.size(), 54u);
    // Each in a child that may not grow past 512 MiB: decoding either would need gigabytes.
    for (const std::string* png : {&valid16k, &header}) {
        EXPECT_EQ(tc::test::runBounded(size_t{512} << 20, [&] { return !decodes(*png); }), "")
            << "a picture of " << (png == &header ? "13825 x 13824" : "16384 x 16384") << " was decoded";
    }
    // The same kind of picture at a size the game can show decodes.
    EXPECT_TRUE(decodes(tc::test::makePng(1024, 768, 1, 0)));
}

TEST(PngLimits, TheLargestSideAndTheByteBudgetAreBothLimits) {
    struct Case {
        uint32_t w, h;
        eng::Image::Limits limits;
        bool decodes;
    };
    const Case cases[] = {
        {256, 8, {256, 1 << 20}, true},
        {257, 8, {256, 1 << 20}, false},
        {8, 257, {256, 1 << 20}, false},
        {256, 256, {256, 256 * 256 * 4}, true},
        {256, 256, {256, 256 * 256 * 4 - 1}, false},
        {0, 8, {256, 1 << 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(decodes(tc::test::makePng(c.w, c.h, 8, 6), c.limits), c.decodes);
    }
    // The defaults hold the game's largest picture (1320 x 2760) and refuse a side over 16384
    // or more than 64 MiB of pixels.
    EXPECT_TRUE(decodes(tc::test::makePng(1320, 2760, 8, 6)));
    EXPECT_FALSE(decodes(tc::test::makePng(16385, 1, 1, 0)));
    EXPECT_FALSE(decodes(tc::test::makePng(4097, 4096, 1, 0)));
    EXPECT_TRUE(decodes(tc::test::makePng(4096, 4096, 1, 0)));
}

TEST(PngLimits, ARefusedPictureGivesNoTextureAndSaysWhyOnce) {
    if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
    const std::string dir = eng::test::makeTempDir("bomb");
    { std::ofstream(dir + "bomb.png", std::ios::binary) << tc::test::makePng(16384, 16384, 1, 0); }
    { std::ofstream(dir + "wide.png", std::ios::binary) << tc::test::makePng(20000, 1, 1, 0); }
    eng::FileUtils::instance().setSearchPaths({dir});
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng::TextureCache::instance().addImage("bomb.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().addImage("bomb.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bomb.png is too large (16384 x 16384"), std::string::npos) << err;
    EXPECT_EQ(err.find("bomb.png", err.find("bomb.png") + 1), std::string::npos) << "logged twice:\n" << err;
    // Wider than the largest texture the renderer takes (whatever its budget says).
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng::TextureCache::instance().addImage("wide.png"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("wide.png is too large (20000 x 1"),
              std::string::npos);
    eng::FileUtils::instance().setSearchPaths({});
}

// Atlas and skeleton pages are decoded a strip at a time, by the same guarded decoder: a page
// declaring 16384 x 16384 and a good page with an sPLT chunk put in whose length claims 1.4 GB are
// refused from what they declare, in a child that may not grow past 512 MiB. (Once the strip
// decoder set no chunk limits and checked no decoded size: 1.4 GB asked for, 1.16 GB resident.)
TEST(PngLimits, PagesDecodedInStripsAreHeldToTheSameLimits) {
    std::string splt = tc::test::makePng(64, 64, 8, 6);
    const std::string chunk = std::string("\x54\x00\x00\x0c", 4) + "sPLT" + std::string(105, 'v');
    splt.insert(33, chunk);  // after the signature and the header chunk
    const struct {
        const char* what;
        std::string png;
        const char* problem;
    } cases[] = {
        {"16384 x 16384", tc::test::makePng(16384, 16384, 8, 6, false), "too large (16384 x 16384"},
        {"16384 x 16384, 1 bit", tc::test::makePng(16384, 16384, 1, 0), "too large (16384 x 16384"},
        {"an sPLT claiming 1.4 GB", splt, "limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tc::test::runBounded(
                      size_t{512} << 20,
                      [&] {
                          eng::PngDecoder png(c.png.data(), c.png.size(), eng::ImageLimits{});
                          const uint32_t rows = png.decodeStrips(eng::PngDecoder::kPageStripRows,
                                                                 [](uint8_t*, uint32_t, uint32_t) {});
                          if (rows != 0 || png.ok()) return false;
                          if (png.problem().find(c.problem) == std::string::npos) {
                              std::fprintf(stderr, "problem: %s\n", png.problem().c_str());
                              return false;
                          }
                          return true;
                      }),
                  "");
    }
    // Without the chunk, the same page decodes in strips, row for row as it decodes whole.
    const std::string good = tc::test::makePng(64, 64, 8, 6);
    eng::PngDecoder strips(good.data(), good.size(), {}), whole(good.data(), good.size(), {});
    std::vector<uint8_t> rows, all;
    EXPECT_EQ(strips.decodeStrips(
                  eng::PngDecoder::kPageStripRows,
                  [&](uint8_t* px, uint32_t, uint32_t n) { rows.insert(rows.end(), px, px + 64 * 4 * n); }),
              64u);
    ASSERT_TRUE(whole.decodeWhole(all));
    EXPECT_EQ(rows, all);
}
