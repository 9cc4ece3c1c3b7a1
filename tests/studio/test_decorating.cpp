// Decorating the teeth as a player does it: the gates around the pickers and Next, the busy
// lock after a selection, a colour that sticks until another is picked, stickers, and the
// dragged tools (the line they cannot rise above, the way home).
#include <gtest/gtest.h>

#include "StudioRun.h"

using namespace studio;

namespace {

// Buttons and thumbs in the studio's space (picker thumbs: the pickers open at the origin).
constexpr Pt kColorButton{130, 450}, kStickerButton{630, 450};
constexpr Pt kColorToolHome{160, 145}, kStickerToolHome{600, 145};
constexpr Pt kCloseButton{665, 805};  // from the popup and close pictures' sizes
Pt thumb(int n) {
    const double xs[3] = {206, 391, 574}, ys[3] = {652, 522, 387};
    return {xs[(n - 1) % 3], ys[(n - 1) / 3]};
}
Pt next(const Layout& l) {
    return l.tall ? Pt{710, 960 + l.P()} : Pt{720, 970};
}

// Where the finger must be for the colour tool (tip 80 right, 225 up) or the sticker tool
// (tip 80 left, 225 up) to work on a tooth mark.
Pt colourFinger(Pt mark) {
    return {mark.x - 80, mark.y - 225};
}
Pt stickerFinger(Pt mark) {
    return {mark.x + 80, mark.y - 225};
}
constexpr Pt kUpper1{207.29, 578.59}, kLower5{413.45, 452.3};

double num(const json* n, const char* key) {
    return n ? (*n)[key].get<double>() : -1e9;
}

class Decorating : public ::testing::TestWithParam<Layout> {};

}  // namespace

TEST_P(Decorating, NextAnswersOnlyWhenNoPickerIsOpenOrFading) {
    const Layout L = GetParam();
    Script s(L);
    s.tap(0.5, tray(L, kColorButton.x, kColorButton.y))
        .tap(0.6, next(L))  // the picker is fading in
        .tap(1.2, next(L))  // open
        .dump(1.3, "open.json")
        .tap(1.5, kCloseButton)
        .tap(1.6, next(L))  // fading out
        .dump(2.3, "closed.json")
        .tap(2.5, next(L))
        .dump(3.5, "photo.json");
    GameRun r = run(L, s, 3.6);
    ASSERT_EQ(r.status, 0) << r.errors;
    const double nextScale = L.tall ? 1.0 : 0.8;
    for (const char* file : {"open.json", "closed.json"}) {
        SCOPED_TRACE(file);
        const json d = r.dump(file);
        EXPECT_FLOAT_EQ(static_cast<float>(num(named(d, "nextButton"), "scaleX")),
                        static_cast<float>(nextScale));
        EXPECT_EQ(num(named(d, "nextButton"), "actions"), 0);
        EXPECT_EQ(num(named(d, "cameraButton"), "y"), -300 - L.P());
    }
    EXPECT_EQ(num(named(r.dump("open.json"), "teethColorPicker"), "scaleX"), 1.0);
    EXPECT_EQ(num(named(r.dump("closed.json"), "teethColorPicker"), "scaleX"), 0.0);
    // Only the button, the close button and the last Next made a sound.
    EXPECT_EQ(r.effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3", "tap.mp3"}));

    // The photo stage: the tray's tools gone sideways, the camera up, the drawing button in.
    const json d = r.dump("photo.json");
    EXPECT_EQ(num(named(d, "nextButton"), "scaleX"), 0.0);
    EXPECT_DOUBLE_EQ(num(named(d, "cameraButton"), "x"), 384);
    EXPECT_NEAR(num(named(d, "cameraButton"), "y"), 240, 1e-3);
    EXPECT_NEAR(num(named(d, "magicCameraButton"), "x"), 700, 1e-3);
    EXPECT_NEAR(num(named(d, "colorTool"), "x"), -300, 1e-3);
    EXPECT_NEAR(num(named(d, "teethColorButton"), "x"), -300, 1e-3);
    EXPECT_NEAR(num(named(d, "stickerTool"), "x"), 900, 1e-3);
    EXPECT_NEAR(num(named(d, "teethStickerButton"), "x"), 900, 1e-3);
    EXPECT_FLOAT_EQ(static_cast<float>(num(named(d, "drawModeButton"), "scaleX")),
                    static_cast<float>(nextScale));
}

TEST_P(Decorating, ColourToolStopsRisingAtTheLineAndATapSendsItHomeAtOnce) {
    const Layout L = GetParam();
    const double line = 878 - L.P();
    const double trayY = L.tall ? -170 : 0;
    Script s(L);
    s.down(0.5, tray(L, kColorToolHome.x, kColorToolHome.y))
        .move(0.6, {300, line - 10})
        .move(0.7, {420, line + 60})  // above the line: only sideways
        .dump(0.75, "held.json")
        .up(0.8, {420, line + 60})
        .down(2.0, tray(L, kColorToolHome.x, kColorToolHome.y))
        .dump(2.0, "tapped.json")
        .up(2.05, tray(L, kColorToolHome.x, kColorToolHome.y))
        .dump(2.1, "home.json");
    GameRun r = run(L, s, 2.2);
    ASSERT_EQ(r.status, 0) << r.errors;
    const json held = r.dump("held.json");
    EXPECT_NEAR(num(named(held, "colorTool"), "x"), 420, 0.01);
    EXPECT_NEAR(num(named(held, "colorTool"), "y"), line - 10 - trayY, 0.01);
    EXPECT_EQ(num(named(held, "colorTool"), "z"), 10);
    EXPECT_NEAR(num(named(held, "toolTip"), "x"), 500, 0.01);
    EXPECT_NEAR(num(named(held, "toolTip"), "y"), line - 10 + 225, 0.01);
    EXPECT_EQ(num(named(r.dump("tapped.json"), "colorTool"), "z"), 10);
    // Released without a move: home in no time, back under the buttons.
    const json home = r.dump("home.json");
    const json* tool = named(home, "colorTool");
    EXPECT_NEAR(num(tool, "x"), kColorToolHome.x, 1e-4);
    EXPECT_NEAR(num(tool, "y"), kColorToolHome.y, 1e-4);
    EXPECT_EQ(num(tool, "z"), 1);
    EXPECT_EQ(num(tool, "actions"), 0);
}

// One straight sweep of the colour tool along a row, one move a frame (17 units apart, or 70 for a
// quick flick that jumps over whole teeth between events), colours every tooth of that row and
// none of the other.
TEST_P(Decorating, OneSweepAlongARowColoursTheWholeRow) {
    const Layout L = GetParam();
    struct Row {
        const char* name;
        const char* other;
        double y;
        size_t teeth;
    };
    const Row rows[] = {{"upperTooth", "lowerTooth", 600, 9}, {"lowerTooth", "upperTooth", 476, 8}};
    for (const Row& row : rows)
        for (const int frames : {24, 6}) {
            SCOPED_TRACE(std::string(row.name) + " in " + std::to_string(frames) + " moves");
            Script s(L);
            const Pt from = colourFinger({170, row.y}), to = colourFinger({590, row.y});
            s.down(0.5, tray(L, kColorToolHome.x, kColorToolHome.y)).move(0.6, from);
            for (int i = 1; i <= frames; ++i) {
                const double f = static_cast<double>(i) / frames;
                s.move(0.6 + i / 60.0, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            }
            s.up(1.1, to).dump(1.2, "swept.json");
            GameRun r = run(L, s, 1.3);
            ASSERT_EQ(r.status, 0) << r.errors;
            const json d = r.dump("swept.json");
            const std::vector<const json*> swept = allNamed(d, row.name);
            ASSERT_EQ(swept.size(), row.teeth);
            for (size_t i = 0; i < swept.size(); ++i) {
                EXPECT_EQ((*swept[i])["tag"], 1) << i + 1;
                EXPECT_EQ((*swept[i])["color"], json::array({220, 12, 29})) << i + 1;
            }
            for (const json* t : allNamed(d, row.other)) {
                EXPECT_NE((*t)["tag"], 1);
                EXPECT_EQ((*t)["color"], json::array({255, 255, 255}));
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Decorating, ::testing::Values(kNormal, kTall),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DecoratingNormal, SecondThumbTapOrCloseTapWithinTheBusyLockIsIgnored) {
    Script s(kNormal);
    s.tap(0.5, kColorButton)
        .tap(1.2, thumb(3))
        .tap(1.4, thumb(6))      // 0.15 s after the selection: lost
        .tap(1.5, kCloseButton)  // lost too
        .dump(1.8, "first.json")
        .tap(2.0, thumb(8))
        .dump(2.6, "second.json");
    GameRun r = run(kNormal, s, 2.7);
    ASSERT_EQ(r.status, 0) << r.errors;
    const json first = r.dump("first.json");
    EXPECT_EQ((*named(first, "colorToolPaint"))["color"], json::array({252, 202, 28}));
    EXPECT_NEAR(num(named(first, "teethColorPicker/highlight"), "x"), thumb(3).x - 5, 1e-4);
    EXPECT_EQ(num(named(first, "teethColorPicker"), "scaleX"), 1.0) << "the close tap was taken";
    const json second = r.dump("second.json");
    EXPECT_EQ((*named(second, "colorToolPaint"))["color"], json::array({108, 0, 255}));
    EXPECT_NEAR(num(named(second, "teethColorPicker/highlight"), "x"), thumb(8).x - 5, 1e-4);
    EXPECT_NEAR(num(named(second, "teethColorPicker/highlight"), "y"), thumb(8).y, 1e-4);
    EXPECT_EQ(r.effects().size(), 3u);  // the button, thumb 3, thumb 8
}

TEST(DecoratingNormal, ToothKeepsItsColourUntilAnotherIsPickedAndPaintedOver) {
    Script s(kNormal);
    s.drag(0.5, kColorToolHome, colourFinger(kUpper1), 0.5)
        .dump(1.3, "red.json")
        .tap(1.5, kColorButton)
        .tap(2.2, thumb(4))
        .tap(2.9, kCloseButton)
        .dump(3.5, "picked.json")
        .drag(4.0, kColorToolHome, colourFinger(kUpper1), 0.5)
        .dump(5.0, "green.json");
    GameRun r = run(kNormal, s, 5.1);
    ASSERT_EQ(r.status, 0) << r.errors;
    auto upper1 = [](const json& d) { return allNamed(d, "upperTooth").at(0); };
    const json red = r.dump("red.json");
    EXPECT_EQ((*upper1(red))["tag"], 1);
    EXPECT_EQ((*upper1(red))["color"], json::array({220, 12, 29}));
    // Teeth the tool never came near stay white.
    EXPECT_EQ((*allNamed(red, "upperTooth").at(8))["color"], json::array({255, 255, 255}));
    // A new colour makes every tooth paintable again, without changing any tint.
    const json picked = r.dump("picked.json");
    for (const char* row : {"upperTooth", "lowerTooth"})
        for (const json* t : allNamed(picked, row)) EXPECT_EQ((*t)["tag"], 0);
    EXPECT_EQ((*upper1(picked))["color"], json::array({220, 12, 29}));
    const json green = r.dump("green.json");
    EXPECT_EQ((*upper1(green))["tag"], 1);
    EXPECT_EQ((*upper1(green))["color"], json::array({85, 255, 28}));
}

TEST(DecoratingNormal, StickerGoesOnOnceUntilAnotherStickerIsPicked) {
    Script s(kNormal);
    s.tap(0.5, kStickerButton)
        .tap(1.2, thumb(3))
        .tap(1.9, kCloseButton)
        .drag(2.5, kStickerToolHome, stickerFinger(kLower5), 0.5)
        .dump(3.5, "three.json")
        .tap(3.6, kStickerButton)
        .tap(4.3, thumb(7))
        .tap(5.0, kCloseButton)
        .dump(5.6, "picked.json")
        .drag(6.0, kStickerToolHome, stickerFinger(kLower5), 0.5)
        .dump(7.0, "seven.json");
    GameRun r = run(kNormal, s, 7.1);
    ASSERT_EQ(r.status, 0) << r.errors;
    auto lower5 = [](const json& d, const char* what) { return allNamed(d, what).at(4); };
    const json three = r.dump("three.json");
    EXPECT_EQ((*lower5(three, "lowerTooth"))["opacity"], 254);
    EXPECT_EQ((*lower5(three, "lowerToothSticker"))["visible"], true);
    EXPECT_EQ((*lower5(three, "lowerToothSticker"))["image"], "Teeth_Stickers_thumb_3.png");
    EXPECT_EQ((*allNamed(three, "lowerToothSticker").at(0))["visible"], false);
    const json picked = r.dump("picked.json");
    EXPECT_EQ((*lower5(picked, "lowerTooth"))["opacity"], 255);
    EXPECT_EQ((*lower5(picked, "lowerToothSticker"))["image"], "Teeth_Stickers_thumb_3.png");
    EXPECT_EQ((*lower5(r.dump("seven.json"), "lowerToothSticker"))["image"], "Teeth_Stickers_thumb_7.png");
}

TEST(DecoratingNormal, HappyVoiceBelongsToThePatientAndTheBackKeyLeavesForPatientSelection) {
    // The colour tool's tip over every upper tooth, then every lower one: 17 teeth coloured,
    // each with a one-in-seven chance of a happy voice.
    const Pt upper[9] = {{207.29, 578.59}, {234.75, 598.06}, {273.18, 611.53},
                         {320.1, 619.02},  {371.52, 620.52}, {425.43, 619.02},
                         {478.84, 609.54}, {525.77, 596.56}, {556.22, 586.07}};
    const Pt lower[8] = {{226.26, 492.23}, {258.71, 476.26}, {305.13, 459.28}, {358.54, 451.3},
                         {413.45, 452.3},  {470.86, 459.78}, {516.28, 476.26}, {551.72, 494.23}};
    struct Case {
        int patient;
        const char* voice;
        const char* other;
    };
    for (const Case c : {Case{1, "b_happy_", "g_happy_"}, Case{3, "g_happy_", "b_happy_"}}) {
        SCOPED_TRACE(c.patient);
        Script s(kNormal);
        double t = 0.5;
        s.down(t, kColorToolHome);
        for (const Pt& m : upper) s.move(t += 0.05, colourFinger(m));
        for (const Pt& m : lower) s.move(t += 0.05, colourFinger(m));
        t += 0.05;
        s.up(t, colourFinger(lower[7])).dump(t + 0.1, "teeth.json").raw(t + 2, "key back");
        GameRun r = run(kNormal, s, t + 2.2, c.patient);
        ASSERT_EQ(r.status, 0) << r.errors;
        const json d = r.dump("teeth.json");
        for (const char* row : {"upperTooth", "lowerTooth"})
            for (const json* tooth : allNamed(d, row))
                EXPECT_EQ((*tooth)["color"], json::array({220, 12, 29}));
        int voices = 0;
        for (const std::string& e : r.effects()) {
            EXPECT_EQ(e.find(c.other), std::string::npos) << e;
            voices += e.rfind(c.voice, 0) == 0;
        }
        EXPECT_GT(voices, 0) << "no happy voice in 17 teeth with this seed";
        // The back key: the ad, silence, the button sound, patient selection.
        std::vector<std::string> tail;
        for (const json& e : r.events) {
            const std::string ev = e["ev"];
            if (ev == "host") tail.push_back(e["method"]);
            if (ev == "effects_stop_all") tail.push_back(ev);
            if (ev == "scene") tail.push_back(e["name"]);
        }
        EXPECT_EQ(tail, (std::vector<std::string>{"SplashScreen", "Teeth_Color", "showFullAd",
                                                  "effects_stop_all", "LevelScreen"}));
        EXPECT_EQ(r.effects().back(), "tap.mp3");
    }
}
