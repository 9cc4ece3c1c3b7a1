// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea3.h"

#include "eng/actions/Action.h"
#include "eng/events/Events.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Application.h"

using namespace eng;

namespace {

const Vec2 kDirt[] = {
    {322.1f, 617.02f},  {424.43f, 621.52f}, {514.28f, 473.26f}, {371.52f, 624.01f}, {478.34f, 611.53f},
    {304.63f, 461.78f}, {468.86f, 460.28f}, {274.68f, 611.04f}, {412.95f, 450.8f},
};

constexpr int kGel = 3, kFoam = 4, kPuller = 5, kDryer = 6;
constexpr const char* kGelSound = "sc3_kremica.mp3";
constexpr const char* kGelSpot = "screen6_Tubegell.png";
constexpr const char* kFoamBurst = "effect_yayi_paomo1.plist";
constexpr const char* kPullerGrips = "Scree6_Tool1_1.png";
constexpr const char* kDryerSmoke = "smok.plist";

// Pieces: 1 a brown stain (the drill, tool 2), 2 and 3 sore spots (the gel, tool 3), 4 the
// cracked loose tooth (the puller, tool 5, and the tilt), 5 to 8 crusts (the foam tool, tool 4),
// 9 a film (the dryer, tool 6). Tools 3 and 5 have their own rules (RoomTool::rule None).
const RoomTool kTools[] = {
    showerTool(10, 1),
    {.thumbImage = "Scree1_Thumb_Tool5.png",
     .thumbPos = {95.97f, 210.69f},
     .thumbScale = 0.8,
     .heldImage = "Scree1_Tool5_1.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_2.png",
     .pickReaction = 3,
     .pickSound = "Tool12.mp3",
     .pickFrames = {"Scree1_Tool5_1.png", "Scree1_Tool5_2.png"},
     .frameDelay = 0.1,
     .tipOffset = {-80.0f, 100.0f},
     .rule = ToolRule::Fade,
     .firstDirt = 1,
     .lastDirt = 1,
     .contactReaction = 1},
    {.thumbImage = "Scree3_Thumb_Tool3.png",
     .thumbPos = {241.73f, 229.66f},
     .thumbScale = 0.8,
     .heldImage = "Scree3_Tool3.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_24.png",
     .pickReaction = 2,
     .tipOffset = {0.0f, 155.0f},
     .rule = ToolRule::None,
     .firstDirt = 2,
     .lastDirt = 3,
     .contactReaction = 2},
    {.thumbImage = "Scree2_Thumb_Tool3.png",
     .thumbPos = {333.55f, 255.12f},
     .thumbScale = 0.8,
     .heldImage = "Scree2_Tool3.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_6.png",
     .pickReaction = 2,
     .tipOffset = {-15.0f, 175.0f},
     .rule = ToolRule::None,
     .firstDirt = 5,
     .lastDirt = 8,
     .contactReaction = 2,
     .workSound = "Tool2.mp3",
     .workSoundWhen = WorkSound::OverAnyPiece},
    {.thumbImage = "Scree6_Thumb_Tool1.png",
     .thumbPos = {453.83f, 247.63f},
     .thumbScale = 0.8,
     .heldImage = "Scree6_Tool1_2.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_21.png",
     .pickReaction = 3,
     .tipOffset = {15.0f, 165.0f},
     .rule = ToolRule::None},  // no rings: the grip is its own rule
    {.thumbImage = "Scree3_Thumb_Tool6.png",
     .thumbPos = {608.12f, 220.18f},
     .thumbScale = 0.8,
     .heldImage = "Scree3_Tool6.png",
     .heldAnchor = {0.28f, 0.88f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_25.png",
     .pickReaction = 3,
     .pickSound = "Sfxlab_hair dryer.mp3",
     .tipOffset = {-175.0f, 103.0f},
     .heldYLimit = 920.0f,
     .tipKeepsHeight = true,
     .rule = ToolRule::Fade,
     .firstDirt = 9,
     .lastDirt = 9,
     .contactReaction = 1},
    vacuumTool(10, 0, {-130.0f, 200.0f}),
};

const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Screen3_Dust%d.png",
    .dirtPos = kDirt,
    .trayTableY = 175.0f,
    .nextButtonPos = {720.0f, 970.0f},
    .dirtRingZ = 1,
    .toolTipZ = -1,
    .idleTrack = 1,
    .adBeforeStoppingSounds = true,
};

// The dryer's smoke, on the held dryer behind it, at (25, held height - 30).
constexpr Vec2 kSmokeAt{25.0f, -30.0f};

struct GelSpotRow {
    int piece;
    Vec2 position;
    float rotation;
};
// Spot A marks the gel on piece 3, spot B on piece 2.
const GelSpotRow kGelSpots[2] = {{3, {515.28f, 475.26f}, 0.0f}, {2, {423.93f, 621.52f}, -40.0f}};

Sprite* gelSpotFor(const std::array<Sprite*, 2>& spots, int piece) {
    for (size_t k = 0; k < 2; ++k)
        if (kGelSpots[k].piece == piece) return spots[k];
    return nullptr;
}

}  // namespace

const RoomTable& PlayArea3::roomTable() {
    return kRoom;
}

PlayArea3::PlayArea3() : TreatmentRoom(kRoom) {}

// --- building ---------------------------------------------------------------------------------

void PlayArea3::buildRoom() {
    TreatmentRoom::buildRoom();
    // The sore spot on the lower tooth lies over the tooth row's neighbours.
    dirt[3]->setLocalZOrder(1);
    // Tooth 5 stays hidden behind the loose piece until it is pulled out.
    upperTeeth[5]->setVisible(false);

    for (size_t k = 0; k < 2; ++k) {
        Sprite* spot = Sprite::create(kGelSpot);
        spot->setPosition(kGelSpots[k].position);
        spot->setRotation(kGelSpots[k].rotation);
        spot->setVisible(false);
        addChild(spot, 1);
        gelSpots[k] = spot;
    }

    addTiltHints();
}

void PlayArea3::addTools() {
    TreatmentRoom::addTools();
    Sprite* dryer = toolSprites[static_cast<size_t>(kDryer)];
    ParticleSystem* smoke = ParticleSystem::create(kDryerSmoke);
    smoke->setPosition(kSmokeAt.x, dryer->getContentSize().height + kSmokeAt.y);
    dryer->addChild(smoke, -1);
}

void PlayArea3::wireExtraInput() {
    Device::setAccelerometerEnabled(true);
    EventListenerAcceleration* tilt =
        EventListenerAcceleration::create([this](Acceleration* a, Event*) { accelerated(*a); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tilt, this);
}

void PlayArea3::onExit() {
    Device::setAccelerometerEnabled(false);
    TreatmentRoom::onExit();
}

// --- touches ----------------------------------------------------------------------------------

bool PlayArea3::canPick(int n) const {
    // While the tilt is awaited the tray is locked.
    return toolThumbs[static_cast<size_t>(n)]->getOpacity() == 255 && !tiltPhoneHint->isVisible();
}

void PlayArea3::pickEffects(int n) {
    // The puller shows its open jaws again: it grips only on the loose piece.
    if (n == kPuller)
        toolSprites[static_cast<size_t>(kPuller)]->setTexture(toolImageNames[static_cast<size_t>(kPuller)]);
    TreatmentRoom::pickEffects(n);
}

void PlayArea3::moveTool(int n) {
    switch (n) {
        case kGel:
            placeTool(n);
            gelRule();
            return;
        case kFoam:
            TreatmentRoom::moveTool(n);  // placed, its sound on or off, no table rule
            foamRule();
            return;
        case kPuller: {
            placeTool(n);
            Sprite* loose = dirt[static_cast<size_t>(kLoosePiece)];
            // Once pulled (tag 1) the piece is out, even while it still falls.
            gripWhenResting(loose->getTag() != 1 && meets(toolTip, loose) ? kLoosePiece : 0);
            return;
        }
        default:
            TreatmentRoom::moveTool(n);
    }
}

void PlayArea3::gelRule() {
    const RoomTool& t = toolData(kGel);
    for (int i = t.firstDirt; i <= t.lastDirt; ++i) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (piece->getTag() == 1 || !meets(toolTip, piece)) continue;
        reactToContact(t.contactReaction);
        piece->setTag(1);
        dirtRings[static_cast<size_t>(i)]->setVisible(false);
        piece->setVisible(false);
        playSound(kGelSound);
        if (Sprite* spot = gelSpotFor(gelSpots, i)) {
            spot->setVisible(true);
            spot->runAction(Sequence::create(DelayTime::create(5.0), FadeTo::create(2.0, 0)));
        }
        pieceCleaned(kGel, i);  // the check mark comes with the second spot
    }
}

void PlayArea3::foamRule() {
    const RoomTool& t = toolData(kFoam);
    for (int i = t.firstDirt; i <= t.lastDirt; ++i) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (piece->getTag() == 1 || !meets(toolTip, piece)) continue;
        reactToContact(t.contactReaction);
        // The piece's one-second delay is its foam clock: at most one burst a second.
        if (piece->getNumberOfRunningActions() == 0) {
            ParticleSystem* foam = ParticleSystem::create(kFoamBurst);
            foam->setPosition(piece->getPosition());
            addChild(foam, 0);
            piece->runAction(DelayTime::create(1.0));
        }
        dirtRings[static_cast<size_t>(i)]->setVisible(false);
        if (wearDown(i)) pieceCleaned(kFoam, i);
    }
}

void PlayArea3::gripPiece(int piece) {
    Sprite* loose = dirt[static_cast<size_t>(kLoosePiece)];
    if (piece != kLoosePiece || currentTool != kPuller || loose->getTag() == 1) return;
    Sprite* puller = toolSprites[static_cast<size_t>(kPuller)];
    puller->setTexture(kPullerGrips);
    closeHintBubble();
    expressionState = 1;
    Char_expetion();
    puller->setPosition(kGripRest);
    armTilt(puller, loose->getPosition());
    // The puller stays in the mouth: the rest of the stroke moves and returns nothing.
    currentTool = 0;
}

void PlayArea3::onTouchEnded(Touch* touch, Event* event) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    gripOnLift();  // a grip keeps the puller in the mouth: nothing is in hand any more
    const bool toolInHand = currentTool >= 1 && currentTool <= table().tools();
    const bool spent = reacting;
    const bool idlesAnyway = expressionState != 0 || reacting;
    TreatmentRoom::onTouchEnded(touch, event);
    if (!toolInHand) return;
    if (!idlesAnyway) Char_idel();
    reacting = spent;
}

// --- the tilt ---------------------------------------------------------------------------------

bool PlayArea3::pulls(double y) {
    const float t = static_cast<float>((y + 1.0) / 2.0 * static_cast<double>(0.7f));
    return t > 0.5f;
}

void PlayArea3::accelerated(const Acceleration& sample) {
    if (tiltArmed && pulls(sample.y)) pullOut();
}

void PlayArea3::pullOut() {
    disarmTilt();

    Sprite* puller = toolSprites[static_cast<size_t>(kPuller)];
    puller->runAction(Sequence::create(JumpBy::create(0.4, Vec2(0.0f, 0.0f), 20.0f, 1),
                                       RotateTo::create(0.0, 0.0f), MoveTo::create(0.3, thumbInRoom(kPuller)),
                                       Hide::create()));
    upperTeeth[5]->runAction(Sequence::create(DelayTime::create(0.55), Show::create()));
    Sprite* loose = dirt[static_cast<size_t>(kLoosePiece)];
    loose->setTag(1);  // out of the mouth from now on: it cannot be gripped while it falls
    loose->runAction(Sequence::create(JumpBy::create(0.4, Vec2(0.0f, 0.0f), 20.0f, 1),
                                      MoveTo::create(0.8, Vec2(loose->getPositionX(), -300.0f)),
                                      Hide::create()));
    setDoneMark(kPuller);
    toolThumbs[static_cast<size_t>(kPuller)]->runAction(
        Sequence::create(DelayTime::create(0.7), Show::create(), CallFunc::create([this] { Char_idel(); })));
}
