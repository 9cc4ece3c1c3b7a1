// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "TreatmentRoom.h"

#include <cstdio>

#include "Clinic.h"
#include "Find_View.h"
#include "Globals.h"
#include "HitDetectHelper.h"
#include "LevelScreen.h"
#include "Setting_panel.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Log.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Application.h"
#include "mHelper.h"
#include "skel/SkeletonAnimation.h"

using namespace eng;

namespace {

constexpr const char* kTap = "tap.mp3";
constexpr const char* kSparkle = "object_tap_sparkle.mp3";
constexpr const char* kRing = "Ring_Hint.plist";
// Reactions 1 pain, 2 sad, 3 weird: the voice of patients 1-2, of patients 3-4, and the two
// animations (once, then looping).
struct ReactionRow {
    const char* soundYounger;
    const char* soundOlder;
    const char* first;
    const char* then;
};
// Char_expetion reads this with expressionState - 1 after checking that the state is 1 to 3, so
// the row order is the state numbering: state 2 takes the second row, Sad_Step_1 once and then
// Sad_Step_2.
const ReactionRow kReactions[3] = {
    {"char_expr7.mp3", "char_expr4.mp3", "Pain_Step_1", "Pain_Step_2"},
    {"char_expr8.mp3", "char_expr5.mp3", "Sad_Step_1", "Sad_Step_2"},
    {"char_expr9.mp3", "char_expr3.mp3", "Weired_Step_1", "Weired_Step_2"},
};

// Tag of the looping frame animation a pick starts on a held sprite, so a new pick replaces the
// old one instead of stacking a second animation on the sprite.
constexpr int kPickAnimationTag = 0x7001;

using SceneSkeleton::scaledSprite;
using SceneSkeleton::windowCentre;

}  // namespace

// The returned id is what a later stopEffect needs. toolSound and expressionSound keep it, and
// there 0 means that nothing is to be stopped. One-shot sounds drop it.
unsigned int TreatmentRoom::playSound(const char* file, bool loop) {
    return AudioEngine::playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// A missing node counts as no contact. Bounding boxes are in the parent's space, so both nodes
// must have the same parent; the tip, the dirt, the water and the rings are direct children of the
// room. Visibility is not looked at, which lets the hidden toolTip and waterZone serve as probes.
bool TreatmentRoom::meets(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// A thumb's position is in tray space while held tools move in room space, so it goes through
// world space. With the tray at y -170 in the tall layout, a thumb at tray y 300 comes out at room
// y 130.
Vec2 TreatmentRoom::thumbInRoom(int n) const {
    const Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
    return convertToNodeSpace(toolTray->convertToWorldSpace(thumb->getPosition()));
}

// --- building ---------------------------------------------------------------------------------

bool TreatmentRoom::init() {
    if (!Layer::init()) return false;
    // The first and the last tool are handled apart from those between them, so there must be two
    // at least. The upper limits keep the tables' numbers inside the fixed arrays, which are
    // indexed by tool and dirt number. This runs before a node is built.
    if (table_.tools() < 2 || table_.tools() > kMaxTools || table_.dirtCount() > kMaxDirt) {
        log(LogLevel::Error, "treatment room: tool or dirt table out of range");
        return false;
    }
    settingsPanel = Setting_panel::create();
    if (settingsPanel) addChild(settingsPanel, 15);
    // The order counts: Char_idel needs the patient made here, and applyTallLayout moves nodes
    // that must already stand at their normal places.
    buildRoom();
    Char_idel();
    SceneSkeleton::wireInput(this);
    wireExtraInput();
    if (isIphone5) applyTallLayout();
    restartIdleClock();
    return true;
}

// Later steps use what earlier ones made. addTray fills the image names that addTool reads,
// arrangeTools must place the thumbs before sendToolsAway records their heights, and
// addFlowAnimation hangs its sprite on the last tool. Among children of equal z the order of
// adding is also the drawing order.
void TreatmentRoom::buildRoom() {
    addAnatomy();
    addDirt();
    addMouthRing();
    addLamp();
    addLampGlow();
    addTray();
    addNextButton();
    addTools();
    addPointingHand();
    arrangeTools();
    sendToolsAway();
    addFlowAnimation();
    addHintBubble();
    addFinishTool();
    fillHintNames();
    addFinishRing();
    addToolTip();
}

void TreatmentRoom::addAnatomy() {
    const Clinic::Back back = Clinic::addBack(this, Selected_Charater);
    background = back.background;
    chair = back.chair;
    patient = back.patient;
    mouthBack = back.mouthBack;

    waterFill = Sprite::create("Char_Water.png");
    waterFill->setPosition(386.0f, 493.23f);
    // Scale 0 is the empty mouth; the two water rules grow and shrink this sprite. Its opacity
    // doubles as a flag: 255 means that a fill or drain may still start, 254 that one has finished
    // in this stroke.
    waterFill->setScale(0.0f);
    waterFill->setOpacity(255);
    addChild(waterFill, 0);

    // A hidden copy at full size. The box of waterFill changes with its scale and is empty at 0,
    // so the rules need this one as a steady target.
    waterZone = Sprite::create("Char_Water.png");
    waterZone->setPosition(386.0f, 493.23f);
    waterZone->setScale(1.0f);
    waterZone->setVisible(false);
    addChild(waterZone, 0);

    // Each lower tooth, then the upper one of the same number.
    for (int i = 1; i <= Clinic::kUpperTeeth; ++i) {
        if (i <= Clinic::kLowerTeeth) lowerTeeth[static_cast<size_t>(i)] = Clinic::addLowerTooth(this, i);
        upperTeeth[static_cast<size_t>(i)] = Clinic::addUpperTooth(this, i);
    }
    mouthFront = Clinic::addMouthFront(this);
}

void TreatmentRoom::addDirt() {
    char name[64];
    for (int i = 1; i <= table_.dirtCount(); ++i) {
        // The table's pattern takes the piece number, counted from 1. Positions are counted from
        // 0, so piece 1 stands at dirtPos[0].
        std::snprintf(name, sizeof name, table_.dirtPattern, i);
        dirt[static_cast<size_t>(i)] = Sprite::create(name);
        addChild(dirt[static_cast<size_t>(i)], 0);
        ParticleSystem* ring = ParticleSystem::create(kRing);
        ring->setVisible(false);
        ring->setScale(0.5f);
        addChild(ring, table_.dirtRingZ);
        dirtRings[static_cast<size_t>(i)] = ring;
    }
    for (int i = 1; i <= table_.dirtCount(); ++i)
        dirt[static_cast<size_t>(i)]->setPosition(table_.dirtPos[i - 1]);
    // Rings may start off the screen because showHintRings moves a ring to its piece before it
    // makes the ring visible.
    for (int i = 1; i <= table_.dirtCount(); ++i)
        dirtRings[static_cast<size_t>(i)]->setPosition(table_.dirtRingsStartAway ? Vec2(-200.0f, -400.0f)
                                                                                 : table_.dirtPos[i - 1]);
}

void TreatmentRoom::addMouthRing() {
    mouthRing = ParticleSystem::create(kRing);
    mouthRing->setPosition(table_.mouthRingPos);
    mouthRing->setScale(0.5f);
    mouthRing->setVisible(false);
    addChild(mouthRing, 2);
}

void TreatmentRoom::addLamp() {
    lamp = Sprite::create("Play_Light.png");
    lamp->setPosition(100.0f, 900.0f);
    addChild(lamp, 0);
}

void TreatmentRoom::addLampGlow() {
    lampGlow = Sprite::create("Play_Light_Ras.png");
    lampGlow->setPosition(100.0f, 900.0f);
    lampGlow->setOpacity(0);
    addChild(lampGlow, 0);
}

void TreatmentRoom::addTray() {
    toolTray = Layer::create();
    toolTray->setPosition(0.0f, 0.0f);
    addChild(toolTray, 0);
    // The held pictures' names must be filled in before addTools runs, since addTool makes the
    // held sprites from them.
    for (int n = 1; n <= table_.tools(); ++n) toolImageNames[static_cast<size_t>(n)] = toolData(n).heldImage;
    trayTable = scaledSprite("Play_Table.png");
    trayTable->setPosition(windowCentre().x, table_.trayTableY);
    toolTray->addChild(trayTable);
}

void TreatmentRoom::addNextButton() {
    nextButton = Sprite::create("View_Next.png");
    const Vec2 at = table_.nextButtonPos;
    nextButton->setPosition(
        at.x, at.y + (table_.nextButtonRaisedByIphonePos ? static_cast<float>(Iphone_Pos) : 0.0f));
    nextButton->setScale(DesignScaled(0.8, DesignScaleX()), DesignScaled(0.8, DesignScaleY()));
    addChild(nextButton, 100);
}

// Makes the two sprites of a tool: the thumb, a child of the tray, and the held picture, a hidden
// child of the room. At a given time one stands for the other: pickThumb swaps them one way,
// returnTool the other.
void TreatmentRoom::addTool(int n) {
    const RoomTool& t = toolData(n);
    const size_t k = static_cast<size_t>(n);
    Sprite* thumb = Sprite::create(t.thumbImage);
    thumb->setScale(DesignScaled(t.thumbScale, DesignScaleX()), DesignScaled(t.thumbScale, DesignScaleY()));
    toolTray->addChild(thumb);
    toolThumbs[k] = thumb;
    // The first and last tools work on the water and get no mark, so their doneMarks entries are
    // not set here. With 6 tools the marks are on 2 to 5, the same range that Complet checks.
    if (n >= 2 && n <= table_.tools() - 1) {
        Sprite* mark = Sprite::create("Right_complet.png");
        mark->setVisible(false);
        mark->setPosition(thumb->getContentSize().width / 2, t.doneMarkY);
        thumb->addChild(mark);
        doneMarks[k] = mark;
    }
    Sprite* held = scaledSprite(toolImageNames[k]);
    held->setVisible(false);
    held->setPosition(-200.0f, -300.0f);
    addChild(held, t.heldZ);
    toolSprites[k] = held;
}

void TreatmentRoom::addToolParticle(int n) {
    const RoomTool& t = toolData(n);
    if (!t.particle) return;
    Sprite* held = toolSprites[static_cast<size_t>(n)];
    ParticleSystem* p = ParticleSystem::create(t.particle);
    // The height is measured from the top edge of the held picture: a picture 200 high with an
    // offset of -10 puts the particles at y 190. Being a child, they move with the tool and are
    // hidden with it.
    p->setPosition(t.particleAt.x, held->getContentSize().height + t.particleAt.y);
    held->addChild(p);
}

// Thumbs are added as first, last, then the middle ones, for 5 tools 1, 5, 2, 3, 4, so the middle
// thumbs are drawn over the outer two where they overlap. Changing the order changes which thumb
// lies in front.
void TreatmentRoom::addTools() {
    const int last = table_.tools();
    addTool(1);
    addTool(last);
    addToolParticle(1);
    for (int n = 2; n <= last - 1; ++n) addTool(n);
    for (int n = 2; n <= last; ++n) addToolParticle(n);
}

void TreatmentRoom::addPointingHand() {
    pointingHand = Sprite::create("Inidication_hand.png");
    addChild(pointingHand, 10);
    showPointingHand({147.39f, 843.46f});
}

// The hand may have been stopped in the middle of a pulse, so its scale is set back before the new
// pulse starts. The pulse squeezes the height alone; the width stays as it is.
void TreatmentRoom::showPointingHand(Vec2 at) {
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    pointingHand->stopAllActions();
    pointingHand->setScale(dsx, dsy);
    pointingHand->setPosition(at);
    pointingHand->setVisible(true);
    pointingHand->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2, dsx, DesignScaled(0.8, dsy)), ScaleTo::create(0.2, dsx, dsy))));
}

void TreatmentRoom::hidePointingHand() {
    pointingHand->stopAllActions();
    pointingHand->setVisible(false);
}

void TreatmentRoom::arrangeTools() {
    for (int n = 1; n <= table_.tools(); ++n) {
        const RoomTool& t = toolData(n);
        Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
        thumb->setPosition(t.thumbPos);
        thumb->setRotation(t.thumbRotation);
        thumb->setAnchorPoint(t.thumbAnchor);
        // placeTool puts the held sprite's position at the finger, so this anchor decides which
        // point of the picture lies under the finger.
        toolSprites[static_cast<size_t>(n)]->setAnchorPoint(t.heldAnchor);
    }
}

void TreatmentRoom::sendToolsAway() {
    for (int n = 1; n <= table_.tools(); ++n) {
        Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
        // The height must be saved before the thumb is moved to -500. switchLampOn brings the
        // thumbs back to these values, and a second call of this function would save -500 as the
        // home.
        toolThumbHomeY[static_cast<size_t>(n)] = thumb->getPositionY();
        thumb->setPositionY(-500.0f);
    }
}

void TreatmentRoom::addFlowAnimation() {
    Animation* frames = Animation::createWithFileNames(
        {"LastFlow_Animation1.png", "LastFlow_Animation2.png", "LastFlow_Animation3.png"}, 0.2);
    flowAnimation = Sprite::create("LastFlow_Animation1.png");
    flowAnimation->setPosition(3.56f, table_.flowAnimationY);
    // As a child of the last tool's held sprite, the flow follows that tool and shows while the
    // tool is visible; its own animation runs all the time.
    toolSprites[static_cast<size_t>(table_.tools())]->addChild(flowAnimation);
    flowAnimation->runAction(RepeatForever::create(Animate::create(frames)));
}

void TreatmentRoom::addHintBubble() {
    hintBubble = Sprite::create("Hint_thumb_19.png");
    hintBubble->setPosition(110.0f, 900.0f);
    // Height 0 is the closed state. With the anchor near the top edge, the bubble unfolds
    // downwards when SetHint scales it up.
    hintBubble->setScale(DesignScaleX(), 0.0f);
    hintBubble->setAnchorPoint({0.5f, 0.95f});
    addChild(hintBubble, 100);
}

void TreatmentRoom::addFinishTool() {
    finishTool = scaledSprite("Latst_Tool.png");
    // Waits beyond the left edge until pressNext slides it to kFinishRest.
    finishTool->setPosition(-450.0f, 315.82f);
    finishTool->setAnchorPoint({0.9f, 0.95f});
    addChild(finishTool, 10);
}

void TreatmentRoom::fillHintNames() {
    for (int n = 1; n <= table_.tools(); ++n) hintNames[static_cast<size_t>(n)] = toolData(n).hintImage;
}

void TreatmentRoom::addFinishRing() {
    finishRing = ParticleSystem::create(kRing);
    finishRing->setPosition(377.01f, 545.0f);
    finishRing->setScale(0.5f);
    finishRing->setVisible(false);
    addChild(finishRing, 1);
}

// The tip is an invisible probe. placeTool keeps it at the working end of the held tool, and the
// rules test its box instead of the whole picture, so a handle passing over a piece does nothing.
void TreatmentRoom::addToolTip() {
    toolTip = Sprite::create("brush.png");
    toolTip->setVisible(false);
    addChild(toolTip, table_.toolTipZ);
}

void TreatmentRoom::applyTallLayout() {
    SceneSkeleton::applyTallLayout(this, background);
    // Thumbs are children of the tray and move down with it, so their table positions and saved
    // home heights stay valid.
    toolTray->setPositionY(-170.0f);
    nextButton->setScale(1.0f);
    nextButton->setPosition(710.0f, 960.0f + static_cast<float>(Iphone_Pos));
    hintBubble->setPosition(90.0f, 870.0f + static_cast<float>(Iphone_Pos));
}

// --- the patient ------------------------------------------------------------------------------

void TreatmentRoom::Char_idel() {
    expressionState = 0;
    if (!patient) return;
    // Clearing the tracks alone would leave the skeleton as the last reaction bent it, so it first
    // goes back to its setup pose.
    patient->setToSetupPose();
    patient->clearTracks();
    patient->addAnimation(table_.idleTrack, "Idle", true, 0.0f);
}

// Ends both the tool's and the patient's sound, then plays the yawn once. No idle is queued behind
// it. The result tells the caller whether there is a patient to yawn.
bool TreatmentRoom::yawn() {
    expressionState = 0;
    if (toolSound != 0) AudioEngine::stopEffect(toolSound);
    if (expressionSound != 0) AudioEngine::stopEffect(expressionSound);
    toolSound = expressionSound = 0;
    if (!patient) return false;
    patient->setToSetupPose();
    patient->clearTracks();
    patient->addAnimation(0, "Yawn", false, 0.0f);
    return true;
}

void TreatmentRoom::Char_expetion() {
    // The tracks are emptied first, because addAnimation queues: the new reaction would otherwise
    // wait behind the looping one. A state outside 1 to 3 ends here with the old reaction and its
    // sound stopped and no new one begun.
    if (patient) patient->clearTracks();
    if (expressionSound != 0) AudioEngine::stopEffect(expressionSound);
    if (expressionState < 1 || expressionState > 3) return;
    const ReactionRow& r = kReactions[expressionState - 1];
    const bool younger = Selected_Charater == 1 || Selected_Charater == 2;
    expressionSound = playSound(younger ? r.soundYounger : r.soundOlder);
    if (!patient) return;
    patient->addAnimation(0, r.first, false, 0.0f);
    patient->addAnimation(0, r.then, true, 0.0f);
}

// --- hints and completion ---------------------------------------------------------------------

void TreatmentRoom::SetHint() {
    const int n = currentTool;
    if (n < 1 || n > table_.tools()) return;
    hintBubble->setTexture(hintNames[static_cast<size_t>(n)]);
    // The bubble opens in 0.1 s and then rocks. One swing takes 4 x 0.2 = 0.8 s, and the repeat
    // count is the largest 32-bit number, so it goes on for about a century; in practice
    // closeHintBubble ends it. A counted repeat has an end and can therefore stand inside a
    // sequence.
    hintBubble->runAction(Sequence::create(
        ScaleTo::create(0.1, DesignScaleX(), DesignScaleY()),
        Repeat::create(Sequence::create(RotateTo::create(0.2, -5.0f), RotateTo::create(0.2, 0.0f),
                                        RotateTo::create(0.2, 5.0f), RotateTo::create(0.2, 0.0f)),
                       4294967295u)));
    showHintRings(n);
}

void TreatmentRoom::showHintRings(int n) {
    if (n == 1 || n == table_.tools()) {
        mouthRing->setVisible(true);
        return;
    }
    const RoomTool& t = toolData(n);
    // A firstDirt of 0 means that the tool has no pieces, and the loop does not start. For pieces
    // 3 to 5 with 4 already hidden, rings 3 and 5 light up.
    for (int i = t.firstDirt; i >= 1 && i <= t.lastDirt; ++i) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        if (!piece->isVisible()) continue;
        dirtRings[static_cast<size_t>(i)]->setPosition(piece->getPosition());
        dirtRings[static_cast<size_t>(i)]->setVisible(true);
    }
}

void TreatmentRoom::closeHintBubble() {
    hintBubble->setScaleY(0.0f);
    hintBubble->stopAllActions();
    // The rocking may be stopped at any angle between -5 and 5 degrees; without this the next hint
    // would open tilted.
    hintBubble->setRotation(0.0f);
}

// Called after each mark is set. The room is complete once the tools from the second to the last
// but one carry tag 1; the first and last are not required. roomComplete keeps the stars and the
// pulse from being started twice.
void TreatmentRoom::Complet() {
    if (roomComplete) return;
    for (int n = 2; n <= table_.tools() - 1; ++n)
        if (doneMarks[static_cast<size_t>(n)]->getTag() != 1) return;
    announceComplete();
}

void TreatmentRoom::announceComplete() {
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    nextButton->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2, DesignScaled(0.6, dsx), DesignScaled(0.6, dsy)),
                         ScaleTo::create(0.2, DesignScaled(0.8, dsx), DesignScaled(0.8, dsy)))));
    roomComplete = true;
    ParticleSystem* stars = ParticleSystem::create("view_complet.plist");
    stars->setPosition(windowCentre().x, 200.0f);
    addChild(stars, 10);
}

// --- touches ----------------------------------------------------------------------------------

bool TreatmentRoom::onTouchBegan(Touch* touch, Event* /*event*/) {
    // Must come first: the hit tests below, and the rules of later steps, read touchPoint and not
    // the touch itself.
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    // A finger on the screen is busy: no cue until it is lifted and the room is left alone.
    unschedule("idleCue");
    // Takes away a hand that a cue put up. The hand that points at the lamp from the start has no
    // such flag and stays until switchLampOn hides it.
    if (cueShowing_) {
        cueShowing_ = false;
        hidePointingHand();
    }
    const Vec2 glLocation = Director::getInstance()->convertToGL(touch->getLocationInView());
    // A device that cannot be tilted: a stroke begun on the gripping puller may drag it out.
    dragging_ = tiltArmed && puller_ && !Device::hasAccelerometer() &&
                puller_->getBoundingBox().containsPoint(touchPoint);
    if (dragging_) dragFrom_ = touchPoint;

    if (nextButton->getBoundingBox().containsPoint(touchPoint)) pressNext();
    if (finishTool->getBoundingBox().containsPoint(touchPoint)) {
        finishRing->setVisible(true);
        playSound(kTap);
        currentTool = kFinishTool;
    }
    // Opacity 0 with no action running means that the lamp is still off. The second test matters
    // in the first moment of the fade, when the opacity may still be 0 and a touch would switch it
    // on again.
    if (lampGlow->getOpacity() == 0 && lampGlow->getNumberOfRunningActions() == 0) {
        switchLampOn();
        return true;  // the first touch picks no tool
    }
    pickThumb(glLocation);
    return true;
}

void TreatmentRoom::pressNext() {
    // The endless pulse must be stopped before the scale is set, or it would bring the button
    // back. Scale 0 leaves no box to press, and idleCue takes it as the sign that the button has
    // been used.
    nextButton->stopAllActions();
    nextButton->setScale(0.0f);
    playSound(kTap);
    for (int n = 1; n <= table_.tools(); ++n) {
        Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
        // The thumb first slides below the screen, then a scale of zero duration makes it 0 at
        // once. pickThumb refuses thumbs of that scale.
        thumb->runAction(Sequence::create(MoveTo::create(0.3, Vec2(thumb->getPositionX(), -150.0f)),
                                          ScaleTo::create(0.0, 0.0f)));
    }
    finishTool->runAction(
        Sequence::create(MoveTo::create(0.35, kFinishRest), CallFunc::create([this] { showBrushCue(); })));
}

void TreatmentRoom::showBrushCue() {
    // Stays set until leaveRoom, so a brush let go short of the mouth brings the ring and the hand
    // back.
    brushWaiting_ = true;
    finishRing->setVisible(true);
    const Rect box = finishTool->getBoundingBox();
    // kFingertip is the way from the hand's position to the tip of its finger; taking it off puts
    // the fingertip, not the hand's own position, on the middle of the brush.
    showPointingHand(Vec2(box.getMidX(), box.getMidY()) - kFingertip);
    cueShowing_ = true;
}

void TreatmentRoom::restartIdleClock() {
    // The clock starts in init and at each lift of the finger, and a new touch takes it off. It
    // fires once, so a cue comes after kIdleCueDelay of rest and is not repeated until another
    // touch has ended.
    scheduleOnce([this](float) { showIdleCue(); }, kIdleCueDelay, "idleCue");
}

void TreatmentRoom::showIdleCue() {
    Vec2 at;
    if (!idleCue(at)) return;
    // A hand the room already shows there (the lamp's, the waiting syringe's) stays its own.
    if (pointingHand->isVisible() && pointingHand->getPosition().distance(at) < 1.0f) return;
    showPointingHand(at);
    // Marks the hand as the cue's own, which lets the next touch hide it.
    cueShowing_ = true;
}

// Uses the middle of the box, where thumbInRoom uses the position: thumbs have their own anchors
// and rotations, so the position may lie at an edge of the picture.
Vec2 TreatmentRoom::cueOnThumb(int n) const {
    const Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
    const Rect box = thumb->getBoundingBox();
    return convertToNodeSpace(toolTray->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()))) - kFingertip;
}

// Finds the next thing to do, in the order of play: the lamp, the waiting brush, the next button
// of a complete room, then the first tool whose work is not done. False means that no hand is
// wanted, and `at` is then left as it was.
bool TreatmentRoom::idleCue(Vec2& at) const {
    if (tiltArmed) return false;  // the jumping phone and the tilt pictogram show the way
    const Rect next = nextButton->getBoundingBox();
    const Vec2 onNext = Vec2(next.getMidX(), next.getMidY()) - kFingertip;
    if (lampGlow->getOpacity() == 0 && lampGlow->getNumberOfRunningActions() == 0) {
        at = {147.39f, 843.46f};
        return true;
    }
    if (brushWaiting_) {
        const Rect box = finishTool->getBoundingBox();
        at = Vec2(box.getMidX(), box.getMidY()) - kFingertip;
        return true;
    }
    if (nextButton->getScaleX() == 0.0f) return false;  // the toothbrush is on its way
    if (roomComplete || nextButton->getNumberOfRunningActions() != 0) {
        at = onNext;
        return true;
    }
    for (int n = 2; n <= table_.tools() - 1; ++n) {
        const Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
        const Sprite* mark = doneMarks[static_cast<size_t>(n)];
        // Skips tools that are done, hidden, moving or not yet allowed. With tool 2 marked and
        // canPick refusing 3, the hand goes to 4.
        if ((mark && mark->getTag() == 1) || !thumb->isVisible() || thumb->getNumberOfRunningActions() != 0 ||
            !canPick(n))
            continue;
        at = cueOnThumb(n);
        return true;
    }
    // No tool is left to point at, so the hand shows the way out.
    at = onNext;
    return true;
}

void TreatmentRoom::switchLampOn() {
    hidePointingHand();
    playSound(kTap);
    lampGlow->runAction(FadeTo::create(0.5, 255));
    for (int n = 1; n <= table_.tools(); ++n) {
        Sprite* thumb = toolThumbs[static_cast<size_t>(n)];
        // While a thumb rises its running action keeps pickThumb from taking it, so a tool can be
        // picked 0.3 s after the lamp at the earliest.
        thumb->runAction(
            MoveTo::create(0.3, Vec2(thumb->getPositionX(), toolThumbHomeY[static_cast<size_t>(n)])));
    }
}

bool TreatmentRoom::pickThumb(Vec2 glLocation) {
    // The thumb drawn in front takes the press where pictures overlap (the drill lies over the
    // shower's head).
    const int n =
        HitDetectHelper::frontmostHit(toolTray, toolThumbs, 1, table_.tools(), glLocation, [this](int i) {
            const Sprite* thumb = toolThumbs[static_cast<size_t>(i)];
            // A thumb sent away by the next button has scale 0: nothing of it can be touched.
            return thumb->isVisible() && thumb->getNumberOfRunningActions() == 0 &&
                   thumb->getScaleX() != 0.0f && thumb->getScaleY() != 0.0f && canPick(i);
        });
    if (n == 0) return false;
    const size_t k = static_cast<size_t>(n);
    playSound(kTap);
    toolThumbs[k]->setVisible(false);
    // The held picture is moved to the finger before it is shown; otherwise it would flash up
    // where it was last left. currentTool must be set before SetHint, which reads it to choose the
    // bubble and the rings.
    toolSprites[k]->setPosition(touchPoint);
    toolSprites[k]->setVisible(true);
    pickEffects(n);
    currentTool = n;
    SetHint();
    return true;
}

void TreatmentRoom::pickEffects(int n) {
    const RoomTool& t = toolData(n);
    auto sound = [&] {
        // The loop's id goes into toolSound, so lifting the finger ends it through stopToolSound.
        if (t.pickSound) toolSound = playSound(t.pickSound, true);
    };
    auto reaction = [&] {
        if (t.pickReaction == 0) return;
        expressionState = t.pickReaction;
        Char_expetion();
    };
    if (t.soundBeforeReaction) {
        sound();
        reaction();
    } else {
        reaction();
        sound();
    }
    // An empty first entry means that the tool has no frame animation. Later empty entries are
    // left out of the list.
    if (t.pickFrames[0]) {
        Sprite* held = toolSprites[static_cast<size_t>(n)];
        std::vector<std::string> names;
        for (const char* f : t.pickFrames)
            if (f) names.emplace_back(f);
        held->stopActionByTag(kPickAnimationTag);
        Action* a =
            RepeatForever::create(Animate::create(Animation::createWithFileNames(names, t.frameDelay)));
        a->setTag(kPickAnimationTag);
        held->runAction(a);
    }
}

void TreatmentRoom::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    // Pulling a gripped piece out comes before moving a tool. The flag is cleared first, so one
    // stroke pulls once.
    if (dragging_ && draggedOut()) {
        dragging_ = false;
        pullOut();
        return;
    }
    if (currentTool < 1) return;
    if (currentTool == kFinishTool) {
        finishTool->setPosition(touchPoint);
        toolTip->setPosition(touchPoint + kBrushHead);
        // The brush head, not the finger, has to reach the ring.
        if (meets(toolTip, finishRing)) leaveRoom();
        return;
    }
    if (currentTool <= table_.tools()) moveTool(currentTool);
}

void TreatmentRoom::leaveRoom() {
    // With no tool held, further moves of the same stroke return early and cannot replace the
    // scene a second time.
    currentTool = 0;
    brushWaiting_ = false;
    unschedule("idleCue");
    Director::getInstance()->replaceSceneWithFade(Find_View::scene(), 0.1f, Color3B{255, 255, 255});
}

void TreatmentRoom::placeTool(int n) {
    const RoomTool& t = toolData(n);
    Sprite* held = toolSprites[static_cast<size_t>(n)];
    const float x = touchPoint.x, y = touchPoint.y;
    // A limit of 0 means none. Otherwise the held picture stops rising at the limit less
    // Iphone_Pos: with 600 and 0, a finger at y 650 moves it sideways while it keeps its last
    // height. tipKeepsHeight decides whether the tip stays down with it or goes on following the
    // finger.
    const bool belowLimit = t.heldYLimit == 0.0f || y < t.heldYLimit - static_cast<float>(Iphone_Pos);
    if (belowLimit || !t.tipKeepsHeight)
        toolTip->setPosition(x + t.tipOffset.x, y + t.tipOffset.y);
    else
        toolTip->setPositionX(x + t.tipOffset.x);
    if (belowLimit)
        held->setPosition(x, y);
    else
        held->setPositionX(x);
}

void TreatmentRoom::moveTool(int n) {
    // The tip must be moved first, since the sound and the rule both test where it is now.
    placeTool(n);
    updateWorkSound(n);
    applyRule(n);
}

void TreatmentRoom::updateWorkSound(int n) {
    const RoomTool& t = toolData(n);
    // Tools without a work sound leave here, so a loop begun at the pick plays on while they move.
    if (!t.workSound || t.workSoundWhen == WorkSound::None) return;
    bool on = false;
    if (t.workSoundWhen == WorkSound::OverWater) {
        on = meets(toolTip, waterZone);
    } else {
        for (int i = t.firstDirt; i >= 1 && i <= t.lastDirt && !on; ++i) {
            Sprite* piece = dirt[static_cast<size_t>(i)];
            // OverAnyPiece also counts pieces that are already clean (tag 1); the other dirt mode
            // falls silent over them.
            on =
                meets(toolTip, piece) && (t.workSoundWhen == WorkSound::OverAnyPiece || piece->getTag() != 1);
        }
    }
    // This runs at each move, so a sound starts when none is playing and is not restarted over the
    // target. A pick sound shares toolSound: while it plays no work sound begins, and being off
    // the target stops it as well.
    if (on && toolSound == 0)
        toolSound = playSound(t.workSound, true);
    else if (!on)
        stopToolSound();
}

void TreatmentRoom::stopToolSound() {
    if (toolSound != 0) AudioEngine::stopEffect(toolSound);
    toolSound = 0;
}

void TreatmentRoom::reactToContact(int32_t expression) {
    // Contact is found again at each move. The latch lets the first one start the reaction, and it
    // holds until the finger is lifted; without it voice and animation would start over all the
    // time.
    if (reacting) return;
    reacting = true;
    expressionState = expression;
    Char_expetion();
}

void TreatmentRoom::applyRule(int n) {
    const RoomTool& t = toolData(n);
    switch (t.rule) {
        case ToolRule::None:
            return;
        case ToolRule::WaterFill:
            waterFillRule();
            return;
        case ToolRule::WaterDrain:
            waterDrainRule(n);
            return;
        case ToolRule::KnockOff:
        case ToolRule::Fade:
        case ToolRule::Foam:
            break;
    }
    for (int i = t.firstDirt; i >= 1 && i <= t.lastDirt; ++i) {
        Sprite* piece = dirt[static_cast<size_t>(i)];
        // Tag 1 marks a finished piece. Skipping it keeps pieceCleaned from counting a piece
        // twice, also while it is still falling.
        if (piece->getTag() == 1 || !meets(toolTip, piece)) continue;
        reactToContact(t.contactReaction);
        // The foam bubbles on a piece at most once a second: the piece's own delay says when.
        if (t.rule == ToolRule::Foam && piece->getNumberOfRunningActions() == 0) {
            ParticleSystem* bubbles = ParticleSystem::create("effect_yayi_paomo1.plist");
            bubbles->setPosition(piece->getPosition());
            addChild(bubbles, t.effectZ);
            piece->runAction(DelayTime::create(1.0));
        }
        dirtRings[static_cast<size_t>(i)]->setVisible(false);
        // A knocked-off piece is done at the first contact. Fade and Foam take one step of wear
        // per move event, so they need rubbing: a finger held still sends no moves and cleans
        // nothing.
        if (t.rule == ToolRule::KnockOff) {
            knockOff(n, i);
            pieceCleaned(n, i);
        } else if (wearDown(i)) {
            pieceCleaned(n, i);
        }
    }
}

// Filling takes 1.5 s, then opacity 254 records that it is done and stops a restart. Leaving the
// zone halts the water at the size it has reached; coming back starts a new 1.5 s from there, so a
// half-full mouth fills more slowly. The lift sets 255 again.
void TreatmentRoom::waterFillRule() {
    const bool overZone = meets(toolTip, waterZone);
    if (waterFill->getNumberOfRunningActions() == 0 && (overZone || meets(toolTip, waterFill)) &&
        waterFill->getOpacity() == 255) {
        mouthRing->setVisible(false);
        waterFill->runAction(
            Sequence::create(ScaleTo::create(1.5, DesignScaleX(), DesignScaleY()), FadeTo::create(0.0, 254)));
    } else if (!overZone) {
        waterFill->stopAllActions();
    }
}

void TreatmentRoom::waterDrainRule(int n) {
    const bool overZone = meets(toolTip, waterZone);
    // The reverse of the fill, down to scale 0. Here the steady zone alone is tested, as the box
    // of the water shrinks while it drains.
    if (waterFill->getNumberOfRunningActions() == 0 && overZone && waterFill->getOpacity() == 255) {
        reactToContact(toolData(n).contactReaction);
        mouthRing->setVisible(false);
        waterFill->runAction(Sequence::create(ScaleTo::create(1.5, 0.0f), FadeTo::create(0.0, 254)));
    } else if (!overZone) {
        waterFill->stopAllActions();
    }
}

void TreatmentRoom::cleanBurst(Vec2 pos) {
    playSound(kSparkle);
    ParticleSystem* burst = ParticleSystem::create("Clean.plist");
    burst->setPosition(pos);
    addChild(burst, 20);
}

void TreatmentRoom::knockOff(int /*n*/, int i) {
    Sprite* piece = dirt[static_cast<size_t>(i)];
    cleanBurst(piece->getPosition());
    // Set before the fall begins, so the same tool passing over the falling piece does not knock
    // it off again.
    piece->setTag(1);
    piece->runAction(Sequence::create(MoveTo::create(table_.fallTime, Vec2(piece->getPositionX(), -120.0f)),
                                      Hide::create()));
}

bool TreatmentRoom::wearDown(int i) {
    Sprite* piece = dirt[static_cast<size_t>(i)];
    // The opacity itself is the amount of dirt left, so a half-worn piece keeps its state between
    // strokes and tools without a counter.
    piece->setOpacity(wornOpacity(piece->getOpacity()));
    if (!wornAway(piece->getOpacity())) return false;
    playSound(kSparkle);
    piece->setVisible(false);
    ParticleSystem* burst = ParticleSystem::create("Clean.plist");
    burst->setPosition(piece->getPosition());
    addChild(burst, 20);
    piece->setTag(1);
    piece->setOpacity(0);
    return true;
}

void TreatmentRoom::pieceCleaned(int n, int /*piece*/) {
    const RoomTool& t = toolData(n);
    const size_t k = static_cast<size_t>(n);
    // For pieces 4 to 6 the target is 6 - 4 + 1 = 3, and the third one sets the mark. The test is
    // for equality, so it fires once.
    if (++cleanedCount[k] == t.lastDirt - t.firstDirt + 1) setDoneMark(n);
}

void TreatmentRoom::setDoneMark(int n) {
    Sprite* mark = doneMarks[static_cast<size_t>(n)];
    if (!mark) return;
    // The tag has to be there before Complet is called, since Complet reads the tags and this may
    // be the last one.
    mark->setTag(1);
    mark->setVisible(true);
    Complet();
}

void TreatmentRoom::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    // A grip made here may arm the tilt, which can set dragging_. The stroke is over, so the flag
    // is cleared after this call and not before.
    gripOnLift();
    dragging_ = false;
    stopToolSound();
    restartIdleClock();
    if (currentTool == kFinishTool) {
        finishTool->setPosition(kFinishRest);
        currentTool = 0;
        // Not in the mouth yet: the ring and the hand show the way again.
        if (brushWaiting_)
            showBrushCue();
        else
            finishRing->setVisible(false);
        return;
    }
    if (currentTool < 1 || currentTool > table_.tools()) return;
    const int n = currentTool;
    mouthRing->setVisible(false);
    // Covers reactions begun at the pick and those begun by contact; both end with the stroke, and
    // the latch is opened for the next one.
    if (expressionState != 0 || reacting) {
        reacting = false;
        Char_idel();
    }
    closeHintBubble();
    for (int i = 1; i <= table_.dirtCount(); ++i) dirtRings[static_cast<size_t>(i)]->setVisible(false);
    if (n == 1 || n == table_.tools()) {
        // An unfinished fill or drain stops where it is. Opacity 255 permits the next one; the
        // scale is kept, so the water stays in the mouth between tools.
        waterFill->stopAllActions();
        waterFill->setOpacity(255);
    }
    // The two hooks stand around the flight home, and currentTool still names the tool in both.
    beforeToolReturn(n);
    returnTool(n);
    afterToolReturn(n);
    currentTool = 0;
}

void TreatmentRoom::returnTool(int n) {
    Sprite* held = toolSprites[static_cast<size_t>(n)];
    const Vec2 home = thumbInRoom(n);
    const double t = returnTime(held->getPosition().distance(home));
    // The held picture flies home and hides, and the thumb appears after the same time t. Until
    // then the thumb's waiting action makes pickThumb refuse it; a tool picked earlier would be
    // hidden by the end of this flight.
    held->runAction(Sequence::create(MoveTo::create(t, home), Hide::create()));
    toolThumbs[static_cast<size_t>(n)]->runAction(thumbReturn(n, t));
}

FiniteTimeAction* TreatmentRoom::thumbReturn(int /*n*/, double t) {
    return Sequence::create(DelayTime::create(t), Show::create());
}

// --- the tilt step ---------------------------------------------------------------------------

void TreatmentRoom::addTiltHints() {
    const Vec2 centre = windowCentre();
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    tiltPhoneHint = scaledSprite("Hint_Phone.png");
    tiltPhoneHint->setPosition(centre.x, centre.y + 200.0f);
    tiltPhoneHint->setVisible(false);
    addChild(tiltPhoneHint, 20);
    // A jump with no displacement: the phone hops 50 units up and lands on the same spot once a
    // second. The hint actions run while the sprites are hidden, so armTilt has only to show them.
    tiltPhoneHint->runAction(RepeatForever::create(JumpBy::create(1.0, Vec2(0.0f, 0.0f), 50.0f, 1)));

    tiltTextHint = scaledSprite("Hint_text.png");
    tiltTextHint->setPosition(centre.x, centre.y - 60.0f);
    tiltTextHint->setVisible(false);
    addChild(tiltTextHint, 20);
    tiltTextHint->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5, DesignScaled(0.7, (dsx + dsy) / 2)), ScaleTo::create(0.5, dsx, dsy))));

    // With an accelerometer tiltKeysHint is not made, which is why armTilt and disarmTilt test it.
    if (Device::hasAccelerometer()) return;
    // The keys that tilt a desktop: the up key pressed and let go, beside the phone.
    tiltKeysHint = scaledSprite("Hint_Keys1.png");
    tiltKeysHint->setPosition(centre.x + 175.0f, centre.y + 200.0f);
    tiltKeysHint->setVisible(false);
    addChild(tiltKeysHint, 20);
    tiltKeysHint->runAction(RepeatForever::create(
        Animate::create(Animation::createWithFileNames({"Hint_Keys2.png", "Hint_Keys1.png"}, 0.5))));
}

// Needs the sprites of addTiltHints. Keeps the puller, for the touch test of a later stroke, and
// the piece's place, from which draggedOut measures.
void TreatmentRoom::armTilt(Node* puller, Vec2 piece) {
    tiltTextHint->setVisible(true);
    tiltPhoneHint->setVisible(true);
    if (tiltKeysHint) tiltKeysHint->setVisible(true);
    tiltArmed = true;
    puller_ = puller;
    grippedAt_ = piece;
    // The finger that gripped may go on to drag the piece out in the same stroke.
    dragging_ = !Device::hasAccelerometer();
    // The pull is counted from where the finger is now, not from where the stroke began.
    dragFrom_ = touchPoint;
}

void TreatmentRoom::disarmTilt() {
    tiltTextHint->setVisible(false);
    tiltPhoneHint->setVisible(false);
    if (tiltKeysHint) tiltKeysHint->setVisible(false);
    tiltArmed = false;
    dragging_ = false;
}

void TreatmentRoom::gripWhenResting(int piece) {
    if (piece == 0) {
        restPiece_ = 0;
        unschedule("gripRest");
        return;
    }
    // Small trembling on the same piece lets the clock run on. The distance is taken from where
    // the rest began, not from the last event, so a slow creep also adds up past kGripSlack and
    // starts the wait again.
    if (piece == restPiece_ && touchPoint.distance(restFrom_) <= kGripSlack) return;
    restPiece_ = piece;
    restFrom_ = touchPoint;
    scheduleOnce(
        [this](float) {
            const int p = restPiece_;
            // Cleared before the grip, so that lifting the finger afterwards finds 0 in gripOnLift
            // and does not grip a second time.
            restPiece_ = 0;
            if (p != 0) gripPiece(p);
        },
        kGripRest, "gripRest");
}

void TreatmentRoom::gripOnLift() {
    unschedule("gripRest");
    if (restPiece_ == 0) return;
    // Let go with the puller on a piece: it stopped there.
    const int piece = restPiece_;
    restPiece_ = 0;
    gripPiece(piece);
}

bool TreatmentRoom::draggedOut() const {
    // Counts how much farther from the piece the finger has come. Started 20 units away and now
    // 120 away, the pull is 100, which is compared with kPullDragDistance. The direction does not
    // matter, and circling the piece at one distance adds nothing.
    return tiltArmed && touchPoint.distance(grippedAt_) - dragFrom_.distance(grippedAt_) > kPullDragDistance;
}

// --- back key ---------------------------------------------------------------------------------

void TreatmentRoom::onKeyReleased(KeyCode code, Event* /*event*/) {
    if (code != KeyCode::Back) return;
    // The table chooses whether the ad is asked for before or after the sounds are stopped; one of
    // the two tests holds, so it is asked for once. The tap comes after stopAllEffects, which
    // would otherwise cut it off.
    if (table_.adBeforeStoppingSounds) mHelper::showFullScreenAd();
    AudioEngine::stopAllEffects();
    playSound(kTap);
    if (!table_.adBeforeStoppingSounds) mHelper::showFullScreenAd();
    Director::getInstance()->replaceScene(LevelScreen::scene());
}
