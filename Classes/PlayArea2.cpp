// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea2.h"

#include "eng/actions/Action.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"

using namespace eng;

namespace {

// Pieces: 1 the sticky film between the front teeth (the spray), 2 to 6 candy (knocked off by
// the spade), 7 to 9 tartar (the foam tool).
const Vec2 kDirt[] = {
    {383.0f, 543.08f},  {370.02f, 622.95f}, {271.19f, 611.97f}, {251.72f, 481.68f}, {365.03f, 450.73f},
    {519.78f, 485.18f}, {477.35f, 609.97f}, {305.13f, 458.22f}, {468.36f, 459.22f},
};

constexpr const char* kSprayFrame1 = "Scree2_Tool1_1.png";
constexpr const char* kSprayFrame2 = "Scree2_Tool1_2.png";

const RoomTool kTools[] = {
    showerTool(3, 2),
    {.thumbImage = "Scree2_Thumb_Tool1.png",
     .thumbPos = {159.37f, 258.34f},
     .heldImage = kSprayFrame1,
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_5.png",
     .pickReaction = 3,
     .tipOffset = {30.0f, 160.0f},
     .rule = ToolRule::None,  // sprayMove()
     .firstDirt = 1,
     .lastDirt = 1},
    {.thumbImage = "Scree2_Thumb_Tool2.png",
     .thumbPos = {390.14f, 274.81f},
     .heldImage = "Scree2_Tool2.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_7.png",
     .pickReaction = 2,
     .tipOffset = {0.0f, 180.0f},
     .rule = ToolRule::KnockOff,
     .firstDirt = 2,
     .lastDirt = 6},
    {.thumbImage = "Scree2_Thumb_Tool3.png",
     .thumbPos = {599.89f, 275.31f},
     .heldImage = "Scree2_Tool3.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_6.png",
     .tipOffset = {-15.0f, 175.0f},
     .rule = ToolRule::Foam,
     .firstDirt = 7,
     .lastDirt = 9,
     .contactReaction = 2,
     .workSound = "Tool2.mp3",
     .workSoundWhen = WorkSound::OverLivePiece},
    vacuumTool(3, 3),
};

const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Screen2_Dust%d.png",
    .dirtPos = kDirt,
    .trayTableY = 175.0f,
    .nextButtonPos = {720.0f, 970.0f},
    .fallTime = 1.0,
};

constexpr int kSpray = 2;
// Tags of the spray's frame animation and of the smoke's bob, so that switching the spray on
// again replaces them instead of stacking a second bob on the smoke.
constexpr int kSprayFramesTag = 0x7201;
constexpr int kSmokeBobTag = 0x7202;

}  // namespace

const RoomTable& PlayArea2::roomTable() {
    return kRoom;
}

PlayArea2::PlayArea2() : TreatmentRoom(kRoom) {}

void PlayArea2::buildRoom() {
    addAnatomy();
    addDirt();
    addFinishTool();
    addLamp();
    addMouthRing();
    addLampGlow();
    addTray();
    addTools();
    addPointingHand();
    arrangeTools();
    sendToolsAway();
    addFlowAnimation();
    addHintBubble();
    // The smoke rides on the spray's nozzle, mirrored so that it billows up and to the left.
    Sprite* spray = toolSprites[kSpray];
    const Size s = spray->getContentSize();
    smoke = ParticleSystem::create("Sprey_smok.plist");
    smoke->setPosition(s.width - 40.0f, s.height - 10.0f);
    smoke->setScaleX(-1.0f);
    smoke->setVisible(false);
    spray->addChild(smoke);
    addNextButton();
    fillHintNames();
    addFinishRing();
    addToolTip();
}

void PlayArea2::moveTool(int n) {
    if (n == kSpray)
        sprayMove();
    else
        TreatmentRoom::moveTool(n);
}

// The spray smokes and sounds only while its nozzle is on the film; once the film is gone it
// keeps going until the finger is lifted.
void PlayArea2::sprayMove() {
    placeTool(kSpray);
    Sprite* film = dirt[1];
    if (film->getTag() == 1) return;
    if (!meets(toolTip, film)) {
        if (smoke->isVisible()) sprayOff();
        return;
    }
    reactToContact(1);
    if (!smoke->isVisible()) sprayOn();
    dirtRings[1]->setVisible(false);
    if (wearDown(1)) pieceCleaned(kSpray, 1);
}

void PlayArea2::sprayOn() {
    Sprite* spray = toolSprites[kSpray];
    toolSound = playSound("Tool1.mp3", true);
    smoke->setVisible(true);
    spray->stopActionByTag(kSprayFramesTag);
    Action* frames = RepeatForever::create(
        Animate::create(Animation::createWithFileNames({kSprayFrame1, kSprayFrame2}, 0.2)));
    frames->setTag(kSprayFramesTag);
    spray->runAction(frames);
    smoke->stopActionByTag(kSmokeBobTag);
    smoke->setPosition(spray->getContentSize().width - 40.0f, spray->getContentSize().height - 10.0f);
    Action* bob = RepeatForever::create(
        Sequence::create(MoveBy::create(0.2, Vec2(0.0f, -30.0f)), MoveBy::create(0.2, Vec2(0.0f, 30.0f))));
    bob->setTag(kSmokeBobTag);
    smoke->runAction(bob);
}

void PlayArea2::sprayOff() {
    Sprite* spray = toolSprites[kSpray];
    stopToolSound();
    smoke->setVisible(false);
    spray->stopAllActions();
    spray->setTexture(kSprayFrame1);
}

void PlayArea2::beforeToolReturn(int n) {
    smoke->setVisible(false);
    if (n == kSpray) toolSprites[kSpray]->stopAllActions();
}

void PlayArea2::afterToolReturn(int /*n*/) {
    Char_idel();
}

FiniteTimeAction* PlayArea2::thumbReturn(int /*n*/, double t) {
    return Sequence::create(DelayTime::create(t), Show::create(), CallFunc::create([this] { Complet(); }));
}
