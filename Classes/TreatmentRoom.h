// TreatmentRoom: what the six treatment rooms have in common, written once. The patient in the
// chair with the mouth wide open, the dirt on the teeth, the lamp that the first touch switches
// on, the tray of tools, a held tool followed by its hidden working tip (`toolTip`) that is
// tested against the tool's targets, the patient's reactions and sounds, the hint bubble and
// rings, the check marks, the next button, the finishing toothbrush that hands the patient over
// to the germ hunt through a short fade via white, the back key and the tall layout.
//
// A room class (PlayArea, PlayArea2 ...) derives from it, passes its RoomTable (RoomTool.h) to
// the constructor, and overrides the virtual hooks where its rules differ from the table:
// the order of the building steps, a tool's pick effects or move case, the thumb's return,
// `Complet`, the hint rings. Elements and state keep the names the rooms' designs use
// (`currentTool`, `dirt`, `toolTip` ...); arrays are indexed from 1 like the tools and pieces.
//
// State lives on the nodes where that is simplest: a dirt piece's or check mark's tag 1 means
// cleaned or done, a dirt piece's opacity is its wear, the water's opacity 254 means "already
// filled or drained in this stroke", and a node that runs an action is busy (a thumb in flight
// cannot be picked, the lamp is switched on once). Non-owning pointers: the scene graph owns
// every node. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "RoomTool.h"
#include "SceneSkeleton.h"

namespace eng {
class FiniteTimeAction;
class ParticleSystem;
class Sprite;
}  // namespace eng
namespace skel {
class SkeletonAnimation;
}
class Setting_panel;

class TreatmentRoom : public eng::Layer {
  public:
    static constexpr int kMaxTools = 7;
    static constexpr int kMaxDirt = 10;
    /// currentTool while the finishing toothbrush is in hand.
    static constexpr int32_t kFinishTool = 30;
    /// Where the finishing toothbrush rests once the tray has gone: the whole brush on the tray,
    /// its box from x 30 to 230 (it is held by its anchor (0.9, 0.95)).
    static constexpr eng::Vec2 kFinishRest{210.0f, 330.0f};
    /// Seconds without a touch after which the pointing hand shows the next thing to do.
    static constexpr float kIdleCueDelay = 4.0f;
    /// Where the pointing hand stands for its fingertip to touch a point: the fingertip is 43
    /// left of and 48 above the hand's position.
    static constexpr eng::Vec2 kFingertip{-43.0f, 48.0f};
    /// The toothbrush's head, where it is drawn, from the finger that holds it by its anchor
    /// (0.9, 0.95): its probe sits there, so the head on the ring leads on to the germ hunt.
    static constexpr eng::Vec2 kBrushHead{-20.0f, -85.0f};
    /// Design units per second of a tool flying back to its thumb.
    static constexpr double kReturnSpeed = 1000.0;
    /// On a device without an accelerometer the gripping puller is pulled out by dragging it:
    /// the finger must get this many design units further from the piece than it started.
    static constexpr float kPullDragDistance = 80.0f;
    /// The puller grips a piece only once it stops on it: the finger stays within kGripSlack
    /// design units for kGripRest seconds with the tip on the piece (or is lifted there). A
    /// sweep across the mouth grips nothing.
    static constexpr float kGripSlack = 8.0f;
    static constexpr float kGripRest = 0.25f;

    // --- scene skeleton fields, first ---
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};

    // --- elements ---
    Setting_panel* settingsPanel{};
    eng::Sprite* background{};
    eng::Sprite* chair{};
    skel::SkeletonAnimation* patient{};
    eng::Sprite* mouthBack{};
    eng::Sprite* waterFill{};                  // its scale is the water level: 0 empty, the design scale full
    eng::Sprite* waterZone{};                  // never shown: the area the water tools aim at
    std::array<eng::Sprite*, 9> lowerTeeth{};  // [1..8]
    std::array<eng::Sprite*, 10> upperTeeth{};  // [1..9]
    eng::Sprite* mouthFront{};
    std::array<eng::Sprite*, kMaxDirt + 1> dirt{};  // [1..N]; tag 1 = cleaned
    std::array<eng::ParticleSystem*, kMaxDirt + 1> dirtRings{};
    eng::ParticleSystem* mouthRing{};
    eng::Sprite* lamp{};
    eng::Sprite* lampGlow{};  // opacity 0 = lamp off
    eng::Layer* toolTray{};
    eng::Sprite* trayTable{};
    eng::Sprite* nextButton{};
    std::array<eng::Sprite*, kMaxTools + 1> toolThumbs{};  // [1..T], children of toolTray
    std::array<float, kMaxTools + 1> toolThumbHomeY{};
    std::array<std::string, kMaxTools + 1> toolImageNames{};
    std::array<eng::Sprite*, kMaxTools + 1> toolSprites{};  // the tools in the hand
    std::array<eng::Sprite*, kMaxTools + 1> doneMarks{};    // [2..T-1], tag 1 = done
    eng::Sprite* pointingHand{};
    eng::Sprite* flowAnimation{};
    eng::Sprite* hintBubble{};
    std::array<std::string, kMaxTools + 1> hintNames{};
    eng::Sprite* finishTool{};
    eng::ParticleSystem* finishRing{};
    eng::Sprite* toolTip{};  // never shown: its box is the working area of the tool in hand
    // The tilt step of the rooms with a puller (3 and 6), built by addTiltHints():
    eng::Sprite* tiltPhoneHint{};  // shown while a tilt is awaited; the tray is locked then
    eng::Sprite* tiltTextHint{};
    eng::Sprite* tiltKeysHint{};  // the arrow keys beside the phone, on a device without a sensor

    // --- state ---
    int32_t currentTool{};      // 0 nothing, 1..T a tool, kFinishTool the toothbrush
    int32_t expressionState{};  // 0 idle, 1 pain, 2 sad, 3 weird
    bool reacting{};            // the tool's contact started a reaction in this stroke
    unsigned int toolSound{};   // looping sound of the tool in hand, 0 = none
    unsigned int expressionSound{};
    std::array<int32_t, kMaxTools + 1> cleanedCount{};  // pieces cleaned, per tool
    bool roomComplete{};
    bool tiltArmed{};  // the puller grips a piece and a tilt is awaited

    /// The patient idles: expressionState 0, set-up pose, tracks cleared, "Idle" looping.
    void Char_idel();
    /// The end of play (RestTimer.h): the held tool's sound stops, the patient yawns once
    /// ("Yawn") and stays drowsy. False when the room has no patient to yawn.
    bool yawn();
    /// The reaction for expressionState (1 pain, 2 sad, 3 weird): the last reaction sound is
    /// stopped, the new one played (patients 1-2 and 3-4 have their own voices), the first
    /// animation queued once and the second looping after it. State 0 only clears the tracks.
    void Char_expetion();
    /// Opens the hint bubble with the picture of the tool in hand, wobbling, and shows the rings
    /// of its targets.
    void SetHint();
    /// The completion check; rooms 2 to 5 form by default (all check marks 2..T-1 set: the next
    /// button pulses, roomComplete is set, a burst of stars at the tray). Room 1 has its own.
    virtual void Complet();
    /// The room is complete: the next button pulses between 0.6 and 0.8 of the design scale,
    /// roomComplete is set and a burst of stars rises at the tray.
    void announceComplete();

    /// The lamp, the next button, the finishing toothbrush, then the thumbs. Always claims.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    /// Moves the tool in hand and applies its rule; the toothbrush may reach the mouth.
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    /// The tool flies back to its thumb and the patient idles.
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: sounds stopped, "tap.mp3", a full-screen ad, patient selection.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

    /// Builds the room: settings panel, buildRoom(), the idle patient, input, the tall layout.
    /// False when the layer cannot be set up or the room's table is out of range.
    bool init() override;

    /// The room's table (tools, dirt, values).
    const RoomTable& table() const { return table_; }
    /// Row of tool n (1..T).
    const RoomTool& toolData(int n) const { return table_.tool[n - 1]; }
    /// Seconds a tool takes to fly back over a distance of d design units (1000 units/s).
    static double returnTime(float distance) { return static_cast<double>(distance) * 0.1 / 100.0; }
    /// A dirt piece's opacity after one more move event with contact (down by 1, not below 0),
    /// and whether that wears it away (below 30): 226 events from full opacity.
    static uint8_t wornOpacity(uint8_t opacity) {
        return opacity > 0 ? static_cast<uint8_t>(opacity - 1) : 0;
    }
    static bool wornAway(uint8_t opacity) { return opacity < 30; }

  protected:
    explicit TreatmentRoom(const RoomTable& table) : table_(table) {}

    // --- building steps, in the order buildRoom() calls them ---
    /// The whole room between the settings panel and the idle patient. Room 1's order; a room
    /// that adds its elements elsewhere overrides this and calls the steps in its own order.
    virtual void buildRoom();
    void addAnatomy();    // background, chair, patient, mouth, water, teeth, lips
    void addDirt();       // pieces with their rings, placed
    void addMouthRing();  // the ring of the water tools
    void addLamp();
    void addLampGlow();  // off: opacity 0
    void addTray();      // the tray layer, the held images' names, the table
    void addNextButton();
    /// Thumbs, held sprites, check marks and the tools' particle systems: the water tools first,
    /// then the shower's spray, then tools 2..T-1 each with its mark, then the others' particles.
    virtual void addTools();
    void addTool(int n);  // thumb and held sprite (and the mark for 2..T-1)
    void addToolParticle(int n);
    void addPointingHand();
    void arrangeTools();      // thumb places, rotations and anchors; held anchors
    void sendToolsAway();     // thumbs below the screen until the lamp is on
    void addFlowAnimation();  // the bubbles in the vacuum's hose
    void addHintBubble();     // collapsed
    void addFinishTool();     // the toothbrush, off screen until the next button
    void fillHintNames();
    void addFinishRing();  // the toothbrush's target
    void addToolTip();
    /// Listeners beyond the touch and back key (rooms with a tilt step add theirs).
    virtual void wireExtraInput() {}
    /// The tall layout's changes (squeeze, stretched background, lowered tray, edge buttons).
    virtual void applyTallLayout();

    // --- touch hooks ---
    /// Whether thumb n may be picked now, beyond being visible, idle and hit where painted.
    virtual bool canPick(int /*n*/) const { return true; }
    /// What picking tool n does after its thumb hides and its held sprite shows (sounds,
    /// reactions, frame animation), in the table's order.
    virtual void pickEffects(int n);
    /// One move event with tool n in hand: tip and held sprite placed, then the tool's rule.
    virtual void moveTool(int n);
    /// The rings SetHint shows for tool n (the mouth ring for the water tools, else the rings
    /// of its visible target pieces).
    virtual void showHintRings(int n);
    /// A piece of tool n was cleaned: count it; with all its pieces the tool's check mark is set
    /// and Complet called.
    virtual void pieceCleaned(int n, int piece);
    /// Stroke end with tool n in hand, before the tool flies back.
    virtual void beforeToolReturn(int /*n*/) {}
    /// Stroke end with tool n, once its flight back has started (currentTool still n).
    virtual void afterToolReturn(int /*n*/) {}
    /// The thumb's part of the return: by default wait t seconds, then show.
    virtual eng::FiniteTimeAction* thumbReturn(int n, double t);

    // --- rules, for the hooks ---
    /// Places toolTip and the held sprite of tool n for the finger at touchPoint.
    void placeTool(int n);
    /// The first contact of a stroke starts a reaction (expression), once per stroke.
    void reactToContact(int32_t expression);
    /// The table rule of tool n on its targets.
    void applyRule(int n);
    void waterFillRule();
    void waterDrainRule(int n);
    void knockOff(int n, int piece);
    /// Wears the piece by one; true when that cleaned it.
    bool wearDown(int piece);
    /// Sparkle sound and a "Clean.plist" burst at pos, z 20.
    void cleanBurst(eng::Vec2 pos);
    void setDoneMark(int n);
    void closeHintBubble();
    /// The tool's working sound (RoomTool::workSound) on or off for this move event.
    void updateWorkSound(int n);
    void stopToolSound();
    /// The finishing toothbrush met its ring: the germ hunt through a 0.1 s fade via white.
    void leaveRoom();
    /// The pointing hand, pulsing, at `at` (its fingertip 43 left of and 48 above it): tap
    /// there. It first points at the lamp; room 5 points it at the syringe waiting for its tap.
    void showPointingHand(eng::Vec2 at);
    void hidePointingHand();
    /// Where the pointing hand goes when the player has done nothing for kIdleCueDelay: the
    /// lamp while it is off, the toothbrush once it waits, the pulsing next button, else the
    /// first tool whose work is not done and that may be picked, else the next button (which
    /// always leads on). False when the screen already shows its own cue (the tilt hints, a
    /// picker): then the hand stays as it is.
    virtual bool idleCue(eng::Vec2& at) const;
    /// The hand's place for its fingertip on tool n's thumb (the middle of its box, in the room
    /// layer's space).
    eng::Vec2 cueOnThumb(int n) const;

    // --- the tilt step (rooms 3 and 6) ---
    /// The tilt hints, hidden, at z 20: the jumping phone (window middle + (0, 200)), the
    /// pulsing tilt pictogram (window middle - (0, 60)) and, on a device without an
    /// accelerometer, the arrow keys pressing their up key beside the phone.
    void addTiltHints();
    /// The puller grips the piece at `piece`: the hints show and a tilt is awaited. Without a
    /// sensor the stroke that gripped, or a later one begun on the puller, may drag it out.
    void armTilt(eng::Node* puller, eng::Vec2 piece);
    /// The hints go and no tilt is awaited any more.
    void disarmTilt();
    /// The room's pull (a tilt above the threshold, or the drag): the piece comes out.
    virtual void pullOut() {}
    /// For the puller's move rule: piece (0 none) is under its tip now. The grip comes when the
    /// finger has rested there (gripPiece) or is lifted there.
    void gripWhenResting(int piece);
    /// The stroke ends: a puller lifted with its tip on a piece grips it (once; the end of the
    /// stroke calls it too).
    void gripOnLift();
    /// The room's grip of the piece the puller stopped on.
    virtual void gripPiece(int /*piece*/) {}

    /// Whether the boxes of two children of the room layer overlap.
    static bool meets(const eng::Node* a, const eng::Node* b);
    /// A thumb's position in the room layer's space (the tray moves in the tall layout).
    eng::Vec2 thumbInRoom(int n) const;
    /// Plays a sound effect once, or looping, at pitch 1, pan 0, gain 1; returns its id.
    static unsigned int playSound(const char* file, bool loop = false);

  private:
    void pressNext();
    void switchLampOn();
    bool pickThumb(eng::Vec2 glLocation);
    void returnTool(int n);
    /// With a drag of the gripping puller under way, whether the finger has pulled it out.
    bool draggedOut() const;
    /// The idle clock starts again: the hand shows the next step kIdleCueDelay from now.
    void restartIdleClock();
    void showIdleCue();
    /// The toothbrush has come in: its ring and the hand on it show until it is used.
    void showBrushCue();

    const RoomTable& table_;
    // The drag that pulls on a device without a sensor: the puller, the gripped piece's place
    // and where the dragging finger started (active while a stroke may drag).
    eng::Node* puller_{};
    eng::Vec2 grippedAt_{};
    eng::Vec2 dragFrom_{};
    bool dragging_{};
    // The piece the puller's tip is on while a grip waits for the finger to rest, and where.
    int restPiece_{};
    eng::Vec2 restFrom_{};
    bool brushWaiting_{};  // the toothbrush rests on the tray after the next button
    bool cueShowing_{};    // the hand shows the idle cue or the toothbrush (a touch hides it)
};
