// The start-up sequence on surfaces of many shapes, run in-process through the real
// application delegate: the tall-layout flag (single-precision quotient against the double
// 0.7), its offset and the design space with exact fit.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "GLTestEnv.h"
#include "Globals.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/SdlMixerBackend.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"

namespace {

TEST(StartupSequence, WindowShapesDecideTheTallLayoutAndTheDesignSpace) {
    if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    const eng::Size savedFrame = view->getFrameSize();
    const eng::Size savedDesign = view->getDesignResolutionSize();
    eng::AudioEngine::init(std::make_unique<eng::SdlMixerBackend>());
    AppDelegate app;
    const struct {
        float w, h;
        bool tall;
        int pos;
        float designW, designH;
    } cases[] = {
        {1080, 1920, true, 167, 768, 1024},  // 0.5625
        {1536, 2048, false, 0, 768, 1024},   // 0.75
        {800, 1280, true, 167, 768, 1024},   // 0.625
        {1200, 1600, false, 0, 768, 1024},   // 0.75
        {700, 1000, true, 167, 768, 1024},   // 0.7f lies just below the double 0.7
        {1920, 1080, true, 167, 1024, 768},  // landscape
        {1000, 1000, false, 0, 1024, 1024},  // square
        {768, 1024, false, 0, 768, 1024},    // the design size itself
        {1024, 768, false, 0, 1024, 768},    // its landscape twin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // The globals as the process loads them; the sequence sets them once per start.
        isIphone5 = false;
        Iphone_Pos = 0;
        view->setFrameSize(c.w, c.h);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(isIphone5, c.tall);
        EXPECT_EQ(Iphone_Pos, c.tall ? 167 : 0);
        EXPECT_EQ(director->getWinSize(), eng::Size(c.designW, c.designH));
        EXPECT_EQ(view->getFrameSize(), eng::Size(c.w, c.h)) << "the surface keeps its pixels";
        eng::test::resetDirector();
    }
    isIphone5 = false;
    Iphone_Pos = 0;
    view->setFrameSize(savedFrame.width, savedFrame.height);
    view->setDesignResolutionSize(savedDesign.width, savedDesign.height, eng::ResolutionPolicy::ExactFit);
    eng::AudioEngine::shutdown();
}

}  // namespace
