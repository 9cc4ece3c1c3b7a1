// Every screen a player meets, drawn with the renderer's savings as a windowed run draws it
// (pictures that cannot be seen skipped, opaque ones unblended, unchanged runs of pictures drawn
// from cached layers, over five frames in a row so that layers form) and drawn plainly (`--plain-render`:
// every picture as queued, blended), must give the same screenshots within 8-bit rounding: idle, and with a
// tool in the hand moving over the mouth (cached layers break up and form again around it). The pictures of
// the first pair that differ are kept in <build>/render-match/ to look at.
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

// Runs the script both ways and compares each named screenshot.
void expectSamePictures(const std::string& start, const std::string& script,
                        const std::vector<std::string>& shots) {
    RunOptions options;
    options.size = "384x512";  // a quarter of the pixels: the same savings, a quicker check
    options.start = start;
    const GameRun fast = runGame(script, options);
    options.extra = {"--plain-render"};
    const GameRun plain = runGame(script, options);
    EXPECT_EQ(fast.status, 0) << fast.errors;
    EXPECT_EQ(plain.status, 0) << plain.errors;
    for (const std::string& shot : shots) {
        SCOPED_TRACE(start + " " + shot);
        const eng::Image a = load(fast, shot), b = load(plain, shot);
        ASSERT_EQ(a.width, 384);
        ASSERT_EQ(a.height, 512);
        ASSERT_EQ(b.width, a.width);
        ASSERT_EQ(b.height, a.height);
        const Difference d = compare(a, b);
        EXPECT_EQ(d.above, 0u) << d.above << " pixels differ by more than " << kRounding << " (largest "
                               << d.largest << ")";
        if (d.above > 0) {
            const std::string keep = std::string(TC_BINARY_DIR) + "/render-match/";
            fs::create_directories(keep);
            fs::copy_file(fast.path(shot), keep + start + "-" + shot, fs::copy_options::overwrite_existing);
            fs::copy_file(plain.path(shot), keep + start + "-plain-" + shot,
                          fs::copy_options::overwrite_existing);
        }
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
