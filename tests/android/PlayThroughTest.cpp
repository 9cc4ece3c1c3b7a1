// A child's visit on the phone, played from a real JVM through the library's entries by the
// Java stand-in of the activity (the app's own renderer on a GL thread with an EGL context,
// touches from another thread, pause and resume as the activity queues them, a virtual 60 Hz
// clock), next to the desktop's headless run of the same script and seed: the same events at
// the same times, the same pictures within a small tolerance, and after the GL context was
// taken away (in the background, and once without warning) the same pictures again.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>

#include "PhoneHost.h"
#include "SideBySide.h"
#include "eng/platform/Director.h"

// In the helpers' namespace: the view, the seed and the conversions are theirs.
namespace playtest {
namespace {

using PhonePlayThrough = SideBySide;

// Splash, title screen, Play, the centre patient, the room's lamp and shower, Next, the
// toothbrush into the mouth (the germ hunt), Next (the studio), a pencil line, the background
// and back, the back key (patient selection).
std::string script() {
    std::ostringstream s;
    s << "1.0 screenshot splash.png\n"
      << "2 tap " << at(154.88, 247.93) << "\n"  // Play
      << "3.0 screenshot level.png\n"
      << "3.5 tap " << at(384, 612) << "\n"                                // the centre patient: a room
      << "4.3 tap " << at(384, 800) << "\n"                                // the lamp
      << "5.0 drag " << at(70, 190) << ' ' << at(386, 493.23) << " 0.5\n"  // the shower onto the water
      << "5.5 screenshot shower.png\n"
      << "5.6 up " << at(386, 493.23) << "\n"
      << "5.9 screenshot room.png\n"
      << "6.5 tap " << at(720, 970) << "\n"                                // Next: the toothbrush
      << "7.5 drag " << at(60, 250) << ' ' << at(397.01, 630) << " 0.3\n"  // its head on the ring
      << "8.5 screenshot hunt.png\n"
      << "9 tap " << at(720, 970) << "\n"   // Next: the studio
      << "10 tap " << at(720, 970) << "\n"  // the studio's tray
      << "11 tap " << at(690, 970) << "\n"  // drawing mode
      << "12 drag " << at(300, 860) << ' ' << at(460, 860) << " 0.3\n"
      << "12.5 screenshot drawn.png\n"
      << "12.6 background\n"
      << "13.2 foreground\n"
      << "13.4 screenshot restored.png\n"
      << "13.6 key back\n"
      << "14.0 screenshot chosen.png\n"
      << "14.1 quit\n";
    return s.str();
}

TEST_F(PhonePlayThrough, PlaysLikeTheDesktopThroughPausesAndLostContexts) {
    // The phone also loses its context: once without warning in the room, once in the
    // background (a new one comes with the foreground); and the host asks for a frame while in
    // the background, which must not run.
    const std::vector<playtest::PhoneOnly> phoneOnly = {
        {frameOf(5.8), "replace-context"},
        {frameOf(12.6), "lose-context"},
        {frameOf(12.9), "stray-frame"},
    };
    ASSERT_NO_FATAL_FAILURE(playOnDesktop(script(), phoneOnly, {}, "phone"));
    std::filesystem::create_directories(outDir + "/data");
    const std::string problems = playtest::runPlan(env, plan, outDir, kWidth, kHeight, kSeed, "");
    EXPECT_EQ(problems, "");

    // The same events at the same times: scenes, sounds, volumes, the loop, the host's services.
    const std::vector<tc::test::json> phone = playtest::phoneEvents();
    EXPECT_EQ(dumpEvents(phone), dumpEvents(desk.events));
    const std::vector<std::string> scenes = desk.scenes();
    ASSERT_EQ(scenes.size(), 7u) << dumpEvents(desk.events);
    EXPECT_EQ(scenes[3].rfind("PlayArea", 0), 0u);
    EXPECT_EQ(scenes[6], "LevelScreen");
    // The shower was used: its looping sound started and stopped.
    bool shower = false;
    for (const auto& e : desk.eventsOf("effect")) shower = shower || e["file"] == "Sfxlab_shower.mp3";
    EXPECT_TRUE(shower) << dumpEvents(desk.events);
    // In the background the music and the effects paused, and no frame ran.
    std::vector<std::string> order;
    for (const auto& e : phone) {
        const std::string ev = e["ev"];
        if (ev == "loop" || ev == "music_pause" || ev == "music_resume" || ev == "effects_pause_all" ||
            ev == "effects_resume_all")
            order.push_back(ev + (ev == "loop" ? (e["running"].get<bool>() ? "+" : "-") : ""));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"loop-", "music_pause", "effects_pause_all", "loop+",
                                               "music_resume", "effects_resume_all"}));
    const int64_t pausedFrames = frameOf(13.2) - frameOf(12.6);
    EXPECT_EQ(phone::PhoneHost::instance().framesRun(),
              static_cast<uint64_t>(frameOf(14.1) + 1 - pausedFrames));

    // The same pictures: every screenshot within a small tolerance of the desktop's.
    expectSamePictures({"splash.png", "level.png", "shower.png", "room.png", "hunt.png", "drawn.png",
                        "restored.png", "chosen.png"});
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

}  // namespace
}  // namespace playtest
