// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "RestScreen.h"

#include "Globals.h"
#include "MainScreen.h"
#include "ParentGate.h"
#include "ParentSettings.h"
#include "RestTimer.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Sprite.h"

using namespace eng;

namespace {

// Where things are, design units (the tall layout moves the lock up by Iphone_Pos).
constexpr float kMoonX = 560, kMoonY = 774;
constexpr float kSleeperX = 384, kSleeperY = 264;
constexpr float kLockX = 700, kLockY = 70;
constexpr float kLockScale = 0.6f;

// The twinkling stars: position and seconds per twinkle (slow, out of step).
constexpr struct {
    float x, y, scale;
    double period;
} kStars[] = {
    {150, 760, 0.8f, 3.1}, {300, 900, 0.55f, 4.3}, {90, 600, 0.6f, 3.7},
    {420, 640, 0.5f, 5.2}, {700, 520, 0.6f, 4.0},
};

// Dream bubbles rising from the sleeper: start delay within their loop, seconds per loop.
constexpr double kBubbleDelays[] = {0.0, 2.0, 4.0};
// Three delays two seconds apart divide the six-second loop evenly, so once all have started a new
// bubble leaves every two seconds.
constexpr double kBubbleLoop = 6.0;

}  // namespace

// Builds the picture back to front, z order 0 to 5, then lowers the sound and reports the rest,
// and wires the input last. It fails only when the base layer does.
bool RestScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const auto P = static_cast<float>(Iphone_Pos);

    background = Sprite::create("Rest_Background.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(DesignScaleX(), DesignScaleY());
    addChild(background, 0);

    for (const auto& s : kStars) {
        Sprite* star = Sprite::create("Rest_Star.png");
        star->setPosition(s.x, s.y);
        star->setScale(s.scale);
        // Each half takes half the period: the first star dims to 90 in 1.55 s and is back at 255
        // after 3.1 s. The differing periods keep the stars out of step.
        star->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(s.period / 2, 90), FadeTo::create(s.period / 2, 255))));
        addChild(star, 1);
    }

    moon = Sprite::create("Rest_Moon.png");
    moon->setPosition(kMoonX, kMoonY);
    // The moon rocks slowly, as if breathing in its sleep.
    moon->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(3.0, 4.0f), RotateTo::create(3.0, -4.0f))));
    addChild(moon, 2);

    sleeper = Sprite::create("Rest_Sleeper.png");
    sleeper->setPosition(kSleeperX, kSleeperY);
    // Only the height changes, by 2.5 %, so a breath takes four seconds and the width stays put.
    sleeper->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(2.0, 1.0f, 1.025f), ScaleTo::create(2.0, 1.0f, 1.0f))));
    addChild(sleeper, 3);

    for (double delay : kBubbleDelays) {
        Sprite* bubble = Sprite::create("Rest_Bubble.png");
        const Vec2 from(kSleeperX - 60, kSleeperY + 110);
        bubble->setPosition(from);
        bubble->setOpacity(0);
        // The delay stands outside the repeat, so it is waited once and the offset between bubbles
        // lasts. Every loop must first put the bubble back, because MoveBy is relative: it goes
        // from (324, 374) to (394, 604) and would otherwise drift on from there. The jump back is
        // unseen, as the opacity has reached 0.
        bubble->runAction(Sequence::create(
            DelayTime::create(delay), CallFunc::create([bubble, from] {
                bubble->runAction(RepeatForever::create(Sequence::create(
                    CallFunc::create([bubble, from] {
                        bubble->setPosition(from);
                        bubble->setScale(0.4f);
                        bubble->setOpacity(200);
                    }),
                    Spawn::create(MoveBy::create(kBubbleLoop, Vec2(70, 230)),
                                  ScaleTo::create(kBubbleLoop, 1.0f), FadeTo::create(kBubbleLoop, 0)))));
            })));
        addChild(bubble, 4);
    }

    lock = Sprite::create("Parent_Lock.png");
    lock->setPosition(kLockX, kLockY);
    lock->setScale(kLockScale);
    addChild(lock, 5);

    // The same music, quieter; nothing else sounds.
    AudioEngine::stopAllEffects();
    // A true isMusicOnOff means silence here. Otherwise a level of 0.8, say, becomes 0.28.
    AudioEngine::setBackgroundMusicVolume(isMusicOnOff ? 0.0f : ParentSettings::musicVolume() * kMusicShare);
    // From here RestTimer::tick stops trying to bring up this scene while play is over.
    RestTimer::restShown();
    if (Trace::enabled()) Trace::emit("rest", {{"state", "resting"}});

    SceneSkeleton::applyTallLayout(this, background);
    // The lock keeps its corner of the screen in the tall layout.
    lock->setPositionY(kLockY - P);
    SceneSkeleton::wireInput(this);
    return true;
}

// Gives the music its normal level back however the scene is left, not only through wake.
void RestScreen::onExit() {
    Layer::onExit();
    ParentSettings::applyVolumes();
}

// Runs once the gate is passed. Without the reset the timer would stay in its resting state and
// count no further play. The volumes are restored before the fade, so the music is not quiet until
// the old scene exits.
void RestScreen::wake() {
    RestTimer::reset();
    if (Trace::enabled()) Trace::emit("rest", {{"state", "woken"}});
    ParentSettings::applyVolumes();
    Director::getInstance()->replaceSceneWithFade(MainScreen::scene(), 0.5f, Color3B{255, 255, 255});
}

// The lock is tested only when a finger goes down, so sliding onto it later opens nothing. The
// callback keeps a bare pointer to this layer, which must therefore outlive the open gate.
bool RestScreen::onTouchBegan(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    if (lock->getBoundingBox().containsPoint(touchPoint)) {
        AudioEngine::playEffect("tap.mp3");
        ParentGate::open([this] { wake(); });
    }
    return true;
}

void RestScreen::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void RestScreen::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void RestScreen::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {}
