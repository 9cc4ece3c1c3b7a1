// The host core every platform runs its loop on: the steps it gives the game (the first, after a
// resume or a new context, at the limit, on an exact 60 Hz clock), pauses and resumes that run
// the delegate's hooks once each way, input queued from another thread and delivered before the
// next update, a polled sensor's samples, and render targets copied on the way to the
// background where the context can go. A real director, scene, listeners and GL context; the
// delegate is a small one of the test's (the engine's tests link no game).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GLTestEnv.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/platform/Application.h"
#include "eng/platform/Director.h"
#include "eng/platform/HostCore.h"
#include "eng/renderer/GLContext.h"

using namespace eng;

namespace {

// A delegate as the game's behaves: the first scene at launch, the loop stopped in the
// background and started again in the foreground. It records the hooks and what the scene hears.
class RecordingApp final : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setAnimationInterval(1.0 / 60.0);
        scene = Scene::create();
        EventDispatcher& events = *d->getEventDispatcher();
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            heard.push_back("touch " + std::to_string(static_cast<int>(t->getLocationInView().x)));
            return true;
        };
        events.addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) {
            heard.push_back("key " + std::to_string(static_cast<int>(k)));
        };
        events.addEventListenerWithSceneGraphPriority(keys, scene);
        auto* tilt = EventListenerAcceleration::create([this](Acceleration* a, Event*) {
            heard.push_back("tilt " + std::to_string(static_cast<int>(std::lround(a->x * 10))));
        });
        events.addEventListenerWithSceneGraphPriority(tilt, scene);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        hooks.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        hooks.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    Scene* scene = nullptr;
    std::vector<std::string> hooks;
    std::vector<std::string> heard;
};

class HostCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::ensureGL()) GTEST_SKIP() << "no GL here";
        core.attachThread();
        core.prepareContext();
        ASSERT_TRUE(core.launch(*Director::getInstance()->getOpenGLView()));
    }
    void TearDown() override {
        GLContext::setLossPossible(false);
        Director::getInstance()->startAnimation();
        test::resetDirector();
    }
    // The step the frame at now gave the game; nullopt when no frame ran.
    std::optional<double> stepAt(double now, double presented = -1) {
        const double t = Director::getInstance()->getTotalTime();
        if (!core.frame(now, true, presented)) return std::nullopt;
        return Director::getInstance()->getTotalTime() - t;
    }
    RecordingApp app;
    HostCore core;
};

TEST_F(HostCoreTest, StepsFollowTheClockWithinTheLimitAndOneIntervalAfterTimeAway) {
    constexpr double kI = 1.0 / 60.0;
    enum class Do { Frame, Away, Back, Lost, Restored };
    struct Case {
        const char* what;
        Do action;
        double now;
        double presented;
        std::optional<double> step;  // nullopt: no frame runs
    };
    const Case cases[] = {
        {"the first frame steps 0", Do::Frame, 100.0, -1, 0.0},
        {"a frame of a virtual 60 Hz clock steps exactly the interval", Do::Frame, 100.0 + 1.0 / 60.0, -1,
         kI},
        {"a late frame steps the time since the last", Do::Frame, 100.0 + 1.0 / 60.0 + 0.035, -1, 0.035},
        {"a stall steps no more than the limit", Do::Frame, 160.0, -1, HostCore::kMaxStep},
        {"a clock going back steps 0", Do::Frame, 150.0, -1, 0.0},
        {"the presented frames' step counts when given", Do::Frame, 150.5, 0.02, 0.02},
        {"a presented step is limited too", Do::Frame, 151.0, 3.0, HostCore::kMaxStep},
        {"to the background", Do::Away, 0, -1, std::nullopt},
        {"no frame runs in the background", Do::Frame, 152.0, -1, std::nullopt},
        {"back again", Do::Back, 0, -1, std::nullopt},
        {"the first frame after it steps one interval, not the time away", Do::Frame, 190.0, -1, kI},
        {"then the clock again", Do::Frame, 190.0 + 0.02, -1, 0.02},
        {"the context goes", Do::Lost, 0, -1, std::nullopt},
        {"no frame runs without a context", Do::Frame, 191.0, -1, std::nullopt},
        {"a new context", Do::Restored, 0, -1, std::nullopt},
        {"the first frame after it steps one interval", Do::Frame, 199.0, -1, kI},
    };
    for (const Case& c : cases) {
        switch (c.action) {
            case Do::Frame: {
                const std::optional<double> step = stepAt(c.now, c.presented);
                ASSERT_EQ(step.has_value(), c.step.has_value()) << c.what;
                if (step) {
                    EXPECT_NEAR(*step, *c.step, 1e-9) << c.what;
                }
                break;
            }
            case Do::Away:
                EXPECT_TRUE(core.background()) << c.what;
                break;
            case Do::Back:
                EXPECT_TRUE(core.foreground()) << c.what;
                break;
            case Do::Lost:
                core.contextLost();
                EXPECT_TRUE(GLContext::isLost()) << c.what;
                ASSERT_TRUE(test::recreateContext());
                break;
            case Do::Restored:
                core.contextRestored();
                EXPECT_FALSE(GLContext::isLost()) << c.what;
                break;
        }
    }
    EXPECT_EQ(core.framesRun(), 10u);
}

TEST_F(HostCoreTest, PausesAndResumesRunTheHooksOnceEachWay) {
    EXPECT_FALSE(core.foreground()) << "a resume while not paused is no resume";
    EXPECT_TRUE(core.background());
    EXPECT_FALSE(core.background());
    EXPECT_TRUE(core.inBackground());
    EXPECT_TRUE(core.foreground());
    EXPECT_FALSE(core.foreground());
    EXPECT_EQ(app.hooks, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(HostCoreTest, InputFromAnotherThreadReachesTheGameInOrderAtTheNextFrame) {
    core.frame(0.0);
    std::thread ui([this] {
        for (int x = 1; x <= 3; ++x)
            for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended})
                core.post(GameInput::touch(phase, 0, {static_cast<float>(x * 10), 5}));
        core.post(GameInput::keyEvent(KeyCode::Back, true));
        // A host's own work runs on the main thread, in its place among the input.
        core.postTask([this, ui = std::this_thread::get_id()] {
            app.heard.push_back(std::this_thread::get_id() == ui ? "task on the wrong thread" : "task");
        });
        // A pause from there is queued as well, after the input.
        EXPECT_TRUE(core.background());
    });
    ui.join();
    EXPECT_TRUE(app.heard.empty()) << "delivered before the frame";
    EXPECT_TRUE(app.hooks.empty()) << "the pause ran on the wrong thread";
    EXPECT_FALSE(core.frame(1.0 / 60.0)) << "the pause came before this frame's update";
    EXPECT_EQ(app.heard, (std::vector<std::string>{"touch 10", "touch 20", "touch 30", "key 6", "task"}));
    EXPECT_EQ(app.hooks, (std::vector<std::string>{"background"}));
}

TEST_F(HostCoreTest, APolledSensorIsAskedSixtyTimesASecondOfGameTimeWhileTheGameListens) {
    int asked = 0;
    core.setTiltSampler([&](double) {
        ++asked;
        Acceleration a;
        a.x = 0.5;
        return a;
    });
    core.frame(0.0);
    EXPECT_EQ(asked, 0) << "asked while the game's accelerometer is off";
    Device::setAccelerometerEnabled(true);
    struct Case {
        double now;
        int samples;
    };
    // The first frame that listens takes one; 1/30 s takes two; a stall at the limit four, and
    // what it could not take comes with the next frame's one.
    const Case cases[] = {{1.0 / 60.0, 1}, {1.0 / 60.0 + 1.0 / 30.0, 2}, {5.0, 4}, {5.0 + 1.0 / 60.0, 3}};
    for (const Case& c : cases) {
        asked = 0;
        core.frame(c.now);
        EXPECT_EQ(asked, c.samples) << c.now;
    }
    // A pushed sample waiting while the game switches its sensor off never reaches it.
    app.heard.clear();
    core.setTiltSampler({});
    core.post(GameInput::tilt(Acceleration{0.3, 0, 0, 0}));
    Device::setAccelerometerEnabled(false);
    core.frame(6.0);
    EXPECT_TRUE(app.heard.empty());
}

TEST_F(HostCoreTest, OnTheWayToTheBackgroundTargetsAreCopiedWhereTheContextCanGo) {
    for (const bool lossPossible : {false, true}) {
        GLContext::setLossPossible(lossPossible);
        core.frame(0.0);
        RefPtr<RenderTexture> canvas = RenderTexture::create(16, 16);
        canvas->beginWithClear(1, 0, 0, 1);
        canvas->end();
        Director::getInstance()->getRenderer()->render();
        ASSERT_TRUE(GLContext::hasUnsavedTargets());
        ASSERT_TRUE(core.background());
        EXPECT_EQ(GLContext::hasUnsavedTargets(), !lossPossible) << "loss possible: " << lossPossible;
        ASSERT_TRUE(core.foreground());
    }
}

}  // namespace
