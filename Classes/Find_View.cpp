// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Find_View.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Globals.h"
#include "HitDetectHelper.h"
#include "LevelScreen.h"
#include "Setting_panel.h"
#include "Teeth_Color.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Random.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"
#include "mHelper.h"
#include "skel/SkeletonAnimation.h"

namespace {

using eng::Vec2;

// The tray: where each tool lies, how it is held and where its working point is.
struct ToolInfo {
    // Also the point a released tool flies back to, since onTouchEnded() reads it from the tray
    // sprite.
    Vec2 trayPosition;
    Vec2 trayAnchor{0.5f, 0.5f};
    // The point of the held picture that lies under the finger.
    Vec2 heldAnchor{0.5f, 0.5f};
    Vec2 tipOffset;
    // The choice matters only when the held tool stops following the touch. At the height limit
    // tool 1's tip stops with the tool, while tool 4's tip goes on with the finger.
    bool tipFromHeldTool = false;     // tip = held tool + offset; otherwise touch + offset
    bool yLimited = false;            // the tool's y stops following above 1020 - Iphone_Pos
    const char* loopSound = nullptr;  // played while the tool is held, or null
};

// Tools 1 to 4, left to right on the tray (row 0 unused).
const ToolInfo kTools[5] = {
    {},
    {.trayPosition = {127.39f, 171.19f},
     .trayAnchor = {0.93f, 0.83f},
     .heldAnchor = {0.93f, 0.83f},
     .tipOffset = {160, 180},
     .tipFromHeldTool = true,
     .yLimited = true,
     .loopSound = "Sfxlab_hair straightener.mp3"},
    {.trayPosition = {315.11f, 215.99f}, .tipOffset = {0, 130}},
    {.trayPosition = {485.33f, 216.49f}, .heldAnchor = {0.5f, 0.3f}, .tipOffset = {0, 230}},
    {.trayPosition = {684.51f, 124.14f},
     .trayAnchor = {0.18f, 0.75f},
     .heldAnchor = {0.16f, 0.81f},
     .tipOffset = {-65, 200},
     .yLimited = true,
     .loopSound = "Sfxlab_shower.mp3"},
};

// Candidate places, entries 1 to 5 (0 unused): stains, wounds and bandages use A, plaques B,
// germs C.
const Vec2 kPlacesA[6] = {
    {}, {384, 645.83f}, {634.59f, 568.91f}, {447.89f, 769.58f}, {363.53f, 415.58f}, {235.74f, 512}};
// Each list offers five places, but buildTargets() uses only entries 1 to 3 after the shuffle, so
// two places of each list stay empty.
const Vec2 kPlacesB[6] = {
    {}, {272.68f, 691.7f}, {453.39f, 571.9f}, {593.65f, 700.69f}, {324.1f, 362.75f}, {84.22f, 387.2f}};
const Vec2 kPlacesC[6] = {
    {}, {101.46f, 636.8f}, {449.89f, 452.1f}, {650.06f, 662.75f}, {348.06f, 562.92f}, {221.77f, 782.56f}};

// A wound and its bandage lie at one of three angles, by a draw of 1 to 3.
const float kWoundRotation[4] = {0, -30, 90, 25};
const float kGermScale[4] = {0, 0.3f, 0.85f, 0.85f};

// The range in which the cover follows a drag sideways. A touch outside it leaves the x as it was
// and does not move it to the limit.
constexpr float kCoverMinX = 119;
constexpr float kCoverMaxX = 645;
// The cover leads and the other two follow: a cover at (384, 512) puts the magnifier at (397, 554)
// and its area at (407, 554).
const Vec2 kMagnifierFromCover{13, 42};
const Vec2 kAreaFromMagnifier{10, 0};

unsigned int playOnce(const char* file) {
    return eng::AudioEngine::playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Draws n = random mod 20 + 1 against a counter c from 1 and reshuffles entries 1..5 until
// n <= c: a list is shuffled a random number of times, usually a few.
void shufflePlaces(std::array<Vec2, 20>& list) {
    // Draws of 7, 12 and 2 shuffle twice and stop at the third. The loop must end by c = 20, as n
    // is at most 20, so there are at most 19 shuffles. The range leaves the unused entry 0 in
    // place.
    for (uint32_t c = 1;; ++c) {
        const uint32_t n = eng::Random::next32() % 20 + 1;
        if (n <= c) return;
        eng::Random::shuffle(list.begin() + 1, list.begin() + 6);
    }
}

// The steps are relative, so the deltas of a movement that repeats for ever must add up to zero,
// or its target would wander off. Germ 1's do: -20 + 20 + 12 - 12 across and 10 - 10 up.
eng::Sequence* moves(std::initializer_list<Vec2> deltas, double each) {
    std::vector<eng::FiniteTimeAction*> parts;
    for (Vec2 d : deltas) parts.push_back(eng::MoveBy::create(each, d));
    return eng::Sequence::create(parts);
}

// The angles are absolute, so a repeated list should end at {0, 0} for the next round to start
// without a jump.
eng::Sequence* skews(std::initializer_list<Vec2> angles, double each) {
    std::vector<eng::FiniteTimeAction*> parts;
    for (Vec2 a : angles) parts.push_back(eng::SkewTo::create(each, a.x, a.y));
    return eng::Sequence::create(parts);
}

// The endless wobble of germ i and of plaque i.
eng::ActionInterval* germMovement(int i) {
    switch (i) {
        case 1:
            return moves({{-20, 0}, {20, 0}, {12, 10}, {-12, -10}}, 0.3);
        case 2:
            // Two hops of 30 units in 1.5 seconds with no travel, so the germ lands where it
            // began.
            return eng::JumpBy::create(1.5, {0, 0}, 30, 2);
        default:
            return moves({{20, 0}, {0, -20}, {-20, 0}, {0, 20}}, 0.3);
    }
}

eng::ActionInterval* plaqueMovement(int i) {
    switch (i) {
        case 1:
            return skews({{-5, 0}, {0, 0}, {5, 3}, {0, 0}}, 0.5);
        case 2:
            return eng::Sequence::create(eng::ScaleTo::create(0.3, 1.03f, 0.9f),
                                         eng::ScaleTo::create(0.3, 0.95f, 1.1f),
                                         eng::ScaleTo::create(0.3, 1.0f, 1.0f));
        default:
            return skews({{5, -5}, {0, 0}, {-5, 0}, {0, 0}}, 0.5);
    }
}

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// A step shrinks a target a little; the arithmetic is double, the stored scale single.
float shrunk(float scale, double by) {
    return static_cast<float>(static_cast<double>(scale) - by);
}

}  // namespace

bool Find_View::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float dsx = DesignScaleX();
    const float dsy = DesignScaleY();

    settingsPanel = Setting_panel::create();
    if (settingsPanel) addChild(settingsPanel, 15);

    background = eng::Sprite::create("Find_Zoomview_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(dsx, dsy);
    addChild(background, 0);

    hint = eng::Sprite::create("Zoom_Hint_1.png");
    hint->setPosition(90, 900);
    // With no height the hint cannot be seen. SetHint() grows it when a tool is picked up, and
    // onTouchEnded() flattens it again.
    hint->setScale(dsx, 0);
    // The anchor near the top edge makes the hint unroll downwards and rock as if hung there.
    hint->setAnchorPoint({0.5f, 0.95f});
    addChild(hint, 100);

    nextButton = eng::Sprite::create("View_Next.png");
    nextButton->setPosition(720, 970);
    nextButton->setScale(DesignScaled(0.8, dsx), DesignScaled(0.8, dsy));
    addChild(nextButton, 100);

    // Copied because the shuffle reorders the lists in place, while the tables are constant.
    for (int e = 1; e <= 5; ++e) {
        placesA[e] = kPlacesA[e];
        placesB[e] = kPlacesB[e];
        placesC[e] = kPlacesC[e];
    }
    shufflePlaces(placesA);
    shufflePlaces(placesC);
    shufflePlaces(placesB);

    // Reads the places, so it must come after the shuffles. SetHint() reads them again later, so
    // the lists must not change from here on.
    buildTargets();

    // The cover at z 2 lies over the targets at z 0 and 1 and under the tray at z 3, the magnifier
    // at z 10 and the held tools at z 15.
    cover = eng::Sprite::create("Black_image.png");
    cover->setPosition(win.width / 2, win.height / 2);
    cover->setScale(dsx, dsy);
    addChild(cover, 2);
    magnifier = eng::Sprite::create("Find_Glass.png");
    magnifier->setPosition(cover->getPosition() + kMagnifierFromCover);
    magnifier->setScale(dsx, dsy);
    addChild(magnifier, 10);
    // Never shown: it only carries the working point of the held tool, and its bounding box is
    // what treat() tests against the targets.
    toolTip = eng::Sprite::create("brush.png");
    toolTip->setVisible(false);
    addChild(toolTip, 10);

    buildTools();

    // Also never shown. Its box stands for what the magnifier reveals, and inView() compares the
    // targets with it.
    magnifierArea = eng::Sprite::create("dumy_glass.png");
    magnifierArea->setVisible(false);
    magnifierArea->setPosition(magnifier->getPosition() + kAreaFromMagnifier);
    addChild(magnifierArea, 100);

    SceneSkeleton::wireInput(this);
    if (isIphone5) {
        SceneSkeleton::applyTallLayout(this, background);
        // These values come after the shared tall layout so that they are the ones that stand.
        // With Iphone_Pos at 167 the button lies at y 1127 and the hint at 1037.
        nextButton->setScale(1.0f);
        nextButton->setPosition(710, 960.0f + static_cast<float>(Iphone_Pos));
        hint->setPosition(90, 870.0f + static_cast<float>(Iphone_Pos));
    }
    return true;
}

void Find_View::buildTargets() {
    const float dsx = DesignScaleX();
    const float dsy = DesignScaleY();
    for (int i = 1; i <= 3; ++i) {
        // One draw serves both the wound and its bandage, so the bandage lies at the wound's
        // angle.
        const uint32_t r = eng::Random::next32() % 3 + 1;

        stains[i] = eng::Sprite::create("blood_Dust1.png");
        stains[i]->setPosition(placesA[i]);
        addChild(stains[i], 0);

        wounds[i] = eng::Sprite::create("Bool_Injury.png");
        wounds[i]->setPosition(placesA[i]);
        // Hidden under its stain at the same place until treat() has removed the stain.
        wounds[i]->setVisible(false);
        wounds[i]->setRotation(kWoundRotation[r]);
        addChild(wounds[i]);

        plaques[i] = eng::Sprite::create("Green_Dust1.png");
        // Anchored near its foot, so the wobble bends the plaque from there. The distances in
        // treat() are measured from this point too.
        plaques[i]->setAnchorPoint({0.5f, 0.1f});
        plaques[i]->setPosition(placesB[i]);
        addChild(plaques[i]);

        bandages[i] = eng::Sprite::create("UseTool_2.png");
        bandages[i]->setPosition(placesA[i]);
        bandages[i]->setVisible(false);
        bandages[i]->setRotation(kWoundRotation[r]);
        addChild(bandages[i]);

        germs[i] =
            mHelper::createAnimation(numbered("Germs_%d.json", i), numbered("Germs_%d.atlas", i), 1.0f);
        germs[i]->setPosition(placesC[i]);
        addChild(germs[i], 1);
        // This endless action always counts as one running action, which is why treat() lets a
        // germ have one.
        germs[i]->runAction(eng::RepeatForever::create(germMovement(i)));
        germs[i]->setScale(kGermScale[i]);
        plaques[i]->runAction(eng::RepeatForever::create(plaqueMovement(i)));
        if (i != 2) {
            // Queues 400 idle animations in random order on track 0; treat() clears whatever is
            // left when the germ is finished.
            for (int a = 0; a < 400; ++a)
                germs[i]->addAnimation(0, (eng::Random::next32() % 2 == 1) ? "Idle" : "Idle_EB", false);
        }

        hintCircles[i] = eng::Sprite::create("Hint_Round indication.png");
        hintCircles[i]->setVisible(false);
        hintCircles[i]->setScale(0);
        // The pulse runs from the start, even while the circle is hidden, so SetHint() need only
        // place and show it. The circle's bounding box grows and shrinks with it.
        hintCircles[i]->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.8, dsx, dsy), eng::ScaleTo::create(0.8, 0.0f))));
        addChild(hintCircles[i], 1);
    }
}

// Every tool has two sprites: one lies on the tray, the other is held and drawn above the
// magnifier. Picking up and putting down swap which of them is visible.
void Find_View::buildTools() {
    toolTray = eng::Layer::create();
    addChild(toolTray, 3);
    for (int k = 1; k <= 4; ++k) {
        const std::string picture = numbered("Zoom_Tool%d.png", k);
        trayTools[k] = eng::Sprite::create(picture);
        toolTray->addChild(trayTools[k]);
        heldTools[k] = eng::Sprite::create(picture);
        heldTools[k]->setVisible(false);
        addChild(heldTools[k], 15);
        ticks[k] = eng::Sprite::create("Right_complet.png");
        ticks[k]->setPosition(trayTools[k]->getContentSize().width / 2, 20);
        ticks[k]->setVisible(false);
        // As a child of the tray tool, the tick disappears with it while the tool is in use.
        trayTools[k]->addChild(ticks[k]);
    }
    // Tools 1 and 4 reach in from the edges; their ticks sit on the part that shows.
    ticks[1]->setPosition(881.12f, 914.76f);
    ticks[4]->setPosition(80.02f, 1035.68f);

    for (int k = 1; k <= 4; ++k) {
        trayTools[k]->setAnchorPoint(kTools[k].trayAnchor);
        heldTools[k]->setAnchorPoint(kTools[k].heldAnchor);
    }

    const eng::Size held3 = heldTools[3]->getContentSize();
    toolLight = eng::Sprite::create("Tool3_light.png");
    // Half the light's own height less 18 makes its lower edge overlap the top of the tool by 18
    // units. As a child of the held tool it moves along with it.
    toolLight->setPosition(held3.width / 2 + 4, held3.height + toolLight->getContentSize().height / 2 - 18);
    heldTools[3]->addChild(toolLight, -1);

    toolSmoke = eng::ParticleSystem::create("Zoom_Smok.plist");
    toolSmoke->setPosition(10, heldTools[4]->getContentSize().height - 30);
    toolSmoke->setVisible(false);
    heldTools[4]->addChild(toolSmoke);

    const eng::Size held1 = heldTools[1]->getContentSize();
    toolSpark = eng::Sprite::create("UseTool_1_1.png");
    toolSpark->setPosition(held1.width + 10, held1.height - 11);
    toolSpark->setVisible(false);
    heldTools[1]->addChild(toolSpark, -1);
    // The two pictures alternate every 0.25 seconds all the time; picking up tool 1 merely makes
    // them visible.
    toolSpark->runAction(eng::RepeatForever::create(eng::Animate::create(
        eng::Animation::createWithFileNames({"UseTool_1_1.png", "UseTool_1_2.png"}, 0.25))));

    for (int k = 1; k <= 4; ++k) trayTools[k]->setPosition(kTools[k].trayPosition);
}

// Called on pick-up, once heldTool is set. Besides showing the tool's hint, it places the circles,
// whose positions treat() relies on even after they are hidden.
void Find_View::SetHint() {
    if (heldTool < 1 || heldTool > 4) return;
    const float dsx = DesignScaleX();
    const float dsy = DesignScaleY();
    hint->setTexture(numbered("Zoom_Hint_%d.png", heldTool));
    eng::Sprite* rocking = hint;
    // Grows in 0.1 seconds, then rocks 5 degrees to either side. The rocking has no end, so it is
    // started from a callback and not made a step of the sequence.
    hint->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.1, dsx, dsy), eng::CallFunc::create([rocking] {
                                  rocking->runAction(eng::RepeatForever::create(eng::Sequence::create(
                                      eng::RotateTo::create(0.2, -5), eng::RotateTo::create(0.2, 0),
                                      eng::RotateTo::create(0.2, 5), eng::RotateTo::create(0.2, 0))));
                              })));

    for (int i = 1; i <= 3; ++i) {
        bool targetLeft = false;
        Vec2 at;
        switch (heldTool) {
            case 1:
                targetLeft = stains[i]->isVisible(), at = stains[i]->getPosition();
                break;
            case 2:
                // The stain's position serves for the wound, as both were placed at placesA[i].
                // Only wounds already uncovered get a circle.
                targetLeft = wounds[i]->isVisible(), at = stains[i]->getPosition();
                break;
            case 3:
                // Uses the fixed place, since the germ itself keeps moving.
                targetLeft = germs[i]->isVisible(), at = placesC[i] + Vec2(0, 25);
                break;
            default:
                targetLeft = plaques[i]->isVisible(), at = placesB[i] + Vec2(0, 45);
                break;
        }
        // The circle of a finished target needs no hiding here, because onTouchEnded() hid all
        // three when the last tool was put down.
        if (!targetLeft) continue;
        hintCircles[i]->setPosition(at);
        hintCircles[i]->setVisible(true);
    }
}

// Each tool's tick carries tag 1 once its three targets are done. When all four have it, the Next
// button starts to pulse; this only draws attention, as onTouchBegan() accepts a press on it at
// any time.
void Find_View::Complet() {
    for (int k = 1; k <= 4; ++k)
        if (ticks[k]->getTag() != 1) return;
    const float dsx = DesignScaleX();
    const float dsy = DesignScaleY();
    nextButton->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.2, DesignScaled(0.6, dsx), DesignScaled(0.6, dsy)),
                              eng::ScaleTo::create(0.2, DesignScaled(0.8, dsx), DesignScaled(0.8, dsy)))));
}

void Find_View::Next() {
    // A tool picked up after Next was pressed would otherwise keep its loop playing in the studio.
    if (toolSound != 0) {
        eng::AudioEngine::stopEffect(toolSound);
        toolSound = 0;
    }
    mHelper::showFullScreenAd();
    eng::Director::getInstance()->replaceScene(Teeth_Color::scene());
}

// Any overlap of the two boxes is enough. Both nodes must be children of this layer, so that their
// boxes are in the same units.
bool Find_View::inView(const eng::Node* node) const {
    return node->getBoundingBox().intersectsRect(magnifierArea->getBoundingBox());
}

void Find_View::finishTarget(int tool, Vec2 where) {
    // Counts the finished targets of each tool. treat() must report a target only once, which it
    // ensures by hiding it or tagging it; a second report would bring the tick too early.
    if (++finishedCounts[tool] == 3) {
        ticks[tool]->setVisible(true);
        ticks[tool]->setTag(1);
        Complet();
    }
    playOnce("object_tap_sparkle.mp3");
    eng::ParticleSystem* blast = eng::ParticleSystem::create("Zoom_Blast.plist");
    blast->setPosition(where);
    addChild(blast, 3);
}

// Runs for every target on each move of a held tool, so a finger that rests makes no progress.
// Each case first checks that the target is in view, unfinished and within reach, then takes one
// step.
void Find_View::treat(int i) {
    const eng::Rect tipBox = toolTip->getBoundingBox();
    const Vec2 tip = toolTip->getPosition();
    eng::Sprite* circle = hintCircles[i];
    switch (heldTool) {
        case 1: {
            eng::Sprite* stain = stains[i];
            // The tip must touch the hint circle, not the stain. The test for running actions lets
            // one 0.2 second shrink finish before the next step, however fast moves arrive.
            if (!inView(stain) || !stain->isVisible() || !tipBox.intersectsRect(circle->getBoundingBox()) ||
                stain->getNumberOfRunningActions() != 0)
                return;
            circle->setVisible(false);
            // The tag counts the steps; the one that brings it to 17 removes the stain.
            stain->setTag(stain->getTag() + 1);
            stain->runAction(eng::ScaleTo::create(0.2, shrunk(stain->getScale(), 0.05)));
            if (stain->getTag() == 17) {
                stain->setTag(11);
                stain->setVisible(false);
                // Gives tool 2 its work: wound i cannot be treated before stain i is gone.
                wounds[i]->setVisible(true);
                finishTarget(1, stain->getPosition());
            }
            return;
        }
        case 2: {
            eng::Sprite* wound = wounds[i];
            // Overlapping boxes are not enough here: the tip must come within 20 units of the
            // wound's position. One such touch finishes it.
            if (!inView(wound) || !wound->isVisible() || !tipBox.intersectsRect(wound->getBoundingBox()) ||
                tip.distance(wound->getPosition()) >= 20 || wound->getNumberOfRunningActions() != 0)
                return;
            circle->setVisible(false);
            wound->setTag(11);
            wound->setVisible(false);
            bandages[i]->setVisible(true);
            playOnce("sc3_kremica.mp3");
            // The bandage is seen for 0.3 seconds, then fades over 1.5.
            bandages[i]->runAction(
                eng::Sequence::create(eng::DelayTime::create(0.3), eng::FadeOut::create(1.5)));
            finishTarget(2, wound->getPosition());
            return;
        }
        case 3: {
            skel::SkeletonAnimation* germ = germs[i];
            // The view is tested with the still circle, while the reach is tested with the moving
            // germ. Tag 10 is needed because a finished germ stays visible for two more seconds,
            // and a count above 1 means a shrink is running beside the wobble.
            if (!inView(circle) || !germ->isVisible() || !tipBox.intersectsRect(germ->getBoundingBox()) ||
                tip.distance(germ->getPosition()) >= 60 || germ->getTag() == 10 ||
                germ->getNumberOfRunningActions() > 1)
                return;
            germ->runAction(eng::ScaleTo::create(0.2, shrunk(germ->getScale(), 0.005)));
            germ->setTag(germ->getTag() + 1);
            circle->setVisible(false);
            if (germ->getTag() == 5) {
                playOnce("jums.mp3");
                // Stops the wobble and any shrink, and must come before the hiding sequence is
                // started below, or that would be stopped as well.
                germ->stopAllActions();
                germ->setTag(10);
                germ->clearTracks();
                germ->setAnimation(0, "Tap", false);
                germ->runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::Hide::create()));
                finishTarget(3, germ->getPosition());
            }
            return;
        }
        case 4: {
            eng::Sprite* plaque = plaques[i];
            const float d = tip.distance(plaque->getPosition());
            // The tip works only in a ring between 60 and 100 units from the plaque's foot, so
            // being right on that point does nothing.
            if (!inView(circle) || !plaque->isVisible() || !(d > 60 && d < 100) || plaque->getTag() == 10)
                return;
            // Fades a little on every move without waiting. From full opacity, 255, it takes 98
            // moves to get below 60 (255 - 196 = 59), where the plaque is finished, so the value
            // never drops below zero.
            plaque->setOpacity(static_cast<uint8_t>(plaque->getOpacity() - 2));
            circle->setVisible(false);
            if (plaque->getOpacity() < 60) {
                plaque->setOpacity(0);
                plaque->setVisible(false);
                plaque->setTag(10);
                finishTarget(4, circle->getPosition());
            }
            return;
        }
        default:
            return;
    }
}

bool Find_View::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    // The unconverted location is kept as well, because the tests on painted pixels start from it,
    // while bounding boxes need touchPoint in this layer's units.
    touchPointGL = touch->getLocation();

    if (nextButton->getBoundingBox().containsPoint(touchPoint)) {
        const float dsx = DesignScaleX();
        const float dsy = DesignScaleY();
        playOnce("tap.mp3");
        // Ends the inviting pulse so that two scalings do not compete. A second press within the
        // 0.4 seconds also drops the first one's callback, so the wait starts again and Next() is
        // not called twice.
        nextButton->stopAllActions();
        nextButton->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2, DesignScaled(0.6, dsx), DesignScaled(0.6, dsy)),
                                  eng::ScaleTo::create(0.2, DesignScaled(0.8, dsx), DesignScaled(0.8, dsy)),
                                  eng::CallFunc::create([this] { Next(); })));
    }

    // What the press lands on as the player sees it: the magnifier's painted glass, rim or handle
    // (drawn over the tray) drags it; else a tool's painted pixels pick the tool, even inside the
    // magnifier's square box, whose corners are clear and reach the tray when the window is low;
    // else anywhere in that box drags the magnifier.
    if (magnifier->isVisible() &&
        HitDetectHelper::hitTest(magnifier, magnifier->convertToNodeSpace(touchPointGL))) {
        draggingMagnifier = true;
        return true;
    }
    // The tool drawn in front takes the press where two overlap.
    if (const int k = HitDetectHelper::frontmostHit(
            toolTray, trayTools, 1, 4, touchPointGL,
            [this](int i) {
                // A tray tool has a running action while its held twin flies home, so it cannot be
                // picked up again before it has landed.
                const eng::Sprite* tray = trayTools[static_cast<size_t>(i)];
                return tray->isVisible() && tray->getNumberOfRunningActions() == 0;
            });
        k != 0) {
        eng::Sprite* tray = trayTools[k];
        playOnce("tap.mp3");
        if (kTools[k].loopSound)
            toolSound = eng::AudioEngine::playEffect(kTools[k].loopSound, true, 1.0f, 0.0f, 1.0f);
        if (k == 1) toolSpark->setVisible(true);
        if (k == 4) toolSmoke->setVisible(true);
        tray->setVisible(false);
        heldTools[k]->setPosition(tray->getPosition());
        heldTools[k]->setVisible(true);
        // Must be set before SetHint(), which chooses the picture and the circles by it.
        heldTool = k;
        SetHint();
        return true;
    }
    if (magnifier->getBoundingBox().containsPoint(touchPoint)) draggingMagnifier = true;
    return true;
}

void Find_View::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);

    if (draggingMagnifier) {
        // Height is not limited, so a drag past the side still moves the cover up and down.
        if (touchPoint.x >= kCoverMinX && touchPoint.x <= kCoverMaxX) cover->setPositionX(touchPoint.x);
        cover->setPositionY(touchPoint.y);
        magnifier->setPosition(cover->getPosition() + kMagnifierFromCover);
        magnifierArea->setPosition(magnifier->getPosition() + kAreaFromMagnifier);
        return;
    }
    if (heldTool < 1 || heldTool > 4) return;

    const ToolInfo& info = kTools[heldTool];
    eng::Sprite* held = heldTools[heldTool];
    if (info.yLimited) {
        held->setPositionX(touchPoint.x);
        // The limit is 1020, or 853 in the tall layout. Above it the tool still follows sideways.
        if (touchPoint.y <= 1020.0f - static_cast<float>(Iphone_Pos)) held->setPositionY(touchPoint.y);
    } else {
        held->setPosition(touchPoint);
    }
    // Must follow the tool's move. With tool 1 held at (300, 400) the tip is at (460, 580); with
    // tool 2 a touch there puts it at (300, 530).
    toolTip->setPosition((info.tipFromHeldTool ? held->getPosition() : touchPoint) + info.tipOffset);

    for (int i = 1; i <= 3; ++i) treat(i);
}

void Find_View::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);

    draggingMagnifier = false;
    if (toolSound != 0) eng::AudioEngine::stopEffect(toolSound);
    // Zero means that no loop is playing, which Next() checks as well.
    toolSound = 0;
    if (heldTool < 1 || heldTool > 4) return;

    hint->setScaleY(0);
    // Without this the growth or the rocking would go on. The rocking may stop at an angle, so the
    // rotation is reset too.
    hint->stopAllActions();
    hint->setRotation(0);

    eng::Sprite* held = heldTools[heldTool];
    eng::Sprite* tray = trayTools[heldTool];
    // Home at 1000 design units per second, so a long drag flies back longer.
    const double t = static_cast<double>(held->getPosition().distance(tray->getPosition())) * 0.1 / 100.0;
    toolSmoke->setVisible(false);
    toolSpark->setVisible(false);
    // A tool 500 units from home takes 0.5 seconds. The same t is also the second argument of the
    // elastic easing.
    held->runAction(eng::Sequence::create(
        eng::EaseElasticOut::create(eng::MoveTo::create(t, tray->getPosition()), static_cast<float>(t)),
        eng::Hide::create()));
    // Waits as long as the flight, so the tray tool appears just as the held one is hidden.
    tray->runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::Show::create()));
    for (int i = 1; i <= 3; ++i) hintCircles[i]->setVisible(false);
    // From here on moves treat nothing until another tool is picked up.
    heldTool = 0;
}

void Find_View::onKeyReleased(eng::KeyCode /*code*/, eng::Event* /*event*/) {
    mHelper::showFullScreenAd();
    // Stops a tool's loop as well, and comes before the tap so that the tap itself is not cut off.
    eng::AudioEngine::stopAllEffects();
    playOnce("tap.mp3");
    eng::Director::getInstance()->replaceScene(LevelScreen::scene());
}
