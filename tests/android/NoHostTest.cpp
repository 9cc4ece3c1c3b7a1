// The bridge in a JVM that has no host activity class at all: every request does nothing and
// leaves no pending exception behind.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "HostBridge.h"
#include "JvmSession.h"
#include "mHelper.h"

namespace {

TEST(NoHostTest, RequestsWithoutTheActivityClassDoNothing) {
    JVM_ENV_OR_FAIL(env);
    EXPECT_TRUE(HostBridge::hasHandler());
    void (*const requests[])() = {&mHelper::showFullScreenAd, &HostBridge::ExitPopUp, &mHelper::MoreApps,
                                  &mHelper::saveImageToCameraRoll, &mHelper::shareImage};
    for (int round = 0; round < 20; ++round) {
        for (auto call : requests) {
            call();
            ASSERT_FALSE(env->ExceptionCheck()) << "a ClassNotFound error was left pending";
        }
    }
    EXPECT_FALSE(hostjni::callStaticVoid("showFullAd"));
    EXPECT_TRUE(jvmtest::jvmHealthy(env));
    EXPECT_TRUE(jvmtest::jniComplaints().empty()) << jvmtest::jniComplaints().front();
}

}  // namespace
