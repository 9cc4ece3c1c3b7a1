// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "LevelScreen.h"

#include <cstdio>
#include "Globals.h"
#include "MainScreen.h"
#include "SceneDirectory.h"

#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Random.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"

using namespace eng;

namespace {

// The first pair marks thumbnails and the second marks arrows. Touch handling compares opacities
// with these values for exact equality, so a fade or any other opacity change on those sprites
// would also change what can be tapped.
constexpr uint8_t kChosen = 255;
constexpr uint8_t kNotChosen = 254;
constexpr uint8_t kUsable = 255;
constexpr uint8_t kDimmed = 150;
constexpr int32_t kFirstPatient = 1;
constexpr int32_t kLastPatient = 4;

void play(const char* file) {
    AudioEngine::playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

// The result lies in 0 .. roomCount() - 1: with 4 rooms a draw of 10 gives room 2. At least one
// room must be registered, since a remainder by zero is undefined.
uint32_t LevelScreen::roomFor(uint32_t draw) {
    return draw % SceneDirectory::roomCount();
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    const auto P = static_cast<float>(Iphone_Pos);

    background = Sprite::create("Level_Background.png");
    background->setPosition(W / 2, H / 2);
    background->setScale(dsx, dsy);
    addChild(background, 0);

    light1 = Sprite::create("Level_Light1.png");
    light1->setPosition(W / 2, H + 100);
    light1->setScale(dsx, dsy);
    addChild(light1, 0);

    char name[32];
    // Every thumbnail starts off screen on the right and unchosen; SetThumb, called further down,
    // picks the chosen one and slides the row in. Index k is the patient number, so entry 0 stays
    // null.
    for (int k = kFirstPatient; k <= kLastPatient; ++k) {
        std::snprintf(name, sizeof name, "Level_Thumb%d.png", k);
        Sprite* thumb = Sprite::create(name);
        thumb->setPosition(W + 400, H / 2);
        thumb->setScale(DesignScaled(0.6, dsx), DesignScaled(0.6, dsy));
        thumb->setOpacity(kNotChosen);
        addChild(thumb, 0);
        thumbnails[static_cast<size_t>(k)] = thumb;
    }

    // The slots lie 100 above the starting height H / 2, so the thumbnails rise a little as they
    // slide in. SetThumb reads slots by offset + 2, which ties the order here to the order of the
    // patients.
    slots[0] = Vec2(-400, H / 2 + 100);
    slots[1] = Vec2(-120, H / 2 + 100);
    slots[2] = Vec2(W / 2, H / 2 + 100);
    slots[3] = Vec2(W + 120, H / 2 + 100);
    slots[4] = Vec2(W + 400, H / 2 + 100);
    // Patients well to the left of the chosen one wait off screen on the left.
    for (int k = kFirstPatient; k <= Selected_Charater - 2 && k <= kLastPatient; ++k)
        thumbnails[static_cast<size_t>(k)]->setPosition(-400, H / 2);
    // Needs both the thumbnails and the slots filled in above. With patient 4 chosen it moves
    // patients 2, 3 and 4; patient 1 is out of its range and stays at the left waiting place.
    SetThumb();

    // Added after the thumbnails at the same z, so this light is drawn over them, while light1
    // lies behind.
    light2 = Sprite::create("Level_Light2.png");
    light2->setPosition(W / 2, H + 100);
    light2->setScale(dsx, dsy);
    addChild(light2, 0);

    nextArrow = Sprite::create("View_Next.png");
    nextArrow->setPosition(674.52f, 149.6f);
    nextArrow->setScale(dsx, dsy);
    addChild(nextArrow, 0);

    previousArrow = Sprite::create("View_Next.png");
    previousArrow->setPosition(84, 149.6f);
    previousArrow->setScale(dsx, dsy);
    previousArrow->setFlippedX(true);
    addChild(previousArrow, 0);

    homeButton = Sprite::create("Home.png");
    homeButton->setPosition(60, 970 + P);
    homeButton->setScale(DesignScaled(0.8, dsx), DesignScaled(0.8, dsy));
    addChild(homeButton, 0);

    // A dimmed arrow fails the opacity test in onTouchBegan, and that is what keeps
    // Selected_Charater within 1 to 4.
    if (Selected_Charater == kFirstPatient) previousArrow->setOpacity(kDimmed);
    if (Selected_Charater == kLastPatient) nextArrow->setOpacity(kDimmed);

    SceneSkeleton::wireInput(this);
    if (isIphone5) SceneSkeleton::applyTallLayout(this, background);
    return true;
}

void LevelScreen::SetThumb() {
    const int s = Selected_Charater;
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    auto thumb = [this](int k) -> Sprite* {
        return k >= kFirstPatient && k <= kLastPatient ? thumbnails[static_cast<size_t>(k)] : nullptr;
    };
    // The choice moves by one step at a time, so the patient chosen before is a neighbour, and
    // resetting the two neighbours is enough to leave a single thumbnail at 255. The opacities
    // switch at once, before the slide has begun.
    if (Sprite* t = thumb(s)) t->setOpacity(kChosen);
    if (Sprite* t = thumb(s - 1)) t->setOpacity(kNotChosen);
    if (Sprite* t = thumb(s + 1)) t->setOpacity(kNotChosen);
    // With patient 2 chosen, offsets -2 to 2 name patients 0 to 4: there is no patient 0, so it is
    // skipped, and patients 1, 2, 3 and 4 go to slots 1, 2, 3 and 4. Only offset 0 gets full size.
    for (int offset = -2; offset <= 2; ++offset) {
        Sprite* t = thumb(s + offset);
        if (!t) continue;
        const size_t slot = static_cast<size_t>(offset + 2);
        const float scale = offset == 0 ? 1.0f : 0.7f;
        t->runAction(Sequence::create(
            DelayTime::create(0.2),
            Spawn::create(MoveTo::create(0.6, slots[slot]),
                          ScaleTo::create(0.6, DesignScaled(scale, dsx), DesignScaled(scale, dsy)))));
    }
}

void LevelScreen::GotoPlay() {
    const uint32_t room = drawRoom();
    // If the directory gives no scene for the room, nothing is replaced and the player stays here.
    if (Scene* next = SceneDirectory::room(room)) Director::getInstance()->replaceScene(next);
}

void LevelScreen::GotoBack() {
    Director::getInstance()->replaceScene(MainScreen::scene());
}

// Tests the node's whole bounding box, transparent corners included, against the last converted
// touch, so convertTouch must run first. A null node is never hit.
bool LevelScreen::hit(const Node* node) const {
    return node && node->getBoundingBox().containsPoint(touchPoint);
}

bool LevelScreen::backgroundIdle() const {
    return background->getNumberOfRunningActions() == 0;
}

// The pause on the background is the lock that backgroundIdle tests. Its 0.8 s matches the slide
// in SetThumb (0.2 + 0.6) and outlasts the arrow's own 0.5 s pulse, so the arrow is back at its
// normal size before it can be pressed again.
void LevelScreen::pulseArrow(Sprite* arrow) {
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    arrow->runAction(Sequence::create(ScaleTo::create(0.25, DesignScaled(0.8, dsx), DesignScaled(0.8, dsy)),
                                      ScaleTo::create(0.25, dsx, dsy)));
    background->runAction(DelayTime::create(0.8));
}

bool LevelScreen::onTouchBegan(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    if (hit(nextArrow) && nextArrow->getOpacity() == kUsable && backgroundIdle()) {
        play("tap.mp3");
        pulseArrow(nextArrow);
        ++Selected_Charater;
        SetThumb();
        if (Selected_Charater == kLastPatient) nextArrow->setOpacity(kDimmed);
        // After a step forward there is at least one patient behind, so the other arrow becomes
        // usable whatever its state was. The branch below mirrors this.
        previousArrow->setOpacity(kUsable);
    } else if (hit(previousArrow) && previousArrow->getOpacity() == kUsable && backgroundIdle()) {
        play("tap.mp3");
        pulseArrow(previousArrow);
        --Selected_Charater;
        SetThumb();
        if (Selected_Charater == kFirstPatient) previousArrow->setOpacity(kDimmed);
        nextArrow->setOpacity(kUsable);
    }
    // True even on a miss, because the home button and the thumbnails respond in onTouchEnded.
    return true;
}

void LevelScreen::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void LevelScreen::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    if (hit(homeButton) && homeButton->getNumberOfRunningActions() == 0) {
        play("tap.mp3");
        // Leaving by the home button forgets the choice, unlike the back key. The scene changes
        // only after the 0.4 s pulse, and the running-action test above ignores further taps on
        // the button until then.
        Selected_Charater = kFirstPatient;
        homeButton->runAction(
            Sequence::create(ScaleTo::create(0.2, DesignScaled(0.6, dsx), DesignScaled(0.6, dsy)),
                             ScaleTo::create(0.2, DesignScaled(0.8, dsx), DesignScaled(0.8, dsy)),
                             CallFunc::create([this] { GotoBack(); })));
    }
    for (int k = kFirstPatient; k <= kLastPatient; ++k) {
        Sprite* thumb = thumbnails[static_cast<size_t>(k)];
        // Where the finger lifts decides, not where it went down. A touch that has just stepped an
        // arrow finds the background busy and cannot start a room as well.
        if (!hit(thumb) || thumb->getOpacity() != kChosen || !backgroundIdle()) continue;
        play("click.mp3");
        // Locks arrows and thumbnails for the 0.25 + 0.25 s pulse below, at whose end GotoPlay
        // draws the room.
        background->runAction(DelayTime::create(0.5));
        light2->runAction(ScaleTo::create(0.25, dsx, dsy));
        thumb->runAction(
            Sequence::create(ScaleTo::create(0.25, DesignScaled(0.8, dsx), DesignScaled(0.8, dsy)),
                             ScaleTo::create(0.25, dsx, dsy), CallFunc::create([this] { GotoPlay(); })));
        ParticleSystem* blast = ParticleSystem::create("Zoom_Blast.plist");
        blast->setPosition(thumb->getPosition());
        addChild(blast, 10);
    }
}

void LevelScreen::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {
    // Comes before the tap sound, which it would otherwise cut off.
    AudioEngine::stopAllEffects();
    play("tap.mp3");
    Director::getInstance()->replaceScene(MainScreen::scene());
}
