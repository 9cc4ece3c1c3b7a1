// The parent corner: what a grown-up sets, behind the parent gate, from the small lock of the
// settings panel. One board over the dimmed scene, row by row: the music volume and the effects
// volume (five bars each, the chosen step and those below lit; applied at once, muting still
// works), the play-time rest (none, 10, 20 or 30 minutes; a choice starts a new count), calmer
// effects (lively or calm), and removing every photo of the album (the bin, tapped
// twice: the first tap makes it shake, the second removes). Each change is stored at once
// (ParentSettings.h). Only the cross closes it. It sits on the running scene, above the layer
// and below a gate, takes every touch while open and takes the tall layout's squeeze itself, as
// the gate does. It reports "corner" events (open true or false). Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "SceneSkeleton.h"

namespace eng {
class Sprite;
}

class ParentCorner : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    /// z on its scene: above the scene, below a gate.
    static constexpr int kZ = 900;

    /// Opens the corner over the running scene (after the gate was passed); null when there is
    /// no running scene or one is open already.
    static ParentCorner* open();

    static ParentCorner* create() { return SceneSkeleton::create<ParentCorner>(); }
    const char* typeName() const override { return "ParentCorner"; }
    bool init() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// Does nothing: the scene below handles the back key.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    ParentCorner() = default;

  private:
    void showSteps();
    bool hit(const eng::Node* node) const;
    void close();

    eng::Sprite* board_{};
    eng::Sprite* closeButton_{};
    std::array<eng::Sprite*, 5> musicBars_{};
    std::array<eng::Sprite*, 5> effectsBars_{};
    std::array<eng::Sprite*, 4> restChoices_{};  // in the order of ParentSettings::kRestChoices
    eng::Sprite* restPick_{};
    eng::Sprite* lively_{};
    eng::Sprite* calm_{};
    eng::Sprite* calmPick_{};
    eng::Sprite* binAll_{};
    bool binArmed_ = false;
};
