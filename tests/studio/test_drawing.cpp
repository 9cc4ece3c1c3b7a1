// Drawing mode as a player meets it, read back from screenshots: lines in the pencil colour,
// an eraser that takes away only the drawing, a pencil picked after the eraser painting again,
// leaving and coming back keeping colour and drawing but starting with lines, drawing buttons
// that never stamp, and where a line lands in each layout.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltPictures.h"

#include "StudioRun.h"

using namespace studio;

namespace {

constexpr Pt kPencilButton{210, 225}, kStampButton{390, 225}, kEraserButton{570, 225};
constexpr Pt kCloseButton{665, 805};
constexpr Pt kDrawBack{51.52, 877.4};
Pt next(const Layout& l) {
    return l.tall ? Pt{710, 960 + l.P()} : Pt{720, 970};
}
Pt drawMode(const Layout& l) {
    return {690, 970 + l.P()};
}
Pt pencilThumb(int n) {
    const double xs[3] = {206, 391, 576}, ys[3] = {652, 522, 387};
    return {xs[(n - 1) % 3], ys[(n - 1) / 3]};
}
Pt stampThumb(int n) {
    const double xs[3] = {206, 391, 574}, first[3] = {204, 389, 572}, ys[3] = {652, 522, 387};
    return {(n <= 3 ? first : xs)[(n - 1) % 3], ys[(n - 1) / 3]};
}
constexpr int kPencil7[3] = {53, 245, 52};
constexpr int kPencil3[3] = {199, 22, 228};

// Next, then the drawing button: drawing mode is ready at 2.3 s.
Script intoDrawing(const Layout& l) {
    Script s(l);
    s.tap(0.5, next(l)).tap(1.5, drawMode(l));
    return s;
}

const uint8_t* pixel(const Picture& p, const Layout& l, Pt at) {
    const Pt v = toView(l, at);
    return p.at(static_cast<int>(v.x), static_cast<int>(v.y));
}
bool isColour(const Picture& p, const Layout& l, Pt at, const int (&rgb)[3]) {
    return near(pixel(p, l, at), rgb[0], rgb[1], rgb[2], 12);
}
// Mean difference of two screenshots over a square of `half` design units round a point.
double differenceAround(const Picture& a, const Picture& b, const Layout& l, Pt at, double half) {
    const Pt lo = toView(l, {at.x - half, at.y + half}), hi = toView(l, {at.x + half, at.y - half});
    return meanDifference(a, b, int(lo.x), int(lo.y), int(hi.x), int(hi.y));
}

// The same screen with nothing drawn: drawing mode at 6.2 s, back in the photo stage at 8 s.
GameRun baseline() {
    Script s = intoDrawing(kNormal);
    s.shot(6.2, "drawing.png").tap(7.0, kDrawBack).shot(8.0, "photo.png");
    return run(kNormal, s, 8.1);
}

}  // namespace

TEST(Drawing, PencilEraserAndBackAgainKeepTheirColoursAndTheDrawing) {
    const Layout& L = kNormal;
    Script s = intoDrawing(L);
    s.tap(2.5, tray(L, kPencilButton.x, kPencilButton.y))
        .tap(3.2, pencilThumb(7))
        .tap(3.9, kCloseButton)
        .drag(4.5, {150, 900}, {660, 900}, 0.4)
        .tap(5.3, tray(L, kEraserButton.x, kEraserButton.y))
        .drag(5.6, {380, 960}, {380, 820}, 0.3)         // across the line
        .drag(5.6 + 0.35, {600, 500}, {600, 400}, 0.2)  // over nothing drawn
        .shot(6.2, "erased.png")
        // a pencil colour after the eraser paints again
        .tap(6.4, tray(L, kPencilButton.x, kPencilButton.y))
        .tap(7.1, pencilThumb(3))
        .tap(7.8, kCloseButton)
        .drag(8.4, {150, 800}, {660, 800}, 0.4)
        // a stamp picked, then out of drawing mode and back in: lines, in pencil colour 3
        .tap(9.0, tray(L, kStampButton.x, kStampButton.y))
        .tap(9.7, stampThumb(2))
        .tap(10.4, kCloseButton)
        .tap(11.0, kDrawBack)
        .tap(11.8, drawMode(L))
        .drag(12.6, {150, 700}, {660, 700}, 0.4)
        .shot(13.2, "final.png");
    GameRun r = run(L, s, 13.3);
    ASSERT_EQ(r.status, 0) << r.errors;
    GameRun b = baseline();
    ASSERT_EQ(b.status, 0) << b.errors;
    const Picture erased = Picture::load(r.path("erased.png"));
    const Picture final = Picture::load(r.path("final.png"));
    const Picture plain = Picture::load(b.path("drawing.png"));
    ASSERT_GT(erased.width, 0);
    ASSERT_GT(final.width, 0);
    ASSERT_GT(plain.width, 0);

    EXPECT_TRUE(isColour(erased, L, {200, 900}, kPencil7));
    EXPECT_TRUE(isColour(erased, L, {560, 900}, kPencil7));
    // Where the eraser passed, the scene shows again, as if nothing had been drawn.
    EXPECT_FALSE(isColour(erased, L, {380, 900}, kPencil7));
    EXPECT_LT(differenceAround(erased, plain, L, {380, 900}, 4), 1.0);
    EXPECT_LT(differenceAround(erased, plain, L, {600, 450}, 10), 0.5);

    EXPECT_TRUE(isColour(final, L, {200, 900}, kPencil7)) << "the drawing was lost";
    EXPECT_TRUE(isColour(final, L, {200, 800}, kPencil3)) << "no paint after the eraser";
    EXPECT_TRUE(isColour(final, L, {300, 700}, kPencil3)) << "no line after coming back";
    EXPECT_TRUE(isColour(final, L, {600, 700}, kPencil3));
}

// A finger reported far off the screen (x = 10^9 view pixels, as a broken touch screen may, and
// on to 10^30 and the largest float) draws the line up to the edge, then back to where it
// comes back, and the game goes on. One reported past the largest float (infinity once it is a
// float) is left out, said once however often it comes, and the line goes on from the last
// good point to the next.
TEST(Drawing, AFingerFarOffTheScreenDrawsToTheEdgeAndNoFurther) {
    const Layout& L = kNormal;
    const double y = 860;
    const std::string row = std::to_string(toView(L, {150, y}).y);
    const std::string leftOut = "is left out";
    const struct {
        const char* what;
        std::string x;     // where the finger is reported, in view pixels
        bool right, left;  // the line reaches the right edge, the left edge
    } cases[] = {
        {"10^9", "1000000000", true, false},
        {"10^20", "1" + std::string(20, '0'), true, false},
        {"10^30", "1" + std::string(30, '0'), true, false},
        {"the largest float", "340282346638528859811704183484516925440", true, false},
        {"far to the left", "-1" + std::string(25, '0'), false, true},
        {"past the largest float", "1" + std::string(39, '0'), false, false},
        {"past the largest float to the left", "-1" + std::string(45, '0'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script s = intoDrawing(L);
        s.down(2.5, {150, y}).raw(2.55, "move " + c.x + " " + row).raw(2.58, "move " + c.x + " " + row);
        s.move(2.62, {400, y}).up(2.65, {400, y}).shot(3.0, "far.png");
        GameRun r = run(L, s, 3.1);
        ASSERT_EQ(r.status, 0) << r.errors;
        const Picture far = Picture::load(r.path("far.png"));
        ASSERT_GT(far.width, 0);
        const int pencil[3] = {188, 52, 103};
        for (const double x : {160.0, 390.0}) EXPECT_TRUE(isColour(far, L, {x, y}, pencil)) << x;
        EXPECT_EQ(isColour(far, L, {760, y}, pencil), c.right);
        EXPECT_EQ(isColour(far, L, {120, y}, pencil), c.left);  // right of the back button
        const bool finite = c.right || c.left;
        size_t said = 0;
        for (size_t at = r.errors.find(leftOut); at != std::string::npos; at = r.errors.find(leftOut, at + 1))
            ++said;
        EXPECT_EQ(said, finite ? 0u : 1u) << r.errors;
    }
}

// The buttons are tapped at their top edge (y 292: their box ends at 300, where the tray table
// ends too), so a stamp drawn by such a tap would stick out above the table by some 40 units,
// where it is looked for.
TEST(Drawing, TapsOnTheDrawingButtonsNeverStamp) {
    const Layout& L = kNormal;
    constexpr double kTopEdge = 292;
    Script s = intoDrawing(L);
    s.tap(2.3, tray(L, kStampButton.x, kStampButton.y))
        .tap(3.0, stampThumb(2))
        .tap(3.7, kCloseButton)
        .tap(4.3, tray(L, kPencilButton.x, kTopEdge))  // opens its picker: no stamp
        .tap(5.0, kCloseButton)
        .tap(5.6, {384, 700})                          // a stamp
        .tap(6.0, tray(L, kEraserButton.x, kTopEdge))  // clears the stamp: none
        .tap(6.4, {200, 760})                          // lines now: a tap draws nothing
        .tap(7.0, kDrawBack)
        .shot(8.0, "after.png");
    GameRun r = run(L, s, 8.1);
    ASSERT_EQ(r.status, 0) << r.errors;
    GameRun b = baseline();
    ASSERT_EQ(b.status, 0) << b.errors;
    const Picture after = Picture::load(r.path("after.png"));
    const Picture plain = Picture::load(b.path("photo.png"));
    ASSERT_GT(after.width, 0);
    ASSERT_GT(plain.width, 0);
    EXPECT_GT(differenceAround(after, plain, L, {384, 700}, 30), 5.0) << "the stamp is missing";
    // A stamp at a button's top edge would show in the 40 units above the table (y 300 to 340).
    EXPECT_LT(differenceAround(after, plain, L, {kPencilButton.x, 320}, 20), 0.5)
        << "the pencil button stamped";
    EXPECT_LT(differenceAround(after, plain, L, {kEraserButton.x, 320}, 20), 0.5)
        << "the eraser button stamped";
    EXPECT_LT(differenceAround(after, plain, L, {200, 760}, 40), 0.5);
}

// A short pencil line across the forehead, found again in the screenshot under the finger: in
// the tall layout the taller canvas's bottom lies below the studio's y 0, and every point goes
// that much higher into it, so that it shows where the finger drew it.
class DrawingOffset : public ::testing::TestWithParam<Layout> {};

TEST_P(DrawingOffset, LineLandsUnderTheFingerInBothLayouts) {
    const Layout L = GetParam();
    const double y = 860;
    Script s = intoDrawing(L);
    s.drag(2.5, {300, y}, {460, y}, 0.3).shot(3.2, "line.png").dump(3.2, "line.json");
    GameRun r = run(L, s, 3.3);
    ASSERT_EQ(r.status, 0) << r.errors;
    const json d = r.dump("line.json");
    const json* canvas = named(d, "canvas");
    ASSERT_NE(canvas, nullptr);
    const double bottom = (*canvas)["y"].get<double>() - (*canvas)["height"].get<double>() / 2;
    const double expected = y;
    // The canvas reaches the screen's bottom edge in both layouts (the tall layer is squeezed).
    EXPECT_LE(bottom, fromView(L, {0.0, double(L.height)}).y);

    const Picture shot = Picture::load(r.path("line.png"));
    ASSERT_GT(shot.width, 0);
    const int column = static_cast<int>(toView(L, {380, y}).x);
    // Rows within 60 units of the finger, so nothing else of that colour counts.
    const int top = static_cast<int>(toView(L, {380, y + 60}).y),
              foot = static_cast<int>(toView(L, {380, y - 60}).y);
    double sum = 0, weight = 0;
    for (int row = top; row < foot; ++row)
        if (near(shot.at(column, row), 188, 52, 103, 20)) {
            sum += row + 0.5;
            weight += 1;
        }
    ASSERT_GT(weight, 0) << "no line";
    EXPECT_NEAR(fromView(L, {double(column), sum / weight}).y, expected, 1.5);
}

// A line along the screen's bottom rows (the floor strip under the tray in the tall layout)
// shows in the pencil's colour: the canvas covers every place a finger can reach.
TEST_P(DrawingOffset, ALineAlongTheBottomEdgeShows) {
    const Layout L = GetParam();
    const double row = L.height - 12.0;  // view pixels, 12 above the bottom edge
    const Pt a = fromView(L, {60.0, row}), b = fromView(L, {L.width - 60.0, row});
    Script s = intoDrawing(L);
    s.drag(2.5, a, b, 0.4).shot(3.2, "edge.png");
    GameRun r = run(L, s, 3.3);
    ASSERT_EQ(r.status, 0) << r.errors;
    const Picture shot = Picture::load(r.path("edge.png"));
    ASSERT_GT(shot.width, 0);
    int coloured = 0;
    for (int x = 80; x < L.width - 80; ++x) coloured += near(shot.at(x, int(row)), 188, 52, 103, 20) ? 1 : 0;
    EXPECT_GT(coloured, (L.width - 160) * 9 / 10) << "of " << L.width - 160 << " pixels on the row";
}

// A stamp lands under the finger: the pixels it changed, against the same screen without it,
// have their middle where the stamp picture's painted middle is when centred on the finger.
// On the forehead in both layouts, and on the tall layout's floor strip.
TEST_P(DrawingOffset, AStampLandsUnderTheFinger) {
    const Layout L = GetParam();
    eng::Image art;
    ASSERT_TRUE(tc::test::loadBuiltPicture(TC_ASSET_DIR, "Drawing_stickers2.png", art));
    // The painted part's middle, from the picture's middle (design units, y up).
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (art.rgba[(static_cast<size_t>(y) * art.width + x) * 4 + 3] > 128) {
                minX = std::min(minX, double(x)), maxX = std::max(maxX, double(x) + 1);
                minY = std::min(minY, double(y)), maxY = std::max(maxY, double(y) + 1);
            }
    ASSERT_LT(minX, maxX);
    const Pt painted{(minX + maxX) / 2 - art.width / 2.0, art.height / 2.0 - (minY + maxY) / 2};
    std::vector<Pt> spots{{300, 700}};
    if (L.tall) spots.push_back({500, -110});
    auto script = [&](bool stamping) {
        Script s = intoDrawing(L);
        s.tap(2.3, tray(L, kStampButton.x, kStampButton.y)).tap(3.0, stampThumb(2)).tap(3.7, kCloseButton);
        double t = 4.3;
        if (stamping)
            for (const Pt& p : spots) s.tap(t += 0.4, p);
        s.shot(6.0, "stamps.png");
        return run(L, s, 6.1);
    };
    GameRun r = script(true), plain = script(false);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(plain.status, 0) << plain.errors;
    const Picture with = Picture::load(r.path("stamps.png")),
                  without = Picture::load(plain.path("stamps.png"));
    ASSERT_GT(with.width, 0);
    ASSERT_GT(without.width, 0);
    for (const Pt& p : spots) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Changed pixels within 120 units of the finger.
        const Pt lo = toView(L, {p.x - 120, p.y + 120}), hi = toView(L, {p.x + 120, p.y - 120});
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int y = std::max(0, int(lo.y)); y < std::min(with.height, int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x < std::min(with.width, int(hi.x)); ++x) {
                const uint8_t *a = with.at(x, y), *b = without.at(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 60) continue;
                x0 = std::min(x0, double(x)), x1 = std::max(x1, x + 1.0);
                y0 = std::min(y0, double(y)), y1 = std::max(y1, y + 1.0);
            }
        ASSERT_LT(x0, x1) << "no stamp";
        const Pt middle = fromView(L, {(x0 + x1) / 2, (y0 + y1) / 2});
        EXPECT_NEAR(middle.x, p.x + painted.x, 6.0);
        EXPECT_NEAR(middle.y, p.y + painted.y, 6.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawingOffset, ::testing::Values(kNormal, kTall),
                         [](const auto& p) { return std::string(p.param.name); });
