// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "RestTimer.h"

#include <algorithm>

#include "ParentCorner.h"
#include "ParentGate.h"
#include "ParentSettings.h"
#include "RestScreen.h"
#include "TreatmentRoom.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/Scheduler.h"

using namespace eng;

namespace {

struct State {
    double played = 0;
    bool background = false;
    bool skipNext = false;
    bool resting = false;
    bool shown = false;  // the resting scene has been shown since play ended
};

State& state() {
    static State s;
    return s;
}

// The node that carries the per-frame update: never in a scene, so no scene change pauses or
// drops it; it lives as long as the game.
class Clock : public Node {
  public:
    void update(float dt) override { RestTimer::tick(static_cast<double>(dt)); }
};

// Takes every touch while play ends, so nothing starts under the yawn.
class Curtain : public Layer {
  public:
    static constexpr int kZ = 950;  // above the corner, below a gate
    static Curtain* create() {
        auto* c = new (std::nothrow) Curtain();
        if (!c) return nullptr;
        if (!c->init()) {
            c->release();
            return nullptr;
        }
        c->autorelease();
        return c;
    }
    const char* typeName() const override { return "RestCurtain"; }
    bool init() override {
        if (!Layer::init()) return false;
        const Size win = Director::getInstance()->getWinSize();
        Sprite* dim = Sprite::create("Papup_Background.png");
        dim->setPosition(win.width / 2, win.height / 2);
        dim->setScale(win.width / 768.0f, win.height / 1024.0f);
        dim->setOpacity(0);
        dim->runAction(FadeTo::create(RestTimer::kYawnSeconds, 200));
        addChild(dim);
        EventListenerTouchOneByOne* touch = EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [](Touch*, Event*) { return true; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
        return true;
    }
};

bool hasCurtain(Scene* scene) {
    for (Node* child : scene->getChildren())
        if (dynamic_cast<Curtain*>(child)) return true;
    return false;
}

void showRest() {
    Director::getInstance()->replaceSceneWithFade(RestScreen::scene(), 1.0f, Color3B{30, 42, 92});
}

bool grownUpThere(Scene* scene) {
    for (Node* child : scene->getChildren())
        if (dynamic_cast<ParentGate*>(child) || dynamic_cast<ParentCorner*>(child)) return true;
    return false;
}

void endPlay(Scene* scene) {
    State& s = state();
    s.resting = true;
    if (Trace::enabled()) Trace::emit("rest", {{"state", "due"}, {"played", s.played}});
    AudioEngine::stopAllEffects();
    bool yawns = false;
    for (Node* child : scene->getChildren())
        if (auto* room = dynamic_cast<TreatmentRoom*>(child)) yawns = room->yawn();
    if (Curtain* curtain = Curtain::create()) {
        scene->addChild(curtain, Curtain::kZ);
        curtain->runAction(Sequence::create(
            DelayTime::create(yawns ? RestTimer::kYawnSeconds : 1.0), CallFunc::create([] {
                Director::getInstance()->replaceSceneWithFade(RestScreen::scene(), 1.0f, Color3B{30, 42, 92});
            })));
    }
}

}  // namespace

namespace RestTimer {

void start() {
    static Clock* clock = nullptr;
    if (clock) return;
    clock = new (std::nothrow) Clock();
    if (!clock) return;
    Director::getInstance()->getScheduler()->scheduleUpdate(clock);
}

void enterBackground() {
    state().background = true;
}

void enterForeground() {
    state().background = false;
    state().skipNext = true;
}

double playedSeconds() {
    return state().played;
}

bool resting() {
    return state().resting;
}

void reset() {
    state().played = 0;
    state().resting = false;
    state().shown = false;
}

void restShown() {
    state().shown = true;
}

void tick(double dt) {
    State& s = state();
    if (s.background) return;
    if (s.resting) {
        // Play has ended but its curtain went with its scene (the back key during the yawn, a
        // scene's own timer): the rest is shown at once.
        Director* d = Director::getInstance();
        Scene* scene = d->getRunningScene();
        if (!s.shown && scene && !d->isSceneChangePending() && !hasCurtain(scene)) showRest();
        return;
    }
    if (s.skipNext) {
        s.skipNext = false;
        return;
    }
    s.played += std::clamp(dt, 0.0, kLongestStep);
    const int minutes = ParentSettings::restMinutes();
    if (minutes <= 0 || s.played < 60.0 * minutes) return;
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    if (!scene || d->isSceneChangePending() || grownUpThere(scene)) return;
    endPlay(scene);
}

}  // namespace RestTimer
