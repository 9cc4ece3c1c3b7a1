// The shipped app played as the platform runs it: the real HostActivity, GameSurfaceView (fed
// MotionEvents), GameRenderer and TiltForwarder on stand-in Android classes (java/device: the UI
// thread, the view's own GL thread, the lifecycle in the platform's order, the back key as the
// API level routes it, a sensor or none), driven by java/app/.../AppDriver.java, next to the
// desktop's headless run of the same script and seed: the same events at the same times and the
// same pictures, through a cancelled touch, a pause, the activity finished and a new one
// launched, configuration changes and the back key. Built twice: for a current phone without an
// accelerometer (API 36: the back callback) and for an old one with one (API 28: key events,
// the screen turned), each its own process, as a process starts one JVM.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "PhoneHost.h"
#include "SideBySide.h"
#include "eng/platform/Application.h"
#include "eng/platform/Director.h"

// In the helpers' namespace: the view, the seed and the conversions are theirs.
namespace playtest {
namespace {

using AppPlay = SideBySide;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AppRun {
    std::string problems;
    std::string requests;
    std::vector<tc::test::json> events;  // the game's, up to the end of the plan
    int activities = 0;
    int sensorListeners = -1;
};

std::string javaString(JNIEnv* env, jstring s) {
    if (!s) return "";
    const char* c = env->GetStringUTFChars(s, nullptr);
    std::string out = c ? c : "";
    if (c) env->ReleaseStringUTFChars(s, c);
    return out;
}

AppRun runApp(JNIEnv* env, const std::string& plan, const std::string& outDir, const std::string& start,
              bool sensor, int rotation, int screenWidth = kWidth, int screenHeight = kHeight) {
    AppRun r;
    r.problems = "the driver could not be called";
    env->PushLocalFrame(32);
    jclass cls = env->FindClass("com/toothclinic/test/AppDriver");
    jmethodID run =
        cls ? env->GetStaticMethodID(cls, "run",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIILjava/lang/"
                                     "String;Ljava/lang/String;ZI)Ljava/lang/String;")
            : nullptr;
    if (run) {
        const std::string manifest = readAll(TC_APP_MANIFEST);
        auto* text = static_cast<jstring>(env->CallStaticObjectMethod(
            cls, run, env->NewStringUTF(plan.c_str()), env->NewStringUTF(outDir.c_str()),
            env->NewStringUTF(TC_ASSET_DIR), screenWidth, screenHeight, static_cast<jint>(kSeed),
            env->NewStringUTF(start.c_str()), env->NewStringUTF(manifest.c_str()),
            sensor ? JNI_TRUE : JNI_FALSE, static_cast<jint>(rotation)));
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            r.problems = "the driver threw";
        } else {
            r.problems = javaString(env, text);
        }
        env->ExceptionClear();
        // What the game did up to the plan's end, taken before the app closes as the run ends.
        r.events = playtest::phoneEvents();
        jmethodID requests = env->GetStaticMethodID(cls, "requests", "()Ljava/lang/String;");
        auto* said = requests ? static_cast<jstring>(env->CallStaticObjectMethod(cls, requests)) : nullptr;
        if (!env->ExceptionCheck()) r.requests = javaString(env, said);
        env->ExceptionClear();
        jmethodID made = env->GetStaticMethodID(cls, "activitiesMade", "()I");
        if (made) r.activities = env->CallStaticIntMethod(cls, made);
        env->ExceptionClear();
        jmethodID listeners = env->GetStaticMethodID(cls, "sensorListeners", "()I");
        if (listeners) r.sensorListeners = env->CallStaticIntMethod(cls, listeners);
        env->ExceptionClear();
        jmethodID shutdown = env->GetStaticMethodID(cls, "shutdown", "()V");
        if (shutdown) env->CallStaticVoidMethod(cls, shutdown);
    } else {
        env->ExceptionDescribe();
    }
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return r;
}

#if TC_APP_SDK >= 33

// The desktop's command at a frame of the plan made into the phone's ("up" into "cancel",
// "background" into "finish"...); fails the test if the plan has no such line.
void replaceAt(std::string& plan, int64_t frame, const std::string& from, const std::string& to) {
    const std::string key = std::to_string(frame) + " " + from;
    const size_t p = plan.find("\n" + key);
    ASSERT_NE(p, std::string::npos) << key << " in\n" << plan;
    plan.replace(p + 1 + std::to_string(frame).size() + 1, from.size(), to);
}

// A current phone without an accelerometer. The player: splash, Play, a patient, the lamp, the
// shower held on the water and its touch then taken by the system (cancelled: the shower goes
// back and its sound stops as if the finger were lifted), Next, the
// toothbrush into the mouth, Next (the studio); there the exit dialog's yes closes the app and
// the child opens it again (a new activity, the game where it was); the studio's tray, drawing
// mode, a pencil line; the dark mode and the display size change; the background and back; the
// back key (patient selection); the back key again (the title screen) and once more: the exit
// dialog, whose yes finishes the activity; the app opened again and Play, which plays on.
std::string script() {
    std::ostringstream s;
    s << "1.0 screenshot splash.png\n"
      << "2 tap " << at(154.88, 247.93) << "\n"
      << "3.0 screenshot level.png\n"
      << "3.5 tap " << at(384, 612) << "\n"
      << "4.3 tap " << at(384, 800) << "\n"
      << "5.0 down " << at(70, 190) << "\n"  // the shower, held
      << "5.1 move " << at(200, 300) << "\n"
      << "5.2 move " << at(300, 420) << "\n"
      << "5.3 move " << at(386, 493.23) << "\n"
      << "5.5 screenshot shower.png\n"
      << "5.6 up " << at(386, 493.23) << "\n"  // the phone: the system takes the touch (cancelled)
      << "5.9 screenshot room.png\n"
      << "6.5 tap " << at(720, 970) << "\n"
      << "7.5 drag " << at(60, 250) << ' ' << at(397.01, 630) << " 0.3\n"
      << "8.5 screenshot hunt.png\n"
      << "9 tap " << at(720, 970) << "\n"
      << "9.4 background\n"  // the phone: finish()
      << "9.7 foreground\n"  // the phone: a new activity
      << "9.8 screenshot relaunched.png\n"
      << "10 tap " << at(720, 970) << "\n"
      << "11 tap " << at(690, 970) << "\n"
      << "12 drag " << at(300, 860) << ' ' << at(460, 860) << " 0.3\n"
      << "12.5 screenshot drawn.png\n"
      << "12.6 background\n"
      << "13.2 foreground\n"
      << "13.4 screenshot restored.png\n"
      << "13.6 key back\n"
      << "14.0 screenshot chosen.png\n"
      << "14.2 key back\n"                          // the title screen
      << "14.6 key back\n"                          // which asks for the exit dialog
      << "14.8 background\n"                        // the phone: its yes (finish())
      << "15.0 foreground\n"                        // the phone: the child opens the app again
      << "15.2 tap " << at(154.88, 247.93) << "\n"  // Play: it plays on
      << "16.0 screenshot again.png\n"
      << "16.1 quit\n";
    return s.str();
}

TEST_F(AppPlay, TheRealActivityPlaysLikeTheDesktopThroughCancelRelaunchAndChanges) {
    ASSERT_NO_FATAL_FAILURE(playOnDesktop(script(),
                                          {{frameOf(12.0), "config uiMode"},
                                           {frameOf(12.1), "config density"},
                                           {frameOf(12.2), "config fontScale"}},
                                          {}, "app"));
    plan = "\n" + plan;
    replaceAt(plan, frameOf(14.8), "background", "exit-dialog yes");
    replaceAt(plan, frameOf(15.0), "foreground", "relaunch");
    replaceAt(plan, frameOf(5.6), "up", "cancel");
    replaceAt(plan, frameOf(9.4), "background", "finish");
    replaceAt(plan, frameOf(9.7), "foreground", "relaunch");
    const AppRun app = runApp(env, plan, outDir, "", false, 0);
    EXPECT_EQ(app.problems, "");

    EXPECT_EQ(dumpEvents(app.events), dumpEvents(desk.events));
    ASSERT_EQ(desk.scenes().size(), 9u) << dumpEvents(desk.events);
    EXPECT_EQ(desk.scenes()[6], "LevelScreen");
    EXPECT_EQ(desk.scenes()[7], "MainScreen");
    EXPECT_EQ(desk.scenes()[8], "LevelScreen");
    expectSamePictures({"splash.png", "level.png", "shower.png", "room.png", "hunt.png", "relaunched.png",
                        "drawn.png", "restored.png", "chosen.png", "again.png"});

    // Three activities: the first closed by the exit dialog's yes, the second finished in the
    // studio, each followed by a new one; the changes the manifest takes made no fourth. The
    // back key came through the back callback; nothing else closed the app.
    EXPECT_EQ(app.activities, 3) << app.requests;
    for (const char* said :
         {"register back callback", "dialog \u2716 ?", "config uiMode handled by the activity",
          "config density handled by the activity", "config fontScale handled by the activity", "finish",
          "unregister back callback"})
        EXPECT_NE(app.requests.find(said), std::string::npos) << said << " in\n" << app.requests;
    EXPECT_EQ(app.requests.find("back closes the activity"), std::string::npos) << app.requests;
    // No accelerometer on this phone: the host said so before the first scene.
    EXPECT_FALSE(eng::Device::hasAccelerometer());
    EXPECT_EQ(app.requests.find("register sensor listener"), std::string::npos) << app.requests;
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

#else

// An old phone (API 28: the back key as key events) with an accelerometer, its screen turned a
// quarter (the sensor's natural axes are not the screen's) and showing the app in landscape
// (683 x 512: the game draws in a centred 384 x 512 portrait frame, the desktop's window), in
// room 3: the lamp, tilts, then the back key to patient selection, where the sensor is let go.
std::string script() {
    std::ostringstream s;
    s << "0.5 tap " << at(384, 800) << "\n"
      << "1.0 tilt 0.25 -0.5 0.75\n"
      << "1.2 tilt -0.125 0.875 0.375\n"
      << "1.5 screenshot tilted.png\n"
      << "2.0 key back\n"
      << "2.5 screenshot chosen.png\n"
      << "2.6 tilt 0.5 0.5 0.5\n"  // after the room: nobody listens
      << "2.7 quit\n";
    return s.str();
}

TEST_F(AppPlay, AnOldPhoneWithASensorTiltsTheRoomAndLetsTheSensorGo) {
    tc::test::RunOptions options;
    options.start = "PlayArea3";
    options.extra = {"--accelerometer", "yes"};
    ASSERT_NO_FATAL_FAILURE(playOnDesktop(script(), {{frameOf(0.1), "watch-tilt"}}, options, "app"));
    constexpr int kRotation90 = 1;
    const AppRun app = runApp(env, plan, outDir, "PlayArea3", true, kRotation90, 683, kHeight);
    EXPECT_EQ(app.problems, "");

    EXPECT_EQ(dumpEvents(app.events), dumpEvents(desk.events));
    ASSERT_FALSE(desk.scenes().empty());
    EXPECT_EQ(desk.scenes().back(), "LevelScreen");
    expectSamePictures({"tilted.png", "chosen.png"});

    // The game got the two samples in the room on the screen's axes, in g; none after it.
    const std::vector<eng::Acceleration> seen = playtest::tiltsSeen();
    const double want[][3] = {{0.25, -0.5, 0.75}, {-0.125, 0.875, 0.375}};
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].x, want[i][0], 1e-6) << i;
        EXPECT_NEAR(seen[i].y, want[i][1], 1e-6) << i;
        EXPECT_NEAR(seen[i].z, want[i][2], 1e-6) << i;
    }
    EXPECT_TRUE(eng::Device::hasAccelerometer());
    // Registered for the room, let go when the game switched the sensor off; the key came as
    // key events (no back callback below API 33).
    EXPECT_NE(app.requests.find("register sensor listener"), std::string::npos) << app.requests;
    EXPECT_NE(app.requests.find("unregister sensor listener"), std::string::npos) << app.requests;
    EXPECT_EQ(app.sensorListeners, 0);
    EXPECT_EQ(app.requests.find("back callback"), std::string::npos) << app.requests;
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

// Saving to the album below Android 10 (a file in the shared Pictures folder): through a temporary
// file renamed into place, the temporary file deleted and the error reported when it fails.
TEST(AppSave, TheOldAlbumSaveLeavesAWholePictureOrNothing) {
    JVM_ENV_OR_FAIL(env);
    const std::string dir = ::testing::TempDir() + "album-save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    env->PushLocalFrame(8);
    jclass cls = env->FindClass("com/toothclinic/game/SaveCheck");
    jmethodID run =
        cls ? env->GetStaticMethodID(cls, "run", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    ASSERT_NE(run, nullptr);
    auto* text = static_cast<jstring>(env->CallStaticObjectMethod(cls, run, env->NewStringUTF(dir.c_str())));
    ASSERT_FALSE(env->ExceptionCheck()) << (env->ExceptionDescribe(), "threw");
    EXPECT_EQ(javaString(env, text), "");
    env->PopLocalFrame(nullptr);
}

#endif

// The device's animations turned off (the animator duration scale at 0) while the app is away:
// back in front, the game's effects are calmer, as the browser's prefers-reduced-motion makes
// them; turned on again and the app opened anew (a new activity), they are lively again. At the
// start, with the scale at 1, the game is told nothing (it starts lively).
TEST(AppCalm, TheDevicesAnimationsOffMakeTheEffectsCalmerAndOnAgainLively) {
    JVM_ENV_OR_FAIL(env);
    ASSERT_TRUE(playtest::registerHelpers(env));
    const std::string outDir = ::testing::TempDir() + "app-calm";
    std::filesystem::remove_all(outDir);
    std::filesystem::create_directories(outDir);
    const std::string plan =
        "\n30 animator-scale 0\n31 background\n40 foreground\n"
        "80 animator-scale 1\n81 finish\n85 relaunch\n120 end\n";
    playtest::clearPhoneEvents();
    const AppRun app = runApp(env, plan, outDir, "", TC_APP_SDK < 33, 0);
    EXPECT_EQ(app.problems, "");
    std::vector<tc::test::json> calm;
    for (const auto& e : app.events)
        if (e.value("ev", "") == "calm") calm.push_back(e);
    ASSERT_EQ(calm.size(), 2u) << dumpEvents(app.events);
    EXPECT_TRUE(calm[0].value("platform", false));
    EXPECT_TRUE(calm[0].value("calm", false));
    EXPECT_GE(calm[0]["t"].get<double>(), 40.0 / 60 - 1e-9) << "told before the app came back";
    EXPECT_FALSE(calm[1].value("platform", true));
    EXPECT_FALSE(calm[1].value("calm", true));
    EXPECT_GE(calm[1]["t"].get<double>(), 85.0 / 60 - 1e-9);
    EXPECT_EQ(app.activities, 2) << app.requests;
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

}  // namespace
}  // namespace playtest
