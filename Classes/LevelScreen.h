// Patient selection: a sliding row of the four patients' pictures with arrows, the chosen one in
// the centre; a tap on the centre picture starts a treatment room drawn at random. The chosen
// patient is the global Selected_Charater, which outlives the screen.
// State is kept in opacities the touch logic reads: a thumbnail is 255 exactly when it is the
// chosen patient's (every other 254, which looks the same); an arrow is 255 when usable and 150
// when dimmed. While the background runs an action (a plain pause) arrows and thumbnails are
// locked. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "SceneSkeleton.h"
#include "eng/base/Random.h"

namespace eng {
class Sprite;
}

class LevelScreen : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    eng::Sprite* background{};
    /// thumbnails[k] shows patient k (1 to 4); index 0 is unused.
    std::array<eng::Sprite*, 5> thumbnails{};
    eng::Sprite* light1{};
    eng::Sprite* light2{};
    eng::Sprite* homeButton{};
    eng::Sprite* nextArrow{};
    eng::Sprite* previousArrow{};
    /// Carousel slots: 0 far left, 1 left, 2 centre, 3 right, 4 far right; the rest unused.
    std::array<eng::Vec2, 20> slots{};

    static LevelScreen* create() { return SceneSkeleton::create<LevelScreen>(); }
    /// A scene holding a new patient selection screen.
    static eng::Scene* scene() { return SceneSkeleton::scene<LevelScreen>(); }
    const char* typeName() const override { return "LevelScreen"; }
    bool init() override;

    /// Slides the thumbnails of patients Selected_Charater - 2 .. + 2 to their slots (0.2 s
    /// pause, then 0.6 s), the centre one full size; marks the centre one with opacity 255.
    void SetThumb();
    /// Draws a room uniformly from the registered ones and replaces the scene with it at once
    /// (no ad).
    void GotoPlay();
    /// Replaces the scene with the main screen at once.
    void GotoBack();
    /// The room index for one draw of the 32-bit generator: the draw's remainder by the number of
    /// registered rooms (SceneDirectory::roomCount()).
    static uint32_t roomFor(uint32_t draw);
    /// The room of a hand-over: one uniform 32-bit draw of the game's generator, modulo the
    /// number of rooms.
    static uint32_t drawRoom() { return roomFor(eng::Random::next32()); }

    /// The arrows.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    /// The home button, then the centre thumbnail.
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// Stops every effect, "tap.mp3", main screen; the chosen patient stays chosen.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    LevelScreen() = default;

  private:
    bool hit(const eng::Node* node) const;
    bool backgroundIdle() const;
    void pulseArrow(eng::Sprite* arrow);
};
