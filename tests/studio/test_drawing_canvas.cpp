// The drawing surface on its own, with a one-pixel brush so every stamp is one pixel: a line
// is floor(d) + 1 stamps one unit apart from its first point back towards its second, a
// line of no length draws nothing, the eraser removes only what it passes over, the pencil
// paints in its tint, and everything lands offsetY lower.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DrawingCanvas.h"
#include "GLTestEnv.h"
#include "eng/nodes/RenderTexture.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 16;

class DrawingCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
        static const std::string dot =
            eng::test::writePng(eng::test::makeTempDir("canvas") + "/dot.png", 1, 1, [](int, int) {
                return eng::Color4B{255, 255, 255, 255};
            });
        target = eng::RenderTexture::create(kW, kH);
        ASSERT_TRUE(target);
        canvas.attach(target.get(), dot);
    }
    void TearDown() override { eng::test::resetDirector(); }

    // Pixels of the target, rows from the top.
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> rgba;
        target->readPixels(rgba);
        return rgba;
    }
    // The pixel whose centre is (x + 0.5, y + 0.5) in target coordinates (y up).
    static const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) {
        return &rgba[(static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)) * 4];
    }

    eng::RefPtr<eng::RenderTexture> target;
    DrawingCanvas canvas;
};

TEST_F(DrawingCanvasTest, EraserLineRemovesFloorOfLengthPlusOnePixelsFromTheFirstPointBack) {
    struct Case {
        float length;
        int stamps;
    };
    // Pixel centres lie on .5, so a stamp at 40.5 - k covers exactly pixel 40 - k.
    for (const Case c : {Case{0.0f, 0}, Case{0.9f, 1}, Case{1.0f, 2}, Case{10.5f, 11}, Case{20.0f, 21}}) {
        SCOPED_TRACE(c.length);
        target->clear(1.0f, 0.0f, 0.0f, 1.0f);
        DrawingCanvas::Brush eraser;
        eraser.eraser = true;
        const int drawn = canvas.drawLine({40.5f, 8.5f}, {40.5f - c.length, 8.5f}, 0.0f, eraser);
        EXPECT_EQ(drawn, c.stamps);
        const std::vector<uint8_t> rgba = pixels();
        for (int x = 0; x < kW; ++x) {
            for (int y = 0; y < kH; ++y) {
                const bool erased = y == 8 && x <= 40 && x > 40 - c.stamps;
                ASSERT_EQ(at(rgba, x, y)[3], erased ? 0 : 255) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(DrawingCanvasTest, PencilPaintsItsTintOffsetLowerAndLeavesTheRestTransparent) {
    target->clear(0.0f, 0.0f, 0.0f, 0.0f);
    DrawingCanvas::Brush pencil;
    pencil.color = {53, 245, 52};
    // A diagonal: stamps at (10.5 + k * 0.6, 12.5 + k * 0.8) less 4 in y, k = 0..5.
    EXPECT_EQ(canvas.drawLine({10.5f, 12.5f}, {13.5f, 16.5f}, 4.0f, pencil), 6);
    const std::vector<uint8_t> rgba = pixels();
    int painted = 0;
    for (int x = 0; x < kW; ++x) {
        for (int y = 0; y < kH; ++y) {
            const uint8_t* p = at(rgba, x, y);
            if (p[3] == 0) continue;
            ++painted;
            EXPECT_EQ(p[3], 255);
            EXPECT_EQ(p[0], 53);
            EXPECT_EQ(p[1], 245);
            EXPECT_EQ(p[2], 52);
            EXPECT_TRUE(y >= 8 && y <= 12 && x >= 10 && x <= 13) << x << "," << y;
        }
    }
    EXPECT_EQ(painted, 6);
    EXPECT_EQ(at(rgba, 10, 8)[3], 255);   // the first point, 4 lower
    EXPECT_EQ(at(rgba, 13, 12)[3], 255);  // the last stamp, (13.5, 12.5) after the offset
}

TEST_F(DrawingCanvasTest, EraserOverEmptyCanvasChangesNothingAndStampsAddPictures) {
    target->clear(0.0f, 0.0f, 0.0f, 0.0f);
    DrawingCanvas::Brush eraser;
    eraser.eraser = true;
    canvas.drawLine({5.5f, 5.5f}, {30.5f, 5.5f}, 0.0f, eraser);
    for (const uint8_t v : pixels()) ASSERT_EQ(v, 0);
    canvas.stamp(eng::test::writePng(eng::test::makeTempDir("stamp") + "/stamp.png", 3, 3,
                                     [](int, int) {
                                         return eng::Color4B{0, 0, 255, 255};
                                     }),
                 {20.5f, 7.5f});
    const std::vector<uint8_t> rgba = pixels();
    int blue = 0;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y)
            if (at(rgba, x, y)[3] == 255 && at(rgba, x, y)[2] == 255) ++blue;
    EXPECT_EQ(blue, 9);
    EXPECT_EQ(at(rgba, 19, 6)[3], 255);
    EXPECT_EQ(at(rgba, 21, 8)[3], 255);
    // A missing picture stamps nothing and does not fail.
    canvas.stamp("no_such_stamp.png", {5.5f, 5.5f});
    EXPECT_EQ(pixels(), rgba);
}

// A finger that slides far off the canvas (a touch reported at x = 10^7 or 10^9, or not a number
// at all) draws the part of the line that is on the canvas, stamp by stamp as any line, and no
// more: once such a move counted stamps with a float that stopped at 2^24 and queued them all.
TEST_F(DrawingCanvasTest, ALineFarOffTheCanvasDrawsOnlyItsVisiblePartAndStaysSmall) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        eng::Vec2 a, b;
        int fromX, toX;  // painted pixels of row 8, inclusive; fromX > toX: none
    };
    const Case cases[] = {
        {"to 1e7", {10.5f, 8.5f}, {1e7f, 8.5f}, 10, kW - 1},
        {"from -1e7", {-1e7f, 8.5f}, {40.5f, 8.5f}, 0, 40},
        {"to 1e9", {10.5f, 8.5f}, {1e9f, 8.5f}, 10, kW - 1},
        {"across, far both ways", {-1e9f, 8.5f}, {1e9f, 8.5f}, 0, kW - 1},
        {"to 1e20", {10.5f, 8.5f}, {1e20f, 8.5f}, 10, kW - 1},
        {"from -1e30", {-1e30f, 8.5f}, {40.5f, 8.5f}, 0, 40},
        {"to the largest float", {10.5f, 8.5f}, {std::numeric_limits<float>::max(), 8.5f}, 10, kW - 1},
        {"across the whole float range",
         {-std::numeric_limits<float>::max(), 8.5f},
         {std::numeric_limits<float>::max(), 8.5f},
         0,
         kW - 1},
        {"wholly outside", {-1e9f, 1e9f}, {1e9f, 1e9f}, 1, 0},
        {"to infinity", {10.5f, 8.5f}, {inf, 8.5f}, 1, 0},
        {"not a number", {10.5f, 8.5f}, {nan, 8.5f}, 1, 0},
    };
    DrawingCanvas::Brush pencil;
    pencil.color = {188, 52, 103};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->clear(0.0f, 0.0f, 0.0f, 0.0f);
        const int stamps = canvas.drawLine(c.a, c.b, 0.0f, pencil);
        EXPECT_LE(stamps, kW + 4) << "stamps that land off the canvas were drawn";
        const std::vector<uint8_t> rgba = pixels();
        int painted = 0, inRun = 0;
        for (int x = 0; x < kW; ++x) {
            if (at(rgba, x, 8)[3] == 0) continue;
            ++painted;
            if (x >= c.fromX && x <= c.toX) ++inRun;
        }
        const int expected = c.toX >= c.fromX ? c.toX - c.fromX + 1 : 0;
        EXPECT_EQ(painted, inRun) << "paint outside the line";
        // Far-apart stamps of a long line may round to the neighbouring pixel: allow one gap.
        EXPECT_GE(inRun, expected - 1);
        EXPECT_LE(stamps, expected + 4);  // and a brush's reach beyond each edge
    }
}

}  // namespace
