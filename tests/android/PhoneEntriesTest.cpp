// The library's entries called out of order and with nonsense, as a careless or unlucky host
// might: a frame before there is a surface, input before the game launched, sizes of nothing, a
// second surface with the same context, pauses and resumes twice, input that is not a number,
// clocks that jump. Each is logged once and changes nothing; the game then starts and plays on.
// The entries are called through the JVM, on the thread that holds the GL context.
#include <gtest/gtest.h>

#include <string>

#include "JvmSession.h"
#include "PhoneHost.h"
#include "PlayThrough.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Node.h"
#include "eng/platform/Director.h"

namespace {

// Calls a static method of the app's GameLib; false if it threw or is missing.
template <typename... Args>
bool call(JNIEnv* env, const char* name, const char* sig, Args... args) {
    env->PushLocalFrame(4);
    jclass cls = env->FindClass("com/toothclinic/game/GameLib");
    jmethodID m = cls ? env->GetStaticMethodID(cls, name, sig) : nullptr;
    if (m) env->CallStaticVoidMethod(cls, m, args...);
    const bool ok = m && !env->ExceptionCheck();
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return ok;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

constexpr jlong kFrameNs = 16'666'667;

TEST(PhoneEntries, BadInputIsLoggedOnceAndTheGameStillStarts) {
    JVM_ENV_OR_FAIL(env);
    const phone::PhoneHost& host = phone::PhoneHost::instance();
    eng::Director* d = eng::Director::getInstance();
    const std::string data = ::testing::TempDir() + "phone-entries";
    ASSERT_TRUE(call(env, "nativeInit", "(Ljava/lang/String;Ljava/lang/String;)V",
                     env->NewStringUTF(data.c_str()), env->NewStringUTF(TC_ASSET_DIR)));

    ::testing::internal::CaptureStderr();
    // Before any surface: frames, sizes, touches, keys and a sample go nowhere, twice each.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", jlong{0}));
        ASSERT_TRUE(call(env, "nativeSurfaceChanged", "(II)V", jint{768}, jint{1024}));
        ASSERT_TRUE(call(env, "nativeTouch", "(IIFF)V", jint{0}, jint{0}, jfloat{10}, jfloat{10}));
        ASSERT_TRUE(call(env, "nativeKey", "(IZ)V", jint{4}, jboolean{JNI_TRUE}));
        ASSERT_TRUE(
            call(env, "nativeAccelerometer", "(FFFJ)V", jfloat{0}, jfloat{9.8f}, jfloat{0}, jlong{0}));
    }
    EXPECT_FALSE(host.launched());

    ASSERT_TRUE(playtest::makeTestContext(768, 1024));
    ASSERT_TRUE(call(env, "nativeSurfaceCreated", "()V"));
    // Sizes of nothing do not launch the game; a frame before the launch is ignored.
    ASSERT_TRUE(call(env, "nativeSurfaceChanged", "(II)V", jint{0}, jint{0}));
    ASSERT_TRUE(call(env, "nativeSurfaceChanged", "(II)V", jint{-1}, jint{500}));
    ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", jlong{0}));
    EXPECT_FALSE(host.launched());
    ASSERT_TRUE(call(env, "nativeSurfaceChanged", "(II)V", jint{768}, jint{1024}));
    ASSERT_TRUE(host.launched());
    ASSERT_NE(d->getRunningScene(), nullptr);
    // The same context again: nothing to restore, nothing lost.
    ASSERT_TRUE(call(env, "nativeSurfaceCreated", "()V"));
    ASSERT_TRUE(call(env, "nativeSurfaceCreated", "()V"));

    ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", jlong{0}));
    EXPECT_EQ(host.framesRun(), 1u);
    // Pausing twice and resuming twice: the hooks run once each (the second resume is the
    // normal first resume of a new activity, ignored without a word).
    std::vector<std::string> loop;
    eng::Trace::setSink([&](const char* ev, const nlohmann::json& f) {
        if (std::string(ev) == "loop") loop.push_back(f["running"].get<bool>() ? "start" : "stop");
    });
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(call(env, "nativePause", "()V"));
    ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", kFrameNs));
    EXPECT_EQ(host.framesRun(), 1u) << "a frame ran in the background";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(call(env, "nativeResume", "()V"));
    eng::Trace::setSink({});
    EXPECT_EQ(loop, (std::vector<std::string>{"stop", "start"}));

    // Input that is not a number, keys that are not the game's, clocks that jump.
    const float nan = std::nanf("");
    ASSERT_TRUE(call(env, "nativeTouch", "(IIFF)V", jint{0}, jint{0}, jfloat{nan}, jfloat{10}));
    ASSERT_TRUE(call(env, "nativeTouch", "(IIFF)V", jint{0}, jint{0}, jfloat{10}, jfloat{nan}));
    ASSERT_TRUE(call(env, "nativeAccelerometer", "(FFFJ)V", jfloat{nan}, jfloat{0}, jfloat{0}, jlong{0}));
    ASSERT_TRUE(call(env, "nativeKey", "(IZ)V", jint{24}, jboolean{JNI_TRUE}));  // a volume key
    ASSERT_TRUE(
        call(env, "nativeTouch", "(IIFF)V", jint{9}, jint{0}, jfloat{10}, jfloat{10}));  // no such phase
    double t = d->getTotalTime();
    ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", 2 * kFrameNs));  // after a resume: one interval
    EXPECT_DOUBLE_EQ(d->getTotalTime() - t, 1.0 / 60.0);
    t = d->getTotalTime();
    ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", jlong{60'000'000'000}));  // a minute later
    EXPECT_DOUBLE_EQ(d->getTotalTime() - t, phone::PhoneHost::kMaxStep);
    t = d->getTotalTime();
    ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", jlong{1}));  // back in time
    EXPECT_DOUBLE_EQ(d->getTotalTime() - t, 0.0);
    const std::string err = ::testing::internal::GetCapturedStderr();

    for (const char* said :
         {"frame before the game launched", "surface size before any surface",
          "touch before the game launched", "key before the game launched", "surface of 0 x 0 pixels ignored",
          "surface created again with the same GL context", "pause while already paused",
          "touch at a point that is not a number", "accelerometer sample that is not a number"}) {
        EXPECT_EQ(count(err, said), 1u) << said << " in:\n" << err;
    }

    // The game plays on: the splash gives way to the title screen after 1.5 s.
    for (jlong k = 1; k <= 100; ++k)
        ASSERT_TRUE(call(env, "nativeDrawFrame", "(J)V", jlong{1} + k * kFrameNs));
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->screenName(), "MainScreen");
    playtest::releaseTestContext();
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

}  // namespace
