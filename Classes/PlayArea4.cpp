// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayArea4.h"

#include "eng/actions/Action.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"

using namespace eng;

namespace {

// Pieces: 1 and 2 candy (knocked off by the spade), 3 the big brown stain (the scrubber), 4 to 7
// tartar (the foam tool).
const Vec2 kDirt[] = {
    {424.43f, 620.52f}, {313.62f, 615.53f}, {380.01f, 488.24f}, {275.18f, 610.04f},
    {479.34f, 612.03f}, {305.13f, 458.79f}, {468.86f, 461.28f},
};

// Used twice, as the scrubber's thumb in the table and as the picture thumbReturn puts back, so
// both must stay the same image.
constexpr const char* kHolderFull = "Scree4_Thumb_Tool1_1.png";
constexpr const char* kHolderEmpty = "Scree4_Thumb_Tool1_2.png";

// Tools are numbered from 1 in row order, so moving a row renumbers the tools. firstDirt and
// lastDirt are inclusive piece numbers, also from 1: pieces 4 to 7 are the last four entries of
// kDirt.
const RoomTool kTools[] = {
    showerTool(10, 2),
    {.thumbImage = "Scree2_Thumb_Tool2.png",
     .thumbPos = {179.37f, 274.81f},
     .heldImage = "Scree2_Tool2.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_7.png",
     .pickReaction = 3,
     .tipOffset = {0.0f, 180.0f},
     .rule = ToolRule::KnockOff,
     .firstDirt = 1,
     .lastDirt = 2},
    {.thumbImage = kHolderFull,
     .thumbPos = {390.0f, 230.0f},
     .heldImage = "Scree4_Tool1.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_10.png",
     .pickReaction = 2,
     .tipOffset = {0.0f, 10.0f},
     .rule = ToolRule::Fade,
     .firstDirt = 3,
     .lastDirt = 3,
     .workSound = "Tool11.mp3",
     .workSoundWhen = WorkSound::OverLivePiece},
    {.thumbImage = "Scree2_Thumb_Tool3.png",
     .thumbPos = {599.89f, 270.31f},
     .heldImage = "Scree2_Tool3.png",
     .heldAnchor = {0.5f, 0.3f},
     .heldZ = 10,
     .hintImage = "Hint_thumb_6.png",
     .tipOffset = {-15.0f, 175.0f},
     .rule = ToolRule::Foam,
     .firstDirt = 4,
     .lastDirt = 7,
     .effectZ = 1,
     .contactReaction = 2,
     .workSound = "Tool2.mp3",
     .workSoundWhen = WorkSound::OverAnyPiece},
    vacuumTool(10, 3),
};

const RoomTable kRoom{
    .tool = kTools,
    .dirtPattern = "Screen4_Dust%d.png",
    .dirtPos = kDirt,
    .trayTableY = 175.0f,
    .nextButtonPos = {720.0f, 970.0f},
    .fallTime = 1.0,
    .dirtRingZ = 3,
    .dirtRingsStartAway = true,
};

// The scrubber's place in kTools counted from 1; it must follow the row if that moves.
constexpr int kScrubber = 3;

}  // namespace

const RoomTable& PlayArea4::roomTable() {
    return kRoom;
}

PlayArea4::PlayArea4() : TreatmentRoom(kRoom) {}

// Replaces the base sequence without calling it, so a step added to TreatmentRoom::buildRoom
// reaches this room only if it is listed here too.
void PlayArea4::buildRoom() {
    addAnatomy();
    addDirt();
    addLamp();
    addLampGlow();
    addTray();
    addNextButton();
    addTools();
    addPointingHand();
    addFinishRing();
    arrangeTools();
    sendToolsAway();
    addFlowAnimation();
    addHintBubble();
    addFinishTool();
    fillHintNames();
    addMouthRing();
    addToolTip();
}

void PlayArea4::pickEffects(int n) {
    if (n == kScrubber) {
        // The scrubber leaves its holder behind on the tray, empty.
        Sprite* holder = toolThumbs[kScrubber];
        holder->setTexture(kHolderEmpty);
        // Keeps the thumb in view while the scrubber is out, which is why thumbReturn needs no
        // Show for it.
        holder->setVisible(true);
    }
    // Runs for the scrubber too: the holder swap comes on top of the table's effects.
    TreatmentRoom::pickEffects(n);
}

// Only builds the action; the caller runs it on the thumb. t is the flight time in seconds, and
// Complet comes last so that it runs once the thumb is restored. With t = 0.4 the scrubber's
// one-frame animation swaps the full holder in at 0.4 s and the check follows about 0.005 s later.
FiniteTimeAction* PlayArea4::thumbReturn(int n, double t) {
    auto check = CallFunc::create([this] { Complet(); });
    if (n == kScrubber)
        return Sequence::create(DelayTime::create(t),
                                Animate::create(Animation::createWithFileNames({kHolderFull}, 0.005)), check);
    return Sequence::create(DelayTime::create(t), Show::create(), check);
}
