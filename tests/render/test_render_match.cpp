// Every screen a player meets, drawn with the renderer's savings as a windowed run draws it
// (pictures that cannot be seen skipped, opaque ones unblended, unchanged runs of pictures drawn
// from cached layers, over five frames in a row so that layers form) and drawn plainly (`--plain-render`:
// every picture as queued, blended), must give the same screenshots within 8-bit rounding: idle, and with a
// tool in the hand moving over the mouth (cached layers break up and form again around it). The same holds
// for a window larger than the art needs, where the scene is drawn at the art's size into a target of its
// own and shown magnified: drawn so with the savings and plainly, in both layouts; and what such a window
// shows is the scene at the target's size magnified by one filtered draw. The pictures of the first pair
// that differ are kept in <build>/render-match/ to look at.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameRun.h"
#include "RoomScript.h"
#include "SceneDirectory.h"
#include "eng/renderer/Texture2D.h"

using namespace tc::test;
namespace fs = std::filesystem;

namespace {

eng::Image load(const GameRun& run, const std::string& file) {
    std::ifstream in(run.path(file), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image img;
    if (!img.decodePng(bytes.data(), bytes.size())) img = {};
    return img;
}

struct Difference {
    int largest = 0;     // largest difference of one channel
    size_t above = 0;    // pixels with a channel more than kRounding apart
    size_t changed = 0;  // pixels not exactly equal
};
constexpr int kRounding = 3;

Difference compare(const eng::Image& a, const eng::Image& b) {
    Difference d;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(int{a.rgba[i + k]} - int{b.rgba[i + k]}));
        d.largest = std::max(d.largest, most);
        d.above += most > kRounding ? 1 : 0;
    }
    return d;
}

// A headless run draws only the frames it takes screenshots of: five in a row let the layers
// form (composed in the fourth, drawn from in the fifth). The lines for shots name1..name5.png
// from t on, one a frame.
constexpr int kShots = 5;
std::string shotsAt(double t, const std::string& name) {
    std::string lines;
    const long first = std::lround(t * 60.0);
    for (int k = 1; k <= kShots; ++k)  // half a frame early: delivered on frame first + k - 1
        lines += std::to_string((static_cast<double>(first + k - 1) - 0.5) / 60.0) + " screenshot " + name +
                 std::to_string(k) + ".png\n";
    return lines;
}

// How a pair of runs draws: the frame size, and each side's arguments.
struct Drawing {
    std::string size;
    std::vector<std::string> fast, plain;
};
// A quarter of the pixels: the same savings, a quicker check.
const Drawing kDirect{"384x512", {}, {"--plain-render"}};
// Larger than the art needs at half a pixel per design unit: drawn at 384 x 512 and magnified
// (1.5 times in the normal layout; 1.25 and 1.67 in the tall one), both sides the same way.
const Drawing kScaledNormal{"576x768", {"--scene-scale", "0.5"}, {"--plain-render", "--scene-scale", "0.5"}};
const Drawing kScaledTall{"480x854", {"--scene-scale", "0.5"}, {"--plain-render", "--scene-scale", "0.5"}};

void keepPair(const std::string& name, const GameRun& a, const GameRun& b, const std::string& shot) {
    const std::string keep = std::string(TC_BINARY_DIR) + "/render-match/";
    fs::create_directories(keep);
    fs::copy_file(a.path(shot), keep + name + "-" + shot, fs::copy_options::overwrite_existing);
    fs::copy_file(b.path(shot), keep + name + "-plain-" + shot, fs::copy_options::overwrite_existing);
}

// Runs the script both ways and compares each named screenshot.
void expectSamePictures(const std::string& start, const std::string& script,
                        const std::vector<std::string>& shots, const Drawing& drawing = kDirect) {
    RunOptions options;
    options.size = drawing.size;
    options.start = start;
    options.extra = drawing.fast;
    const GameRun fast = runGame(script, options);
    options.extra = drawing.plain;
    const GameRun plain = runGame(script, options);
    EXPECT_EQ(fast.status, 0) << fast.errors;
    EXPECT_EQ(plain.status, 0) << plain.errors;
    const auto x = drawing.size.find('x');
    const int w = std::stoi(drawing.size.substr(0, x)), h = std::stoi(drawing.size.substr(x + 1));
    for (const std::string& shot : shots) {
        SCOPED_TRACE(start + " " + drawing.size + " " + shot);
        const eng::Image a = load(fast, shot), b = load(plain, shot);
        ASSERT_EQ(a.width, w);
        ASSERT_EQ(a.height, h);
        ASSERT_EQ(b.width, a.width);
        ASSERT_EQ(b.height, a.height);
        const Difference d = compare(a, b);
        EXPECT_EQ(d.above, 0u) << d.above << " pixels differ by more than " << kRounding << " (largest "
                               << d.largest << ")";
        if (d.above > 0) keepPair(start + "-" + drawing.size, fast, plain, shot);
    }
}

}  // namespace

// The registry's screens that are neither a room nor the studio (they have scripts of their own
// below), but the splash, which moves on by itself: the title's rays and lights turn, patient
// selection idles, the hunt's germs wobble.
std::vector<std::string> idleScreens() {
    std::vector<std::string> out;
    for (const std::string& name : SceneDirectory::names()) {
        const auto rooms = SceneDirectory::rooms();
        const bool room =
            std::any_of(rooms.begin(), rooms.end(), [&](const auto& r) { return name == r.name; });
        if (!room && name != "SplashScreen" && name != "Teeth_Color") out.push_back(name);
    }
    return out;
}

class ScreenMatch : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenMatch, LooksTheSameDrawnEitherWay) {
    expectSamePictures(GetParam(), shotsAt(0.4, "idle") + "0.6 quit\n", {"idle4.png", "idle5.png"});
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenMatch, ::testing::ValuesIn(idleScreens()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(StudioMatch, LooksTheSameDrawnEitherWayIdleAndWithTheColourToolOnTheTeeth) {
    expectSamePictures("Teeth_Color",
                       shotsAt(0.3, "idle") +
                           "0.5 down 80 439.5\n0.6 move 125 300\n0.7 move 165 260\n0.8 move 180 250\n" +
                           shotsAt(1.0, "tool") + "1.2 quit\n",
                       {"idle4.png", "idle5.png", "tool4.png", "tool5.png"});
}

using Room = SceneDirectory::Room;

void PrintTo(const Room& room, std::ostream* os) {
    *os << room.name;
}

class RoomMatch : public ::testing::TestWithParam<Room> {};

// Idle, then tool 2 taken from the tray and slid into the mouth: the layers round it break up
// and form again.
TEST_P(RoomMatch, LooksTheSameDrawnEitherWayIdleAndWithAToolInHand) {
    RoomScript s(GetParam().table(), RoomLayout{384, 512});
    s.wait(0.2);
    for (int k = 1; k <= kShots; ++k) s.screenshot("idle" + std::to_string(k) + ".png");
    s.lampOn().pick(2).slide(s.thumb(2), {380, 540}, 0.3).wait(0.1);
    for (int k = 1; k <= kShots; ++k) s.screenshot("tool" + std::to_string(k) + ".png");
    expectSamePictures(GetParam().name, s.text(), {"idle4.png", "idle5.png", "tool4.png", "tool5.png"});
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomMatch, ::testing::ValuesIn(SceneDirectory::rooms()),
                         [](const ::testing::TestParamInfo<Room>& p) { return std::string(p.param.name); });

// A window larger than the art needs, in both layouts: the title idling, the hunt's germs
// wobbling, the studio with the colour tool on the teeth and the first room with a tool in hand, drawn
// at the art's size (half a pixel per unit here) with the savings and plainly.
class ScaledMatch : public ::testing::TestWithParam<const Drawing*> {};

TEST_P(ScaledMatch, LooksTheSameDrawnEitherWayAtTheArtsSizeAndMagnified) {
    const Drawing& d = *GetParam();
    const auto x = d.size.find('x');
    const int w = std::stoi(d.size.substr(0, x)), h = std::stoi(d.size.substr(x + 1));
    // Points of the 384 x 512 scripts above, in this frame's pixels.
    const auto at = [&](double px, double py) {
        return std::to_string(px * w / 384.0) + " " + std::to_string(py * h / 512.0);
    };
    const std::string idle = shotsAt(0.4, "idle") + "0.6 quit\n";
    for (const char* screen : {"MainScreen", "Find_View"})
        expectSamePictures(screen, idle, {"idle4.png", "idle5.png"}, d);
    expectSamePictures("Teeth_Color",
                       shotsAt(0.3, "idle") + "0.5 down " + at(80, 439.5) + "\n0.6 move " + at(125, 300) +
                           "\n0.7 move " + at(165, 260) + "\n0.8 move " + at(180, 250) + "\n" +
                           shotsAt(1.0, "tool") + "1.2 quit\n",
                       {"idle4.png", "idle5.png", "tool4.png", "tool5.png"}, d);
    const Room& room = SceneDirectory::rooms().front();
    RoomScript s(room.table(), RoomLayout{w, h});
    s.wait(0.2);
    for (int k = 1; k <= kShots; ++k) s.screenshot("idle" + std::to_string(k) + ".png");
    s.lampOn().pick(2).slide(s.thumb(2), {w * 380.0f / 384.0f, h * 540.0f / 512.0f}, 0.3).wait(0.1);
    for (int k = 1; k <= kShots; ++k) s.screenshot("tool" + std::to_string(k) + ".png");
    expectSamePictures(room.name, s.text(), {"idle4.png", "idle5.png", "tool4.png", "tool5.png"}, d);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScaledMatch, ::testing::Values(&kScaledNormal, &kScaledTall),
                         [](const ::testing::TestParamInfo<const Drawing*>& p) {
                             return std::string(p.param == &kScaledTall ? "tall" : "normal");
                         });

namespace {

// An image magnified to w x h as GL's linear filter samples it: each pixel's centre mapped onto
// the image, the four texels round it weighted by distance, clamped at the edges.
eng::Image magnified(const eng::Image& img, int w, int h) {
    eng::Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    const auto texel = [&](int tx, int ty, int k) {
        tx = std::clamp(tx, 0, img.width - 1);
        ty = std::clamp(ty, 0, img.height - 1);
        return static_cast<double>(img.rgba[(static_cast<size_t>(ty) * img.width + tx) * 4 + k]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) * img.width / w - 0.5, v = (y + 0.5) * img.height / h - 0.5;
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const double fu = u - u0, fv = v - v0;
            for (int k = 0; k < 4; ++k) {
                const double top = texel(u0, v0, k) * (1 - fu) + texel(u0 + 1, v0, k) * fu;
                const double bottom = texel(u0, v0 + 1, k) * (1 - fu) + texel(u0 + 1, v0 + 1, k) * fu;
                out.rgba[(static_cast<size_t>(y) * w + x) * 4 + k] =
                    static_cast<uint8_t>(std::lround(top * (1 - fv) + bottom * fv));
            }
        }
    return out;
}

}  // namespace

// What a window twice the target's size shows is the scene drawn at the target's size (as a
// window of that size draws it) magnified over every pixel by a linear filter; drawn at the
// window's own size it is another, sharper picture, so the comparison tells the two apart; and
// the store's setting turns the drawing at the target's size off.
TEST(ScaledDrawing, TheWindowShowsTheSceneDrawnAtTheTargetsSizeMagnified) {
    const std::string script = "0.5 screenshot a.png\n0.6 quit\n";
    for (const char* screen : {"MainScreen", "Teeth_Color"}) {
        SCOPED_TRACE(screen);
        RunOptions options;
        options.start = screen;
        options.size = "384x512";
        options.extra = {"--plain-render"};
        const GameRun small = runGame(script, options);
        options.size = "768x1024";
        options.extra = {"--plain-render", "--scene-scale", "0.5"};
        const GameRun scaled = runGame(script, options);
        options.extra = {"--plain-render"};
        const GameRun whole = runGame(script, options);
        ASSERT_EQ(small.status, 0) << small.errors;
        ASSERT_EQ(scaled.status, 0) << scaled.errors;
        ASSERT_EQ(whole.status, 0) << whole.errors;
        const eng::Image expected = magnified(load(small, "a.png"), 768, 1024);
        const eng::Image shown = load(scaled, "a.png");
        ASSERT_EQ(shown.width, 768);
        ASSERT_EQ(shown.height, 1024);
        const Difference d = compare(shown, expected);
        EXPECT_EQ(d.above, 0u) << d.above << " pixels differ by more than " << kRounding << " (largest "
                               << d.largest << ")";
        if (d.above > 0) keepPair(std::string(screen) + "-magnified", scaled, small, "a.png");
        EXPECT_GT(compare(load(whole, "a.png"), expected).above, 1000u);
        // The store's setting draws at the window's own size whatever the scale asked for.
        options.extra = {"--plain-render", "--scene-scale", "0.5"};
        options.prepare = [](const std::string& dir) {
            fs::create_directories(dir + "/data");
            std::ofstream(dir + "/data/UserDefault.json") << R"({"drawAtArtSize": false})";
        };
        const GameRun turnedOff = runGame(script, options);
        ASSERT_EQ(turnedOff.status, 0) << turnedOff.errors;
        EXPECT_EQ(compare(load(turnedOff, "a.png"), load(whole, "a.png")).above, 0u);
    }
}

// The photo keeps its full quality: the studio draws it at the art's own size whatever size the
// window is drawn at, so the saved picture is the same, byte for byte, either way.
TEST(ScaledDrawing, TheSavedPhotoIsTheSameWhicheverSizeTheWindowIsDrawnAt) {
    // The next page, the camera, the save (view pixels of a 576 x 768 window).
    const std::string script = "0.5 tap 540 41\n4 tap 288 588\n7 tap 288 659\n8 quit\n";
    RunOptions options;
    options.start = "Teeth_Color";
    options.size = "576x768";
    options.extra = {"--scene-scale", "0.5"};
    const GameRun scaled = runGame(script, options);
    options.extra = {"--scene-scale", "0"};
    const GameRun whole = runGame(script, options);
    ASSERT_EQ(scaled.status, 0) << scaled.errors;
    ASSERT_EQ(whole.status, 0) << whole.errors;
    const auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string a = bytes(scaled.path("data/Image_Save.png")),
                      b = bytes(whole.path("data/Image_Save.png"));
    ASSERT_GT(a.size(), 1000u) << "no photo saved";
    EXPECT_TRUE(a == b) << "the photos differ";
    eng::Image photo;
    ASSERT_TRUE(photo.decodePng(a.data(), a.size()));
    EXPECT_EQ(photo.width, 768);
    EXPECT_EQ(photo.height, 1024);
}
