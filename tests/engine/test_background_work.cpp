// Background work: jobs run on the worker in the order posted, their completions on the main
// thread at deliver(), and a photo saved while frames go on (no waiting) is complete on disk
// when its callback runs, on the main thread, a frame or more later.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "GLTestEnv.h"
#include "eng/base/BackgroundWork.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

TEST(BackgroundWork, WorkRunsOnTheWorkerInOrderAndCompletesOnTheMainThreadAtDeliver) {
    BackgroundWork& w = BackgroundWork::instance();
    const auto main = std::this_thread::get_id();
    std::vector<int> worked, done;
    std::vector<std::thread::id> workThreads, doneThreads;
    for (int i = 0; i < 3; ++i)
        w.post(
            [&, i] {
                worked.push_back(i);  // the worker runs one job at a time
                workThreads.push_back(std::this_thread::get_id());
            },
            [&, i] {
                done.push_back(i);
                doneThreads.push_back(std::this_thread::get_id());
            });
    EXPECT_TRUE(done.empty()) << "completions wait for deliver()";
    w.deliver(true);
    EXPECT_EQ(worked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    for (auto id : workThreads) EXPECT_NE(id, main);
    for (auto id : doneThreads) EXPECT_EQ(id, main);
    EXPECT_EQ(w.pending(), 0u);
}

TEST(BackgroundWork, APhotoSavedWhileFramesGoOnIsWholeWhenItsCallbackRuns) {
    if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
    const std::string dir = test::makeTempDir("photo");
    FileUtils::instance().setWritablePath(dir);
    BackgroundWork::instance().setWaitForWork(false);
    RefPtr<RenderTexture> rt = RenderTexture::create(300, 200);
    ASSERT_TRUE(rt);
    rt->clear(0.2f, 0.5f, 0.9f, 1.0f);
    bool called = false;
    std::uintmax_t sizeAtCallback = 0;
    std::thread::id callbackThread;
    rt->saveToFile("Photo.png", [&](RenderTexture*, const std::string& path) {
        called = true;
        callbackThread = std::this_thread::get_id();
        std::error_code ec;
        sizeAtCallback = std::filesystem::file_size(path, ec);
    });
    // Frames go on until the photo reports (bounded: a stuck worker fails the test, it does
    // not hang it).
    for (int i = 0; i < 500 && !called; ++i) {
        Director::getInstance()->mainLoop(1.0 / 60, false);
        if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    BackgroundWork::instance().setWaitForWork(true);
    ASSERT_TRUE(called);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    std::error_code ec;
    EXPECT_EQ(sizeAtCallback, std::filesystem::file_size(dir + "Photo.png", ec));
    const auto bytes = FileUtils::instance().getContents(dir + "Photo.png");
    ASSERT_TRUE(bytes);
    Image img;
    ASSERT_TRUE(img.decodePng(bytes->data(), bytes->size()));
    EXPECT_EQ(img.width, 300);
    EXPECT_EQ(img.height, 200);
    EXPECT_EQ(img.rgba[0], 51);
    EXPECT_EQ(img.rgba[1], 128);
    EXPECT_EQ(img.rgba[2], 230);
    EXPECT_EQ(img.rgba[3], 255);
    test::resetDirector();
}
