// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea6.h"

#include <cstdio>

#include "Globals.h"
#include "eng/actions/Action.h"
#include "eng/base/Log.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Application.h"

using namespace eng;

namespace {

constexpr const char* kTap = "tap.mp3";
constexpr const char* kRing = "Ring_Hint.plist";
constexpr const char* kPullerOpen = "Scree6_Tool1_2.png";
constexpr const char* kPullerGripping = "Scree6_Tool1_1.png";
constexpr const char* kBraceThumb = "Scree6_Thumb_Tool3.png";
constexpr const char* kBraceThumbOut = "Scree6_Thumb_Tool3_1.png";

// The three broken bits: 1 and 2 in the upper teeth, 3 in the lower ones.
const Vec2 kDirt[] = {{425.93f, 626.01f}, {525.77f, 601.55f}, {361.04f, 445.81f}};

// Where the puller sits while it grips bit k, and how it is turned (it reaches the lower bit
// from above, upside down).
struct GripPose {
    Vec2 at;
    float rotation;
};
const GripPose kGripPose[3] = {
    {{424.97f, 457.51f}, 0.0f}, {{488.34f, 445.53f}, 13.0f}, {{365.0f, 620.0f}, 180.0f}};

// Gap rings 1..8. Ring 6 lies below the screen where no tool reaches it; ring 8 is the brace's.
const Vec2 kGapRing[PlayArea6::kGapRings] = {
    {320.1f, 619.02f}, {425.43f, 619.02f},  {525.77f, 596.56f}, {305.13f, 459.28f},
    {358.54f, 451.3f}, {394.98f, -531.17f}, {516.28f, 476.26f}, {382.5f, 535.0f},
};

// The tooth that fills each gap (1..7; gap 6 has none), the pictures of its designs (%d is the
// design, 1..8) and the small nudge a patterned tooth gets so that it sits on its neighbours.
struct GapRow {
    bool upper;
    int tooth;  // index in upperTeeth / lowerTeeth; 0 = no gap here
    const char* designs;
    Vec2 nudge;
};
const GapRow kGaps[8] = {
    {},
    {true, 4, "UP_Teeth%d_Patten_1.png", {-1.0f, 2.5f}},
    {true, 6, "UP_Teeth%d_Patten_2.png", {}},
    {true, 8, "UP_Teeth%d_Patten_3.png", {-2.5f, 2.5f}},
    {false, 3, "UP_Teeth%d_Patten_4.png", {}},
    {false, 4, "UP_Teeth%d_Patten_5.png", {}},
    {false, 0, nullptr, {}},
    {false, 7, "UP_Teeth%d_Patten_6.png", {}},
};

// The picker's nine thumbs: columns at x 206, 391, 576, rows from the top at y 652, 522, 392.
constexpr float kDesignX[3] = {206.0f, 391.0f, 576.0f};
constexpr float kDesignY[3] = {652.0f, 522.0f, 392.0f};

const RoomTool kTools[] = {
    showerTool(10, 2),
    // The puller: its rule is the room's grip; its pieces give SetHint its rings.
    {.thumbImage = "Scree6_Thumb_Tool1.png",
     .thumbPos = {169.37f, 280.0f},
     .heldImage = kPullerOpen,
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_21.png",
     .pickReaction = 3,
     .tipOffset = {15.0f, 165.0f},
     .firstDirt = 1,
     .lastDirt = 3},
    // The design tool: brought to an open gap, it opens the design picker.
    {.thumbImage = "Scree6_Thumb_Tool2.png",
     .thumbPos = {380.0f, 280.0f},
     .heldImage = "Scree6_Tool2.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_22.png",
     .pickReaction = 2,
     .tipOffset = {0.0f, 170.0f}},
    // The brace: brought to the middle of the mouth once every gap is filled, it stays there.
    {.thumbImage = kBraceThumb,
     .thumbPos = {569.89f, 210.0f},
     .heldImage = "Scree6_Tool3.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_23.png",
     .pickReaction = 2,
     .tipOffset = {0.0f, 55.0f}},
    vacuumTool(10, 3, {-130.0f, 200.0f}),
};

const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Scree6_Dust%d.png",
    .dirtPos = kDirt,
    .mouthRingPos = {380.01f, 565.4f},
    .dirtRingZ = 1,
};

using SceneSkeleton::scaledSprite;
using SceneSkeleton::windowCentre;

}  // namespace

Sprite* PlayArea6::gapTooth(int gap) const {
    if (gap < 1 || gap > 7 || kGaps[gap].tooth == 0) return nullptr;
    const size_t i = static_cast<size_t>(kGaps[gap].tooth);
    return kGaps[gap].upper ? upperTeeth[i] : lowerTeeth[i];
}

const RoomTable& PlayArea6::roomTable() {
    return kRoom;
}

Vec2 PlayArea6::gapRingPos(int k) {
    return k >= 1 && k <= kGapRings ? kGapRing[k - 1] : Vec2{};
}

bool PlayArea6::tiltPulls(double y) {
    const float t = static_cast<float>((y + 1.0) / 2.0 * static_cast<double>(0.7f));
    return t > 0.5f;
}

PlayArea6::PlayArea6() : TreatmentRoom(kRoom) {}

// --- building ---------------------------------------------------------------------------------

void PlayArea6::buildRoom() {
    TreatmentRoom::buildRoom();
    // This room's upper row sits a little lower and to the left; six teeth are missing.
    for (int i = 1; i <= 9; ++i) upperTeeth[static_cast<size_t>(i)]->setPosition(383.0f, 530.16f);
    for (int g = 1; g <= 7; ++g)
        if (Sprite* tooth = gapTooth(g)) tooth->setScale(0.0f);
    addGapRings();
    addDesignPicker();
    addTiltHints();
    fittedTool = Sprite::create("Scree6_Tool3.png");
    fittedTool->setScale(DesignScaleX(), DesignScaleY());
    fittedTool->setPosition(gapRingPos(kBraceRing));
    fittedTool->setVisible(false);
    addChild(fittedTool, 0);
}

void PlayArea6::addGapRings() {
    for (int k = 1; k <= kGapRings; ++k) {
        ParticleSystem* ring = ParticleSystem::create(kRing);
        ring->setScale(0.5f);
        ring->setVisible(false);
        ring->setTag(1);  // not available until the bits are out (the brace's: the gaps filled)
        ring->setPosition(gapRingPos(k));
        addChild(ring, 1);
        gapRings[static_cast<size_t>(k)] = ring;
    }
}

void PlayArea6::addDesignPicker() {
    dimBackground = Sprite::create("Papup_Background.png");
    dimBackground->setPosition(windowCentre());
    dimBackground->setOpacity(0);
    addChild(dimBackground, 4);

    designPicker = Layer::create();
    designPicker->setScale(0.0f);
    designPicker->setPosition(0.0f, 1024.0f);
    addChild(designPicker, 5);

    pickerPopup = scaledSprite("Popup.png");
    pickerPopup->setPosition(windowCentre());
    designPicker->addChild(pickerPopup);
    pickerClose = scaledSprite("Popup_close.png");
    const Size popup = pickerPopup->getContentSize(), close = pickerClose->getContentSize();
    pickerClose->setPosition(popup.width + close.width - 45.0f, popup.height + close.height + 95.0f);
    designPicker->addChild(pickerClose, 5);

    char name[64];
    for (int n = 1; n <= kDesigns; ++n) {
        std::snprintf(name, sizeof name, "design_teeth_thumb%d.png", n);
        Sprite* thumb = scaledSprite(name);
        thumb->setPosition(kDesignX[(n - 1) % 3], kDesignY[(n - 1) / 3]);
        designPicker->addChild(thumb);
        designThumbs[static_cast<size_t>(n)] = thumb;
    }
}

void PlayArea6::wireExtraInput() {
    Device::setAccelerometerEnabled(true);
    EventListenerAcceleration* tilt = EventListenerAcceleration::create(
        [this](Acceleration* a, Event* /*event*/) { accelerated(a->x, a->y, a->z); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tilt, this);
}

void PlayArea6::onExit() {
    Device::setAccelerometerEnabled(false);
    TreatmentRoom::onExit();
}

bool PlayArea6::idleCue(Vec2& at) const {
    if (dimBackground->getOpacity() != 0 || dimBackground->getNumberOfRunningActions() != 0) return false;
    return TreatmentRoom::idleCue(at);
}

void PlayArea6::applyTallLayout() {
    TreatmentRoom::applyTallLayout();
    dimBackground->setScaleY(1.35f);
}

// --- touches ----------------------------------------------------------------------------------

bool PlayArea6::onTouchBegan(Touch* touch, Event* event) {
    if (dimBackground->getOpacity() != 255) return TreatmentRoom::onTouchBegan(touch, event);
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    chooseDesign();
    return true;
}

bool PlayArea6::canPick(int n) const {
    // While the puller waits for the tilt the tray is locked; the fitted brace's thumb is spent.
    return toolThumbs[static_cast<size_t>(n)]->getOpacity() == 255 && !tiltPhoneHint->isVisible();
}

void PlayArea6::pickEffects(int n) {
    TreatmentRoom::pickEffects(n);
    if (n == 3) {
        // Where the wand's point is as it is picked up: the gaps it is not on are away from it.
        const Vec2 point = touchPoint + toolData(3).tipOffset;
        for (int k = 1; k <= 7; ++k)
            wandOutside_[static_cast<size_t>(k)] = point.distance(gapRingPos(k)) >= kGapReach;
    }
    if (n == 2) {
        // A puller that pulled a bit out comes back open for the next one.
        toolSprites[2]->setTexture(kPullerOpen);
    } else if (n == 4) {
        // The brace's box stays on the tray, empty, while the brace is out.
        Sprite* thumb = toolThumbs[4];
        thumb->setTexture(kBraceThumbOut);
        thumb->setVisible(true);
    }
}

void PlayArea6::moveTool(int n) {
    switch (n) {
        case 2:
            placeTool(n);
            grip();
            return;
        case 3:
            placeTool(n);
            reachGap();
            return;
        case 4:
            placeTool(n);
            fitBrace();
            return;
        default:
            TreatmentRoom::moveTool(n);
    }
}

void PlayArea6::showHintRings(int n) {
    if (n == 3) {
        for (int k = 1; k <= 7; ++k)
            if (gapRings[static_cast<size_t>(k)]->getTag() != 1)
                gapRings[static_cast<size_t>(k)]->setVisible(true);
        return;
    }
    if (n == 4) {
        if (gapRings[kBraceRing]->getTag() != 1) gapRings[kBraceRing]->setVisible(true);
        return;
    }
    if (n == 2) {
        // The rings of the bits still in the teeth, not of one that is falling out.
        for (int k = 1; k <= 3; ++k) {
            Sprite* bit = dirt[static_cast<size_t>(k)];
            if (!bit->isVisible() || bit->getTag() == 1) continue;
            dirtRings[static_cast<size_t>(k)]->setPosition(bit->getPosition());
            dirtRings[static_cast<size_t>(k)]->setVisible(true);
        }
        return;
    }
    TreatmentRoom::showHintRings(n);
}

void PlayArea6::beforeToolReturn(int /*n*/) {
    for (int k = 1; k <= kGapRings; ++k) gapRings[static_cast<size_t>(k)]->setVisible(false);
}

FiniteTimeAction* PlayArea6::thumbReturn(int n, double t) {
    if (n != 4) return TreatmentRoom::thumbReturn(n, t);
    // The brace's thumb never hid: it only gets its full box back when the brace lands.
    return Sequence::create(DelayTime::create(t),
                            Animate::create(Animation::createWithFileNames({kBraceThumb}, 0.01)));
}

void PlayArea6::sendToolBack(int n) {
    Sprite* held = toolSprites[static_cast<size_t>(n)];
    const Vec2 home = thumbInRoom(n);
    const double t = returnTime(held->getPosition().distance(home));
    held->runAction(Sequence::create(MoveTo::create(t, home), Hide::create()));
    toolThumbs[static_cast<size_t>(n)]->runAction(thumbReturn(n, t));
}

// --- the three stages -------------------------------------------------------------------------

void PlayArea6::grip() {
    int under = 0;
    for (int k = 1; k <= 3 && under == 0; ++k) {
        // A bit that was pulled (tag 1) is gone from the teeth, even while it still falls.
        Sprite* bit = dirt[static_cast<size_t>(k)];
        if (bit->getTag() != 1 && meets(toolTip, bit)) under = k;
    }
    gripWhenResting(under);
}

void PlayArea6::gripPiece(int k) {
    if (k < 1 || k > 3 || currentTool != 2) return;
    Sprite* bit = dirt[static_cast<size_t>(k)];
    if (bit->getTag() == 1) return;
    Sprite* puller = toolSprites[2];
    puller->setTexture(kPullerGripping);
    closeHintBubble();
    targetIndex = k;
    for (int i = 1; i <= 3; ++i) dirtRings[static_cast<size_t>(i)]->setVisible(false);
    expressionState = 1;
    Char_expetion();
    ++cleanedCount[2];
    const GripPose& pose = kGripPose[k - 1];
    puller->setPosition(pose.at);
    puller->setRotation(pose.rotation);
    // The puller stays in the mouth; the end of this stroke sends nothing back.
    armTilt(puller, bit->getPosition());
    currentTool = 0;
    if (cleanedCount[2] == 3) {
        doneMarks[2]->setVisible(true);
        doneMarks[2]->setTag(1);
    }
}

void PlayArea6::accelerated(double /*x*/, double y, double /*z*/) {
    if (tiltArmed && tiltPulls(y)) pullOut();
}

void PlayArea6::pullOut() {
    ++pulledCount;
    disarmTilt();

    Sprite* puller = toolSprites[2];
    puller->runAction(Sequence::create(JumpBy::create(0.4, Vec2(0.0f, 0.0f), 20.0f, 1),
                                       RotateTo::create(0.0, 0.0f), MoveTo::create(0.3, thumbInRoom(2)),
                                       Hide::create()));
    if (targetIndex >= 1 && targetIndex <= 3) {
        Sprite* bit = dirt[static_cast<size_t>(targetIndex)];
        bit->setTag(1);  // out of the teeth from now on: it cannot be gripped while it falls
        bit->runAction(Sequence::create(JumpBy::create(0.4, Vec2(0.0f, 0.0f), 20.0f, 1),
                                        MoveTo::create(0.8, Vec2(bit->getPositionX(), -300.0f)),
                                        Hide::create()));
    }
    toolThumbs[2]->runAction(
        Sequence::create(DelayTime::create(0.7), Show::create(), CallFunc::create([this] { Char_idel(); })));
    if (pulledCount == 3)
        for (int k = 1; k <= 7; ++k) gapRings[static_cast<size_t>(k)]->setTag(0);
}

void PlayArea6::reachGap() {
    for (int k = 1; k <= 7; ++k) {
        ParticleSystem* ring = gapRings[static_cast<size_t>(k)];
        const bool inside = toolTip->getPosition().distance(ring->getPosition()) < kGapReach;
        // A gap is reached by coming to it: the wand picked up with its point on a gap (the
        // lower row lies just above the tray) must leave it first.
        if (!inside) wandOutside_[static_cast<size_t>(k)] = true;
        if (!ring->isVisible() || !inside || !wandOutside_[static_cast<size_t>(k)]) continue;
        targetIndex = k;
        closeHintBubble();
        designPicker->runAction(Sequence::create(
            DelayTime::create(0.15),
            Spawn::create(ScaleTo::create(0.2, 1.0f, 1.0f), MoveTo::create(0.2, Vec2(0.0f, 0.0f)))));
        dimBackground->runAction(Sequence::create(DelayTime::create(0.15), FadeTo::create(0.2, 255)));
        // Only a choice closes the picker.
        pickerClose->setVisible(false);
        sendToolBack(3);
        for (int i = 1; i <= 7; ++i) gapRings[static_cast<size_t>(i)]->setVisible(false);
        currentTool = 0;
        return;
    }
}

void PlayArea6::chooseDesign() {
    const Vec2 p = designPicker->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int n = 1; n <= kDesigns; ++n) {
        Sprite* thumb = designThumbs[static_cast<size_t>(n)];
        if (!thumb->getBoundingBox().containsPoint(p)) continue;
        // The fade started below makes this fail for the rest of the thumbs and touches.
        if (dimBackground->getOpacity() != 255 || dimBackground->getNumberOfRunningActions() != 0) continue;
        reacting = false;
        Char_idel();
        playSound(kTap);
        const float dsx = DesignScaleX(), dsy = DesignScaleY();
        thumb->runAction(Sequence::create(ScaleTo::create(0.2, DesignScaled(0.8, (dsx + dsy) / 2)),
                                          ScaleTo::create(0.2, dsx, dsy)));
        dimBackground->runAction(Sequence::create(DelayTime::create(0.15), FadeTo::create(0.2, 0)));
        designPicker->runAction(Sequence::create(
            DelayTime::create(0.15),
            Spawn::create(ScaleTo::create(0.2, 0.0f), MoveTo::create(0.2, Vec2(0.0f, 1024.0f)))));
        pickerClose->setVisible(true);

        if (targetIndex >= 1 && targetIndex <= 7) gapRings[static_cast<size_t>(targetIndex)]->setTag(1);
        if (++filledGaps == kGapsToFill) {
            gapRings[kBraceRing]->setTag(0);
            doneMarks[3]->setVisible(true);
            doneMarks[3]->setTag(1);
        }
        fillGap(targetIndex, n);
    }
}

void PlayArea6::fillGap(int gap, int design) {
    Sprite* tooth = gapTooth(gap);
    if (!tooth) {
        logOnce("room6:gap", "room 6: no tooth for gap " + std::to_string(gap));
        return;
    }
    const GapRow& row = kGaps[gap];
    tooth->setScale(DesignScaleX(), DesignScaleY());
    if (design == 1) return;  // the plain tooth: its own picture
    char name[64];
    std::snprintf(name, sizeof name, row.designs, design - 1);
    tooth->setTexture(name);
    tooth->setPosition(tooth->getPosition() + row.nudge);
}

void PlayArea6::fitBrace() {
    ParticleSystem* ring = gapRings[kBraceRing];
    if (!ring->isVisible() || !meets(toolTip, ring)) return;
    ring->setVisible(false);
    ring->setTag(1);
    toolSprites[4]->setVisible(false);
    closeHintBubble();
    fittedTool->setVisible(true);
    cleanBurst(fittedTool->getPosition());
    currentTool = 0;
    toolThumbs[4]->setOpacity(150);  // spent: it cannot be picked again
    doneMarks[4]->setVisible(true);
    Complet();
    doneMarks[4]->setTag(1);
    reacting = false;
    Char_idel();
}

void PlayArea6::Complet() {
    if (!roomComplete) announceComplete();
}
