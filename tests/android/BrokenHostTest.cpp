// The bridge against a host activity that gets four of the five services wrong (missing, wrong
// signature, not static, throwing): those requests do nothing visible, no Java exception is
// left pending, and later requests still work.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "HostBridge.h"
#include "JvmSession.h"
#include "mHelper.h"

namespace {

struct Request {
    void (*call)();
    const char* method;
    const char* logged;  // what the stand-in records, or "" when it cannot be reached
};

const Request kRequests[] = {
    {&mHelper::showFullScreenAd, "showFullAd", "showFullAd"},
    {&HostBridge::ExitPopUp, "showExitDialog", "showExitDialog"},  // records, then throws
    {&mHelper::MoreApps, "moreApps", ""},                          // missing
    {&mHelper::saveImageToCameraRoll, "SaveImageToAlbum", ""},     // takes a String
    {&mHelper::shareImage, "ShowShareDailog", ""},                 // instance method
};

TEST(BrokenHostTest, UnresolvableOrThrowingMethodsLeaveTheJvmHealthy) {
    JVM_ENV_OR_FAIL(env);
    ASSERT_TRUE(jvmtest::callStaticVoid(env, "clearCalls"));
    for (const Request& r : kRequests) {
        SCOPED_TRACE(r.method);
        ASSERT_TRUE(jvmtest::callStaticVoid(env, "clearCalls"));
        r.call();
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_EQ(jvmtest::callStaticString(env, "callLog"), r.logged);
        EXPECT_TRUE(jvmtest::jvmHealthy(env));
    }
    // Later requests, good and bad, still go through.
    ASSERT_TRUE(jvmtest::callStaticVoid(env, "clearCalls"));
    for (int i = 0; i < 30; ++i)
        for (const Request& r : kRequests) r.call();
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += std::string(i ? "," : "") + "showFullAd,showExitDialog";
    EXPECT_EQ(jvmtest::callStaticString(env, "callLog"), expected);
    EXPECT_TRUE(jvmtest::callBannerAdLoaded(env, "true"));
    EXPECT_TRUE(jvmtest::jvmHealthy(env));
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

}  // namespace
