// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea5.h"

#include <cstdio>
#include <iterator>

#include "eng/actions/Action.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"

using namespace eng;

namespace {

// Pieces: 1 a yellow stain (the spray, tool 3), 2 and 3 sore spots (gel, tool 5), 4 and 5 sore
// swellings on the gum (the syringe, tool 2), 6 a hot tooth (the ice stick, tool 4), 7 to 10 food
// bits (the plucker, tool 6).
const Vec2 kDirt[] = {
    {384.5f, 556.09f},  {546.73f, 539.12f}, {485.83f, 555.09f}, {219.77f, 540.12f}, {285.66f, 558.09f},
    {285.16f, 451.76f}, {415.45f, 450.27f}, {371.02f, 620.99f}, {513.79f, 481.71f}, {234.75f, 597.02f},
};

constexpr int kSyringe = 2;
constexpr int kIce = 4;
constexpr int kGel = 5;
constexpr int kPlucker = 6;

const RoomTool kTools[] = {
    showerTool(10, 3),
    // The syringe: its own rule (PlayArea5::placeSyringe); the pieces name its hint rings.
    {.thumbImage = "Scree5_Thumb_Tool2.png",
     .thumbPos = {131.91f, 250.68f},
     .thumbScale = 0.85,
     .heldImage = "Scree5_Tool2.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_11.png",
     .pickReaction = 3,
     .tipOffset = {0.0f, 165.0f},
     .firstDirt = 4,
     .lastDirt = 5},
    {.thumbImage = "Scree1_Thumb_Tool4.png",
     .thumbPos = {241.68f, 265.59f},
     .thumbScale = 0.85,
     .heldImage = "Scree1_Tool4.png",
     .heldAnchor = {0.25f, 0.75f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_26.png",
     .particle = "Tool4_Particle.plist",
     .particleAt = {100.0f, -10.0f},
     .pickReaction = 2,
     .pickSound = "cs5_spray1.mp3",
     .tipOffset = {-35.0f, 260.0f},
     .heldYLimit = 800.0f,
     .tipKeepsHeight = true,
     .rule = ToolRule::Fade,
     .firstDirt = 1,
     .lastDirt = 1},
    {.thumbImage = "Scree5_Thumb_Tool1.png",
     .thumbPos = {389.45f, 215.66f},
     .thumbScale = 0.85,
     .heldImage = "Scree5_Tool1.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_12.png",
     .pickReaction = 2,
     .tipOffset = {0.0f, 0.0f},
     .rule = ToolRule::Fade,
     .firstDirt = 6,
     .lastDirt = 6,
     .workSound = "ice_move.mp3",
     .workSoundWhen = WorkSound::OverLivePiece},
    // The gel tube (drawn for room 3): its own rule (PlayArea5::layGel).
    {.thumbImage = "Scree3_Thumb_Tool3.png",
     .thumbPos = {529.78f, 259.11f},
     .thumbScale = 0.85,
     .heldImage = "Scree3_Tool3.png",
     .heldZ = 10,
     .hintImage = "Hint_thumb_28.png",
     .pickReaction = 3,
     .tipOffset = {0.0f, 100.0f},
     .firstDirt = 2,
     .lastDirt = 3,
     .contactReaction = 2},
    // The plucker: its own rule (PlayArea5::pluck).
    {.thumbImage = "Scree5_Thumb_Tool3.png",
     .thumbPos = {632.13f, 251.08f},
     .thumbScale = 0.85,
     .heldImage = "Scree5_Tool3_1.png",
     .heldAnchor = {0.5f, 0.1f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_18.png",
     .tipOffset = {0.0f, 210.0f},
     .firstDirt = 7,
     .lastDirt = 10},
    vacuumTool(10, 0),
};

const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Screen5_Dust%d.png",
    .dirtPos = kDirt,
    .trayTableY = 175.0f,
    .nextButtonPos = {720.0f, 970.0f},
    .mouthRingPos = {380.01f, 565.4f},
    .dirtRingZ = 1,
    .toolTipZ = 10,
    .adBeforeStoppingSounds = true,
};

constexpr const char* kPluckSound = "plucker.mp3";
constexpr const char* kPluckerOpen = "Scree5_Tool3_1.png";
constexpr const char* kPluckerHolding = "Scree5_Tool3_2.png";

// The syringe's parts, in its own space: the dose's top edge at rest, how far the plunger draws
// back and how long the injection runs.
constexpr float kDoseRestBelowTop = 50.0f;
constexpr float kDoseRestScaleY = 0.34f;
constexpr float kPlungerTravel = 90.0f;
constexpr double kInjectionStart = 0.1;
// Where the pointing hand sits while the syringe waits on its spot: its fingertip on the
// barrel just above the plunger's flange, the hand over the tray at the syringe's lower right.
constexpr Vec2 kTapCue{63.0f, -68.0f};
constexpr double kInjectionTime = 1.2;
constexpr double kSwellingShrink = 1.3;
constexpr double kSwellingPause = 0.15;

// Gel lies on a spot at once and, with the spot under it, fades away later.
constexpr double kGelStays = 5.0;
constexpr double kGelFades = 2.0;

// The food bits' places on the plate, the plucker's first target first.
const Vec2 kPlatePlaces[4] = {{128.57f, 64.48f}, {188.57f, 84.48f}, {213.57f, 34.48f}, {258.57f, 64.48f}};

// The plucker's row: its targets are the food bits that go onto the plate.
const RoomTool& plucker() {
    return kTools[kPlucker - 1];
}

// Whether piece is one of the plucker's food bits (it has a place on the plate).
bool foodBit(int piece) {
    return piece >= plucker().firstDirt && piece <= plucker().lastDirt &&
           piece - plucker().firstDirt < static_cast<int>(std::size(kPlatePlaces));
}

std::string dustName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, kRoom.dirtPattern, i);
    return name;
}

}  // namespace

const RoomTable& PlayArea5::roomTable() {
    return kRoom;
}

Vec2 PlayArea5::syringeSpot(int piece) {
    return piece == 4 ? Vec2{219.77f, 352.76f} : Vec2{287.66f, 375.23f};
}

Vec2 PlayArea5::platePlace(int piece) {
    return foodBit(piece) ? kPlatePlaces[piece - plucker().firstDirt] : Vec2{};
}

PlayArea5::PlayArea5() : TreatmentRoom(kRoom) {}

// --- building ---------------------------------------------------------------------------------

void PlayArea5::buildRoom() {
    TreatmentRoom::buildRoom();
    // Piece 3 comes forward, over the pieces at z 0.
    dirt[3]->setLocalZOrder(1);

    const struct {
        Vec2 at;
        float rotation;
        float scale;
    } gel[2] = {{{474.85f, 550.1f}, 0.0f, 0.65f}, {{541.74f, 544.11f}, 20.0f, 0.45f}};
    for (size_t k = 0; k < gelSpots.size(); ++k) {
        Sprite* spot = Sprite::create("UseTool_2.png");
        spot->setPosition(gel[k].at);
        spot->setRotation(gel[k].rotation);
        spot->setScale(gel[k].scale);
        spot->setOpacity(0);
        addChild(spot, 2);
        gelSpots[k] = spot;
    }

    pluckPlate = Sprite::create("Player5_Plate.png");
    pluckPlate->setScale(DesignScaleX(), DesignScaleY());
    pluckPlate->setPosition(kPlateAway);
    addChild(pluckPlate, 5);
    for (int i = plucker().firstDirt; i <= plucker().lastDirt; ++i) {
        Sprite* bit = Sprite::create(dustName(i));
        bit->setPosition(platePlace(i));
        bit->setVisible(false);
        pluckPlate->addChild(bit);
        platePieces[static_cast<size_t>(i)] = bit;
    }
}

void PlayArea5::addTools() {
    TreatmentRoom::addTools();
    // The syringe's barrel, dose and plunger lie behind its glass, in this order.
    Sprite* syringe = toolSprites[kSyringe];
    const Size s = syringe->getContentSize();
    syringeBarrel = Sprite::create("Scree5_Tool2_part4.png");
    syringeBarrel->setPosition(s.width / 2, s.height / 2);
    syringe->addChild(syringeBarrel, -1);
    syringeDose = Sprite::create("Scree5_Tool2_part3.png");
    syringeDose->setPosition(s.width / 2, s.height - kDoseRestBelowTop);
    syringeDose->setAnchorPoint({0.5f, 1.0f});
    syringeDose->setScaleY(kDoseRestScaleY);
    syringe->addChild(syringeDose, -1);
    syringePlunger = Sprite::create("Scree5_Tool2_part1.png");
    syringePlunger->setPosition(s.width / 2, s.height / 2);
    syringe->addChild(syringePlunger, -1);

    Sprite* plucker = toolSprites[kPlucker];
    const Size p = plucker->getContentSize();
    carriedPiece = Sprite::create(dustName(8));
    carriedPiece->setPosition(p.width / 2 + 15.0f, p.height);
    carriedPiece->setScale(DesignScaleX(), DesignScaleY());
    carriedPiece->setVisible(false);
    plucker->addChild(carriedPiece);
}

// --- touches ----------------------------------------------------------------------------------

bool PlayArea5::onTouchBegan(Touch* touch, Event* event) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    Sprite* syringe = toolSprites[kSyringe];
    if (syringe->getBoundingBox().containsPoint(touchPoint) && syringe->getTag() == 1 && currentTool == 0 &&
        syringePlunger->getNumberOfRunningActions() == 0)
        startInjection();
    return TreatmentRoom::onTouchBegan(touch, event);
}

bool PlayArea5::canPick(int n) const {
    // The tray stays locked from the syringe's pick until it is back home, also while it waits.
    return toolThumbs[static_cast<size_t>(n)]->getOpacity() == 255 && !toolSprites[kSyringe]->isVisible();
}

void PlayArea5::moveTool(int n) {
    switch (n) {
        case kSyringe:
            placeTool(n);
            placeSyringe();
            return;
        case kIce:
            // The rule before the hum, so the hum stops on the very move that cools the tooth.
            placeTool(n);
            applyRule(n);
            updateWorkSound(n);
            return;
        case kGel:
            placeTool(n);
            layGel();
            return;
        case kPlucker:
            placeTool(n);
            pluck();
            return;
        default:
            TreatmentRoom::moveTool(n);
    }
}

void PlayArea5::showHintRings(int n) {
    if (n != kSyringe && n != kGel && n != kPlucker) {
        TreatmentRoom::showHintRings(n);
        return;
    }
    // These tools' pieces stay in the picture once treated (shrunk, under gel) or come back
    // (a dropped bit): their tag says whether they still need the tool.
    const RoomTool& t = toolData(n);
    for (int i = t.firstDirt; i <= t.lastDirt; ++i) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (piece->getTag() == 1) continue;
        dirtRings[static_cast<size_t>(i)]->setPosition(piece->getPosition());
        dirtRings[static_cast<size_t>(i)]->setVisible(true);
    }
}

void PlayArea5::placeSyringe() {
    for (int i : {4, 5}) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (piece->getTag() == 1 || !meets(toolTip, piece)) continue;
        reactToContact(toolData(kSyringe).contactReaction);
        playSound("sc6_injection.mp3");
        dirtRings[static_cast<size_t>(i)]->setVisible(false);
        piece->setTag(1);
        hintBubble->stopAllActions();
        hintBubble->setScale(0.0f);
        dirtRings[4]->setVisible(false);
        dirtRings[5]->setVisible(false);
        targetDirt = i;
        Sprite* syringe = toolSprites[kSyringe];
        syringe->setTag(1);
        syringe->setPosition(syringeSpot(i));
        // The stroke goes on with nothing in hand: the syringe stays where it is, and the
        // pointing hand shows that it waits for a tap.
        showPointingHand(syringeSpot(i) + kTapCue);
        toolTip->setPosition(touchPoint.x, -500.0f);
        currentTool = 0;
        return;
    }
}

bool PlayArea5::idleCue(Vec2& at) const {
    if (toolSprites[kSyringe]->getTag() != 1 || !toolSprites[kSyringe]->isVisible())
        return TreatmentRoom::idleCue(at);
    at = syringeSpot(targetDirt) + kTapCue;
    return true;
}

void PlayArea5::startInjection() {
    Sprite* syringe = toolSprites[kSyringe];
    const Size s = syringe->getContentSize();
    syringe->setTag(0);
    hidePointingHand();
    playSound("Injectionshuck.mp3");
    syringeDose->runAction(Sequence::create(DelayTime::create(kInjectionStart),
                                            MoveTo::create(kInjectionTime, Vec2(s.width / 2, s.height))));
    syringeDose->runAction(
        Sequence::create(DelayTime::create(kInjectionStart), ScaleTo::create(kInjectionTime, 1.0f, 1.0f)));
    syringePlunger->runAction(Sequence::create(DelayTime::create(kInjectionStart),
                                               MoveBy::create(kInjectionTime, Vec2(0.0f, -kPlungerTravel))));
    dirt[static_cast<size_t>(targetDirt)]->runAction(
        Sequence::create(ScaleTo::create(kSwellingShrink, 0.0f), DelayTime::create(kSwellingPause),
                         CallFunc::create([this] { Reset_Ing(); })));
}

void PlayArea5::Reset_Ing() {
    if (targetDirt < 1 || targetDirt > kMaxDirt) return;
    ++cleanedCount[kSyringe];
    playSound("object_tap_sparkle.mp3");
    ParticleSystem* burst = ParticleSystem::create("Clean.plist");
    burst->setPosition(dirt[static_cast<size_t>(targetDirt)]->getPosition());
    addChild(burst, 5);

    Sprite* syringe = toolSprites[kSyringe];
    Sprite* thumb = toolThumbs[kSyringe];
    syringe->setTag(0);
    const Vec2 home = thumbInRoom(kSyringe);
    const double t = returnTime(syringe->getPosition().distance(home));
    syringe->runAction(Sequence::create(
        EaseElasticOut::create(MoveTo::create(t, home), static_cast<float>(t - 0.05)), Hide::create()));
    thumb->runAction(Sequence::create(DelayTime::create(t), Show::create()));

    const Size s = syringe->getContentSize();
    syringePlunger->runAction(
        Sequence::create(DelayTime::create(t), MoveTo::create(0.0, Vec2(s.width / 2, s.height / 2))));
    syringeDose->runAction(Sequence::create(
        DelayTime::create(t), MoveTo::create(0.0, Vec2(s.width / 2, s.height - kDoseRestBelowTop)),
        ScaleTo::create(0.0, 1.0f, kDoseRestScaleY)));

    // The wince of the needle ends with it: nothing else would idle the patient, as no tool is
    // in hand when this stroke's finger lifts.
    if (currentTool == 0 && (reacting || expressionState != 0)) {
        reacting = false;
        Char_idel();
    }

    if (cleanedCount[kSyringe] == 2) setDoneMark(kSyringe);
}

void PlayArea5::layGel() {
    for (int i : {2, 3}) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (piece->getTag() == 1 || !meets(toolTip, piece)) continue;
        reactToContact(toolData(kGel).contactReaction);
        piece->setTag(1);
        dirtRings[static_cast<size_t>(i)]->setVisible(false);
        ++cleanedCount[kGel];
        playSound("sc3_kremica.mp3");
        Sprite* gel = i == 2 ? gelSpots[1] : gelSpots[0];
        for (Sprite* s : {gel, piece})
            s->runAction(Sequence::create(FadeTo::create(0.0, 255), DelayTime::create(kGelStays),
                                          FadeTo::create(kGelFades, 0)));
        if (cleanedCount[kGel] == 2) setDoneMark(kGel);
    }
}

void PlayArea5::pluck() {
    for (int i = plucker().firstDirt; i <= plucker().lastDirt; ++i) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (!carrying && piece->getTag() != 1 && meets(toolTip, piece)) {
            playSound(kPluckSound);
            pluckPlate->runAction(MoveTo::create(0.1, kPlateIn));
            carriedPiece->setTexture(dustName(i));
            piece->setTag(1);
            targetDirt = i;
            carrying = true;
            piece->setVisible(false);
            carriedPiece->setVisible(true);
            toolSprites[kPlucker]->setTexture(kPluckerHolding);
            dirtRings[static_cast<size_t>(i)]->setVisible(false);
        } else if (carrying && meets(toolTip, pluckPlate)) {
            dropOnPlate();
        }
    }
}

void PlayArea5::dropOnPlate() {
    ++cleanedCount[kPlucker];
    playSound(kPluckSound);
    if (foodBit(targetDirt)) platePieces[static_cast<size_t>(targetDirt)]->setVisible(true);
    carrying = false;
    carriedPiece->setVisible(false);
    toolSprites[kPlucker]->setTexture(kPluckerOpen);
    if (cleanedCount[kPlucker] == 4) {
        cleanedCount[kPlucker] = 5;
        cleanBurst(mouthBack->getPosition());
        setDoneMark(kPlucker);
    }
}

void PlayArea5::beforeToolReturn(int n) {
    if (n == kPlucker && carrying) {
        // A bit not brought to the plate goes back where it was.
        playSound(kPluckSound);
        carrying = false;
        toolSprites[kPlucker]->setTexture(kPluckerOpen);
        carriedPiece->setVisible(false);
        Sprite* piece = dirt[static_cast<size_t>(targetDirt)];
        piece->setTag(0);
        piece->setVisible(true);
    }
    // The plate leaves with every stroke, even in the middle of its slide.
    pluckPlate->stopAllActions();
    pluckPlate->setPosition(kPlateAway);
}
