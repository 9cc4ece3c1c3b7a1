// The phone play tests' common set-up: the view both sides play at (half the design size: the
// same layout, not tall, a quarter of the pixels to draw per frame) and the seed, design points
// as view pixels, script times as frames, and a fixture that plays the script on the desktop
// (the headless driver) and makes the phone's plan of it, to compare the phone's run with.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "JvmSession.h"
#include "PlayThrough.h"

namespace playtest {

constexpr int kWidth = 384, kHeight = 512;
constexpr uint32_t kSeed = 11;

/// View pixels ("x y") of a design point of the 768 x 1024 design space (y up, the view's down).
inline std::string at(double x, double y) {
    std::ostringstream s;
    s << std::lround(x * kWidth / 768) << ' ' << std::lround((1024 - y) * kHeight / 1024);
    return s.str();
}

/// The 60 Hz frame a script time in seconds falls on.
inline int64_t frameOf(double t) {
    return static_cast<int64_t>(std::lround(t * 60));
}

/// An event log as text, one event a line, for comparisons that show the whole log.
inline std::string dumpEvents(const std::vector<tc::test::json>& ev) {
    std::string s;
    for (const auto& e : ev) s += e.dump() + "\n";
    return s;
}

/// The fixture: a test calls ASSERT_NO_FATAL_FAILURE(playOnDesktop(...)), then plays `plan` on
/// the phone into `outDir` and compares with `desk`.
class SideBySide : public ::testing::Test {
  protected:
    /// The JVM's environment, with the stand-in's native helpers registered.
    void SetUp() override {
        env = jvmtest::session().env;
        ASSERT_TRUE(jvmtest::session().error.empty()) << jvmtest::session().error;
        ASSERT_NE(env, nullptr);
        ASSERT_TRUE(registerHelpers(env));
    }

    /// Plays `script` on the desktop at the phone's size and seed (the other options as
    /// given) into `desk`, makes the phone's `plan` of it with the phone-only commands, an
    /// empty folder `outDir` (`phoneFolder` in the desktop run's folder) and an empty phone
    /// event log. A step that fails fails the test.
    void playOnDesktop(const std::string& script, const std::vector<PhoneOnly>& phoneOnly,
                       tc::test::RunOptions options, const std::string& phoneFolder) {
        options.seed = kSeed;
        options.size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        desk = tc::test::runGame(script, options);
        ASSERT_EQ(desk.status, 0) << desk.errors;
        plan = planFor(script, phoneOnly);
        ASSERT_EQ(plan.rfind("error", 0), std::string::npos) << plan;
        outDir = desk.dir + "/" + phoneFolder;
        std::filesystem::create_directories(outDir);
        clearPhoneEvents();
    }

    /// Each named screenshot of the phone's within a small tolerance of the desktop's.
    void expectSamePictures(std::initializer_list<const char*> shots) const {
        for (const char* shot : shots) {
            SCOPED_TRACE(shot);
            const long differ = differingPixels(desk.path(shot), outDir + "/" + shot, 2);
            EXPECT_GE(differ, 0) << "missing or unreadable";
            EXPECT_LE(differ, kWidth * kHeight / 10000) << "pixels differ from the desktop's";
        }
    }

    JNIEnv* env = nullptr;
    tc::test::GameRun desk;
    std::string plan;
    std::string outDir;
};

}  // namespace playtest
