// One child's visit from launch to the decoration studio, by script: the splash moves on, Play
// (with an ad request), the centre patient, a room skipped to its finishing toothbrush, the
// toothbrush carried to the mouth (a white fade into the germ hunt), Next (another ad), the studio.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GameRun.h"

using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;

namespace {

struct Layout {
    const char* size;
    float w, h;     // frame pixels
    float top;      // Iphone_Pos: elements pinned to the top edge sit this much higher
    bool squeezed;  // the scene layers are squeezed to 0.75 about their centre

    // View pixels of a design point placed in a scene layer.
    std::string at(float x, float y, bool pinned = false) const {
        float yy = y + (pinned ? top : 0);
        if (squeezed) yy = 512 + (yy - 512) * 0.75f;
        std::ostringstream out;
        out << std::lround(x * w / 768) << ' ' << std::lround((1024 - yy) * h / 1024);
        return out.str();
    }
};

std::string script(const Layout& l) {
    // The title screen is not squeezed for its Play button's position, the patient row neither.
    const Layout flat{l.size, l.w, l.h, 0, l.squeezed};
    std::ostringstream s;
    s << "2 tap " << flat.at(154.88f, 247.93f - (l.squeezed ? 120.0f : 0.0f)) << "\n"  // Play
      << "3.5 tap " << flat.at(384, 612) << "\n"                                       // the centre patient
      << "5 tap " << l.at(720, 970, true) << "\n"  // the room's next button
      << "6 down " << l.at(60, 250) << "\n";       // the toothbrush
    // Carried to its ring at the mouth: its head is drawn 20 left of and 85 below the finger.
    const float fx = 377.01f + 20, fy = 545 + 85;
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10;
        s << 6 + 0.05 * i << " move " << l.at(60 + (fx - 60) * t, 250 + (fy - 250) * t) << "\n";
    }
    s << "6.7 up " << l.at(fx, fy) << "\n"
      << "7.5 dump hunt.json\n"
      << "8 tap " << l.at(720, 970, true) << "\n"  // the germ hunt's Next, before anything is treated
      << "9 dump studio.json\n9 screenshot studio.png\n9.1 quit\n";
    return s.str();
}

}  // namespace

TEST(Playthrough, FromTheSplashToTheStudioInBothLayouts) {
    const Layout layouts[] = {{"768x1024", 768, 1024, 0, false}, {"640x1136", 640, 1136, 167, true}};
    for (const Layout& l : layouts) {
        tc::test::RunOptions options;
        options.size = l.size;
        options.seed = 11;
        GameRun run = runGame(script(l), options);
        ASSERT_EQ(run.status, 0) << l.size << run.errors;
        const std::vector<std::string> scenes = run.scenes();
        ASSERT_EQ(scenes.size(), 6u) << l.size << "\n" << run.errors;
        EXPECT_EQ(scenes[0], "SplashScreen");
        EXPECT_EQ(scenes[1], "MainScreen");
        EXPECT_EQ(scenes[2], "LevelScreen");
        EXPECT_EQ(scenes[3].rfind("PlayArea", 0), 0u) << scenes[3];
        EXPECT_EQ(scenes[4], "Find_View");
        EXPECT_EQ(scenes[5], "Teeth_Color");
        // The hand-over to the hunt fades through white; the others are immediate.
        for (const json& e : run.eventsOf("scene"))
            EXPECT_EQ(e["transition"], e["name"] == "Find_View" ? "fade" : "none") << e.dump();
        // Ads: on Play and on leaving the hunt, nowhere else.
        const auto host = run.eventsOf("host");
        ASSERT_EQ(host.size(), 2u) << l.size;
        for (const json& h : host) EXPECT_EQ(h["method"], "showFullAd");
        EXPECT_EQ(run.dump("hunt.json")["children"][0]["type"], "Find_View");
        EXPECT_EQ(run.dump("studio.json")["children"][0]["type"], "Teeth_Color");
        // The music started once at launch and was never stopped.
        EXPECT_EQ(run.eventsOf("music").size(), 1u);
    }
}
