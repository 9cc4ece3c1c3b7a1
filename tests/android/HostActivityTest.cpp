// The bridge against a host activity that offers all five services: every request reaches its
// Java method exactly once, the banner callback is bound and accepts anything, and the calls
// leave no JNI trouble behind.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HostBridge.h"
#include "JvmSession.h"
#include "eng/base/Trace.h"
#include "eng/platform/Application.h"
#include "mHelper.h"

#if TC_ANDROID_WITH_GAME
#include "AppDelegate.h"
#endif

namespace {

struct Request {
    void (*call)();
    const char* method;
};

#if TC_ANDROID_WITH_GAME
// The main screen asks for the exit dialog through the application object that the library's
// load hook created.
void exitPopUpThroughTheApp() {
    auto* app = dynamic_cast<AppDelegate*>(eng::Application::getInstance());
    ASSERT_NE(app, nullptr) << "the load hook made no application delegate";
    app->ExitPopUp();
}
#else
void exitPopUpThroughTheApp() {
    HostBridge::ExitPopUp();
}
#endif

// How the scenes ask: the mHelper forwarders, and the application object's exit dialog.
const Request kRequests[] = {
    {&mHelper::showFullScreenAd, "showFullAd"}, {&exitPopUpThroughTheApp, "showExitDialog"},
    {&mHelper::MoreApps, "moreApps"},           {&mHelper::saveImageToCameraRoll, "SaveImageToAlbum"},
    {&mHelper::shareImage, "ShowShareDailog"},
};

class HostActivityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JVM_ENV_OR_FAIL(e);
        env = e;
        ASSERT_TRUE(jvmtest::callStaticVoid(env, "clearCalls"));
        mark = jvmtest::messageCount();
        eng::Trace::setSink([this](const char* ev, const nlohmann::json& f) {
            if (std::string(ev) == "host") hostEvents.push_back(f.value("method", "?"));
        });
    }
    void TearDown() override {
        eng::Trace::setSink({});
        const auto complaints = jvmtest::jniComplaints(mark);
        EXPECT_TRUE(complaints.empty()) << complaints.front();
    }
    std::string callLog() const { return jvmtest::callStaticString(env, "callLog"); }

    JNIEnv* env = nullptr;
    size_t mark = 0;
    std::vector<std::string> hostEvents;
};

TEST_F(HostActivityTest, LoadingTheLibraryInstallsTheBridge) {
    EXPECT_TRUE(HostBridge::hasHandler());
    ASSERT_NE(hostjni::javaVM(), nullptr);
    JavaVM* vm = nullptr;
    jsize n = 0;
    ASSERT_EQ(JNI_GetCreatedJavaVMs(&vm, 1, &n), JNI_OK);
    EXPECT_EQ(hostjni::javaVM(), vm);
#if TC_ANDROID_WITH_GAME
    EXPECT_NE(eng::Application::getInstance(), nullptr) << "the entry hook creates the application delegate";
#endif
}

TEST_F(HostActivityTest, EachRequestCallsItsHostMethodOnce) {
    for (const Request& r : kRequests) {
        SCOPED_TRACE(r.method);
        ASSERT_TRUE(jvmtest::callStaticVoid(env, "clearCalls"));
        hostEvents.clear();
        r.call();
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(callLog(), r.method);
        EXPECT_EQ(hostEvents, std::vector<std::string>{r.method});
    }
}

TEST_F(HostActivityTest, ManyRequestsInARowReleaseTheirReferences) {
    // Far more calls than a thread's default local-reference capacity (16): a leaked class
    // reference per call would make the checking JVM complain (checked in TearDown).
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        for (const Request& r : kRequests) {
            r.call();
            if (!expected.empty()) expected += ",";
            expected += r.method;
        }
    }
    EXPECT_EQ(callLog(), expected);
    EXPECT_TRUE(jvmtest::jvmHealthy(env));
}

TEST_F(HostActivityTest, BannerCallbackAcceptsAnyAnswer) {
    for (const char* text : {"true", "false", static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(text ? text : "(null)");
        EXPECT_TRUE(jvmtest::callBannerAdLoaded(env, text)) << "BannerAdLoaded is not bound or threw";
    }
    EXPECT_EQ(callLog(), "") << "the banner callback asks the host for nothing";
    EXPECT_TRUE(hostEvents.empty());
    EXPECT_TRUE(jvmtest::jvmHealthy(env));
}

TEST_F(HostActivityTest, RequestFromAThreadTheJvmDoesNotKnow) {
    const int threadsBefore = jvmtest::callStaticInt(env, "liveThreads");
    ASSERT_GT(threadsBefore, 0);
    std::thread([] { mHelper::showFullScreenAd(); }).join();
    EXPECT_EQ(callLog(), "showFullAd");
    const int threadsAfter = jvmtest::callStaticInt(env, "liveThreads");
    EXPECT_EQ(threadsAfter, threadsBefore) << "the attached thread was not detached when it ended";
}

TEST_F(HostActivityTest, UnknownRequestNamesNeverReachTheHost) {
    for (const char* name : {"showfullad", "ShowShareDialog", "", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(HostBridge::request(name));
    }
    EXPECT_EQ(callLog(), "");
    EXPECT_TRUE(hostEvents.empty());
}

}  // namespace
