// The resting scene, shown when the play time a grown-up set is over (RestTimer.h): a night sky
// with a sleeping moon in a nightcap, slowly twinkling stars and a tooth asleep in its bed, dream
// bubbles rising; no text. The music goes on quietly (kMusicShare of its level: the same music,
// lower) and no effect plays. Nothing a child taps does anything but the small lock, which
// opens the parent gate; passed, play starts again on the title screen with a new count. The
// back key does nothing here. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "SceneSkeleton.h"

namespace eng {
class Sprite;
}

class RestScreen : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    eng::Sprite* background{};
    eng::Sprite* moon{};
    eng::Sprite* sleeper{};
    eng::Sprite* lock{};

    /// The music's level while resting, as a share of the level the corner's step gives it
    /// (0.35: about 9 dB quieter).
    static constexpr float kMusicShare = 0.35f;

    static RestScreen* create() { return SceneSkeleton::create<RestScreen>(); }
    static eng::Scene* scene() { return SceneSkeleton::scene<RestScreen>(); }
    const char* typeName() const override { return "RestScreen"; }
    bool init() override;
    void onExit() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// Does nothing: only a grown-up leaves the rest.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    RestScreen() = default;

  private:
    void wake();
};
